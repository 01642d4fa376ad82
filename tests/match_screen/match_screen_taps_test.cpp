/*
 * Plays taps, clicks, undo, hints and restart on a small 5x5 board and checks what they do to the
 * squares, sounds, undo history and square views. Each test opens the board through a harness,
 * waits for the start wave to end when it needs a playable board, sends input, then steps
 * simulated frames before it looks at the result. Two things are observed apart: the match state,
 * and the views, which catch up some frames later. Screen actions such as undo are posted to an
 * inbox that is drained by the next tick, so a test has to step before it reads their effect.
 */
#include <gtest/gtest.h>

#include "match_screen/inner_square_script.h"
#include "match_screen/match_screen_script.h"
#include "match_test_support.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"

namespace bivo::test {
namespace {

// Row 1 and columns 3, 4 need no tents; rows 0, 2 and 4 need one.
const std::vector<std::string> kBoard5 = {
    "T#...", ".....", "..#T.", ".....", "#T...",
};

// The fixture opens no board by itself: each test calls OpenBoard first, since the helpers
// dereference a harness that is null until then.
class MatchTapsTest : public ::testing::Test {
protected:
    // Replaces the harness on each call, so a test that loops over cases starts from untouched
    // squares, an empty history and no recorded sounds. Pointers and references taken from an
    // earlier harness dangle after the call. The frame length matters to tests that check timing
    // finer than 1/24 s.
    void OpenBoard(double frameSeconds = 1.0 / 24.0) {
        screen = std::make_unique<MatchScreenHarness>(frameSeconds);
        screen->Open(MatchBoard(kBoard5));
    }
    void TapRowHeader(int line) {
        screen->H().TapWorld({screen->Match().ConvertSquareColToWorldX(-1),
                              screen->Match().ConvertSquareLineToWorldY(line)});
    }
    void TapColHeader(int col) {
        screen->H().TapWorld({screen->Match().ConvertSquareColToWorldX(col),
                              screen->Match().ConvertSquareLineToWorldY(-1)});
    }
    std::unique_ptr<MatchScreenHarness> screen;
};

TEST_F(MatchTapsTest, TapsAreRefusedWhileTheBoardAppearsAndShortlyAfterAHint) {
    OpenBoard();
    screen->TapSquare(1, 1);
    EXPECT_EQ(screen->State(1, 1), BivoSquareState::UNKNOWN) << "during the start wave";

    screen->WaitForBoard();
    // Stamps the hint time without playing a hint, so no square changes and the refusals below can
    // come from the block on taps alone.
    screen->Screen().MarkHintAnimationActiveNow();
    screen->TapSquare(1, 1);
    EXPECT_EQ(screen->State(1, 1), BivoSquareState::UNKNOWN) << "right after a hint";
    screen->H().StepSeconds(0.35);
    screen->TapSquare(1, 1);
    EXPECT_EQ(screen->State(1, 1), BivoSquareState::UNKNOWN) << "0.52 s after a hint";
    // The waits bracket the end of the block: the tap before this step is still refused, the one
    // after it goes through as the first move from UNKNOWN to GRASS.
    screen->H().StepSeconds(0.2);
    screen->TapSquare(1, 1);
    EXPECT_EQ(screen->State(1, 1), BivoSquareState::GRASS);
}

TEST_F(MatchTapsTest, ThreeTapsCycleASquareWithTheSoundOfEachNewStateAndAFlash) {
    OpenBoard();
    screen->WaitForBoard();
    auto* view = screen->Screen().GetInnerSquareScript(1, 1);
    ASSERT_NE(view, nullptr);
    const Color flash = BivoInnerSquareScript::GetColorOfState(BivoBkgColorState::HIGHLIGHT, 1.0f);

    const BivoSquareState expected[] = {BivoSquareState::GRASS, BivoSquareState::TENT,
                                        BivoSquareState::UNKNOWN};
    for (BivoSquareState state : expected) {
        screen->TapSquare(1, 1);
        EXPECT_EQ(screen->State(1, 1), state);
        EXPECT_EQ(view->linkLayerBkgImage->color, flash) << "flashes when its refresh is applied";
        // Long enough for the 0.2 s flash to be over, so the next pass sees a new flash and not
        // the rest of this one.
        screen->H().StepSeconds(0.5);
        EXPECT_NE(view->linkLayerBkgImage->color, flash) << "the flash lasts 0.2 s";
    }
    // Comparing the whole list also catches a doubled, missing or misplaced sound.
    EXPECT_EQ(screen->game.sounds,
              (std::vector<std::string>{"square:GRASS", "square:TENT", "square:UNKNOWN"}));
}

// Every way a player taps a square moves it once: a finger or the mouse, pressed and released in
// frames of their own or within one frame (a touchpad tap, a scripted click).
TEST_F(MatchTapsTest, EveryKindOfTapOrClickMovesTheSquareOnce) {
    struct Case {
        const char* name;
        bool mouse;
        bool releaseInThePressFrame;
    };
    const Case cases[] = {{"finger, two frames", false, false},
                          {"finger, one frame", false, true},
                          {"mouse, two frames", true, false},
                          {"mouse, press and release in one frame", true, true}};
    for (const Case& c : cases) {
        // A fresh board for each case keeps the expectation the same: one move from UNKNOWN gives
        // GRASS and one sound, while a press handled twice would give TENT and two.
        OpenBoard();
        screen->WaitForBoard();
        HeadlessHarness& h = screen->H();
        // The raw touch and mouse calls take screen positions, so the square's centre goes through
        // the camera first.
        const Vec2 at = h.WorldToScreen({screen->Match().ConvertSquareColToWorldX(1),
                                         screen->Match().ConvertSquareLineToWorldY(1)});
        if (c.mouse) {
            h.MouseMove(at);
            h.MouseDown(at);
        } else {
            h.TouchDown(at);
        }
        // This step puts press and release into separate frames; without it both reach the screen
        // in the same one.
        if (!c.releaseInThePressFrame) {
            h.Step();
        }
        if (c.mouse) {
            h.MouseUp(at);
        } else {
            h.TouchUp(at);
        }
        h.Step(2);
        EXPECT_EQ(screen->State(1, 1), BivoSquareState::GRASS) << c.name;
        EXPECT_EQ(screen->game.sounds, (std::vector<std::string>{"square:GRASS"})) << c.name;
    }
}

TEST_F(MatchTapsTest, ATapOnAZeroRowHeaderOpensItsSquaresOneAfterAnotherAndOneUndoCloses) {
    // With 5 ms frames the 40 ms between two squares is 8 frames. At the default 1/24 s, about 42
    // ms, neighbouring squares could not be told apart.
    OpenBoard(0.005);
    screen->WaitForBoard();
    TapRowHeader(1);
    EXPECT_EQ(screen->game.sounds, std::vector<std::string>{"square:GRASS"}) << "one sound";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(screen->State(1, i), BivoSquareState::GRASS) << "the whole row is one move";
    }

    // Square i appears 50 + 40 i ms after the tap: frames of 5 ms, checked one frame before its
    // refresh and once its colour turned (three frames after the refresh).
    auto shown = [&](int col) {
        // Reads what the view shows, not the match state, which already holds GRASS for the whole
        // row.
        return screen->Screen().GetInnerSquareScript(1, col)->bkgColorState;
    };
    int framesSinceTap = 0;
    for (int i = 0; i < 5; ++i) {
        // Square 0 is due at frame 10: step 9, look, step 5, and 14 frames have passed. Square 1
        // is due at frame 18: step 18 - 1 - 14 = 3 to reach 17, look, step 5 to reach 22. The
        // second look therefore falls 4 frames after the due frame, and still before the next
        // square is due.
        const int dueFrame = 10 + 8 * i;
        screen->H().Step(dueFrame - 1 - framesSinceTap);
        EXPECT_EQ(shown(i), BivoBkgColorState::UNKNOWN) << "square " << i << " early";
        screen->H().Step(5);
        framesSinceTap = dueFrame + 4;
        EXPECT_EQ(shown(i), BivoBkgColorState::GRASS) << "square " << i << " on time";
    }

    screen->H().StepSeconds(0.2);
    screen->Screen().HandleClickTopBarUndo();
    EXPECT_EQ(screen->Screen().CountPendingCommands(), 1u) << "posted to the inbox";
    EXPECT_EQ(screen->State(1, 0), BivoSquareState::GRASS) << "applied by the next tick";
    screen->H().Step();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(screen->State(1, i), BivoSquareState::UNKNOWN);
    }
    EXPECT_EQ(screen->Screen().CountPendingSquareRefreshes(), 0u)
        << "every undone square is refreshed in the tick that undoes it";
    // The refreshes have been applied, but the colours take some frames more to turn, hence the
    // wait before the views are read.
    screen->H().StepSeconds(0.5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shown(i), BivoBkgColorState::UNKNOWN);
    }
}

// A header fill is one move however soon the next tap or undo comes: it is never split, and the
// views end as the board is.
TEST_F(MatchTapsTest, ATapOrAnUndoDuringAHeaderFillNeverSplitsIt) {
    struct Case {
        const char* name;
        bool tapSquare;                    // a square elsewhere is tapped 0.1 s after the header
        int undos;                         // then this many undos
        std::vector<BivoSquareState> row;  // row 1 at the end
        BivoSquareState square;            // (3, 3) at the end
    };
    using S = BivoSquareState;
    const std::vector<S> grass(5, S::GRASS);
    const std::vector<S> unknown(5, S::UNKNOWN);
    const Case cases[] = {
        {"tap, no undo", true, 0, grass, S::GRASS},
        {"tap, one undo takes back the tap only", true, 1, grass, S::UNKNOWN},
        {"tap, two undos take back the whole row", true, 2, unknown, S::UNKNOWN},
        {"undo during the fill takes back the whole row", false, 1, unknown, S::UNKNOWN},
    };
    for (const Case& c : cases) {
        OpenBoard();
        screen->WaitForBoard();
        TapRowHeader(1);
        // By the 50 + 40 i ms schedule, squares 0 and 1 are due at about this point and squares 2
        // to 4 (130, 170 and 210 ms) are not, so what follows lands in the middle of the fill.
        screen->H().StepSeconds(0.1);
        if (c.tapSquare) {
            screen->TapSquare(3, 3);
        }
        for (int u = 0; u < c.undos; ++u) {
            screen->Screen().HandleClickTopBarUndo();
            // Lets each undo leave the inbox before the next one is posted.
            screen->H().Step();
        }
        // Well past the last square's 210 ms, so a refresh left over from an undone fill would
        // have shown itself by now.
        screen->H().StepSeconds(1.0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(screen->State(1, i), c.row[static_cast<std::size_t>(i)])
                << c.name << ", square " << i;
            // The view is compared as well as the state, because a late refresh could leave a
            // square drawn as grass after the match has closed it.
            EXPECT_EQ(screen->Screen().GetInnerSquareScript(1, i)->bkgColorState,
                      c.row[static_cast<std::size_t>(i)] == S::GRASS ? BivoBkgColorState::GRASS
                                                                     : BivoBkgColorState::UNKNOWN)
                << c.name << ", the view of square " << i;
        }
        EXPECT_EQ(screen->State(3, 3), c.square) << c.name;
        // Holds for the two cases that take back everything they did; the other two leave the
        // header fill in the history.
        if (c.undos == 2 || !c.tapSquare) {
            EXPECT_TRUE(screen->Match().undoSteps.empty()) << c.name;
        }
    }
}

// The error sound's timer, within one frame: a request is used once, and of two requests the
// later time wins.
TEST_F(MatchTapsTest, TheErrorSoundTimerKeepsTheLaterRequestAndFiresOnce) {
    OpenBoard();
    screen->WaitForBoard();
    BivoMatchScreenScript& s = screen->Screen();
    // Asking consumes a request that is due, so the number and order of these calls is part of the
    // test. No frame is stepped between them, so the clock stands still.
    EXPECT_FALSE(s.IsPendingPlayErrorSoundNow());
    s.SetPendingPlayErrorSound(0.0f);
    EXPECT_TRUE(s.IsPendingPlayErrorSoundNow());
    EXPECT_FALSE(s.IsPendingPlayErrorSoundNow()) << "used once";
    // The 0.0f request would be due at once if it replaced the first; the false below shows that
    // the 2.0f one still stands.
    s.SetPendingPlayErrorSound(2.0f);
    s.SetPendingPlayErrorSound(0.0f);
    EXPECT_FALSE(s.IsPendingPlayErrorSoundNow()) << "the later request stays";
}

TEST_F(MatchTapsTest, AHeaderWithTentsFillsOnlyOnceItsTentsArePlacedAndSquaresRemain) {
    OpenBoard();
    screen->WaitForBoard();
    BivoCurrentMatch& match = screen->Match();

    TapRowHeader(0);  // count 1, no tent yet
    // Covers a whole fill, whose last square appears after 210 ms, so an unchanged square means
    // refusal and not delay.
    screen->H().StepSeconds(0.5);
    EXPECT_EQ(screen->State(0, 2), BivoSquareState::UNKNOWN);

    // Two taps take the square from UNKNOWN through GRASS to TENT, which meets row 0's count of 1.
    screen->TapSquare(0, 1);
    screen->H().StepSeconds(0.35);
    screen->TapSquare(0, 1);
    ASSERT_EQ(screen->State(0, 1), BivoSquareState::TENT);
    TapRowHeader(0);  // count met, squares left
    screen->H().StepSeconds(0.5);
    // Starts at column 2 because column 0 holds the tree and column 1 the tent.
    for (int c = 2; c < 5; ++c) {
        EXPECT_EQ(screen->State(0, c), BivoSquareState::GRASS);
    }
    // Both are kept because a refused tap could open an empty undo group without adding a step,
    // which the size alone would not show.
    const auto undoSize = match.undoSteps.size();
    const int group = match.GetCurrentUndoGroupIndex();
    TapRowHeader(0);  // nothing left to open
    screen->H().StepSeconds(0.5);
    EXPECT_EQ(match.undoSteps.size(), undoSize);
    EXPECT_EQ(match.GetCurrentUndoGroupIndex(), group) << "no new undo group";
}

TEST_F(MatchTapsTest, TapsOnTheCornerAndBeyondTheBoardDoNothing) {
    OpenBoard();
    screen->WaitForBoard();
    BivoMatchScreenScript& s = screen->Screen();
    const int group = screen->Match().GetCurrentUndoGroupIndex();
    // Pairs of line and column: the corner where the header strips meet, the ends of both strips,
    // the places just below and right of the grid, and one line above the column headers. The call
    // below takes x first, so it uses c[1] before c[0].
    const int cases[][2] = {{-1, -1}, {5, -1}, {-1, 5}, {5, 2}, {2, 5}, {-2, 0}};
    for (const auto& c : cases) {
        s.HandleClickAtWorld(screen->Match().ConvertSquareColToWorldX(c[1]),
                             screen->Match().ConvertSquareLineToWorldY(c[0]));
    }
    screen->H().StepSeconds(0.5);
    EXPECT_EQ(screen->Match().GetCurrentUndoGroupIndex(), group);
    EXPECT_TRUE(screen->game.sounds.empty());
}

TEST_F(MatchTapsTest, ASquareChangedTwiceIsValidatedOnce0_7SecondsAfterTheLastChange) {
    OpenBoard();
    screen->WaitForBoard();
    // Filters by type because a tent in row 1, which needs none, may raise other issues too.
    auto hasLonelyTent = [&] {
        for (const auto& issue : screen->Match().activeValidationIssues) {
            if (issue->issueType == BivoValidationIssueType::TENT_HAS_NO_ADJACENT_TREE) {
                return true;
            }
        }
        return false;
    };
    screen->TapSquare(1, 4);  // grass
    screen->H().StepSeconds(0.4);
    // The tree at (2, 3) touches (1, 4) by a corner only, which does not count as adjacent.
    screen->TapSquare(1, 4);  // a tent with no tree next to it
    const float lastChange = screen->Now();
    EXPECT_EQ(screen->Screen().CountPendingSquareValidations(), 1u);
    // Were the delay counted from the first change, the check would have run by now: 0.4 + 0.6 s
    // is past 0.7 s. No issue yet means the second change restarted the wait.
    screen->H().StepSeconds(0.6);
    EXPECT_FALSE(hasLonelyTent()) << "not before 0.7 s after the last change";
    // Steps the remainder measured on the harness clock, so frame rounding in the previous step
    // does not shift the target of 0.75 s after the last change.
    screen->H().StepSeconds(lastChange + 0.75f - screen->Now());
    EXPECT_TRUE(hasLonelyTent());
    EXPECT_EQ(screen->Screen().CountPendingSquareValidations(), 0u);
}

TEST_F(MatchTapsTest, UndoRefusesAnEmptyHistorySilentlyAndTheButtonFollowsTheHistory) {
    OpenBoard();
    screen->WaitForBoard();
    BivoMatchScreenScript& s = screen->Screen();
    ASSERT_NE(s.linkTopBarButtonUndo, nullptr);
    EXPECT_FALSE(s.linkTopBarButtonUndo->IsInteractable());
    // Calls the handler directly, because the disabled button would not pass a tap on.
    s.HandleClickTopBarUndo();
    EXPECT_TRUE(screen->game.sounds.empty());

    screen->TapSquare(3, 3);
    screen->H().Step();
    EXPECT_TRUE(s.linkTopBarButtonUndo->IsInteractable());
    s.HandleClickTopBarUndo();
    screen->H().Step(2);
    EXPECT_EQ(screen->State(3, 3), BivoSquareState::UNKNOWN);
    EXPECT_FALSE(s.linkTopBarButtonUndo->IsInteractable());
    EXPECT_EQ(screen->game.sounds.back(), "button");
}

TEST_F(MatchTapsTest, TheUndoButtonClosesTheTwoFingerTip) {
    OpenBoard();
    screen->WaitForBoard();
    screen->TapSquare(3, 3);
    screen->H().Step();
    Node& tip = screen->H().Find("Canvas/SubpanelHelpTwoFingers");
    tip.SetActive(true);
    // Goes through the real button, so its wiring to the handler is covered along with the
    // handler.
    screen->H().TapNode(screen->H().Find("Canvas/TopBar/ButtonUndo"));
    screen->H().Step(2);
    EXPECT_FALSE(tip.IsActiveSelf());
    EXPECT_EQ(screen->State(3, 3), BivoSquareState::UNKNOWN) << "and undoes the move";

    // Even with nothing left to undo (the button is then disabled, but the handler still runs).
    tip.SetActive(true);
    screen->Screen().HandleClickTopBarUndo();
    // No frame is stepped first: the tip closes inside the call and does not wait for the inbox.
    EXPECT_FALSE(tip.IsActiveSelf());
}

TEST_F(MatchTapsTest, RestartKeepsTheClockReplaysTheWaveAndDisablesUndo) {
    OpenBoard();
    screen->WaitForBoard();
    BivoMatchScreenScript& s = screen->Screen();
    screen->TapSquare(3, 3);
    screen->H().StepSeconds(1.0);
    // Taken before the restart. The later comparison is "at least", since the clock may run on
    // during the frames in between.
    const float clock = screen->Match().totalMatchSeconds;
    s.ExecuteRestartMatch();
    screen->H().Step();
    EXPECT_EQ(screen->State(3, 3), BivoSquareState::UNKNOWN);
    // Zero after a step means the restart is stamped with the time of the frame that carried it
    // out, not with that of the call.
    EXPECT_FLOAT_EQ(s.GetTimeSinceLoadOrRestart(), 0.0f);
    screen->TapSquare(3, 3);
    EXPECT_EQ(screen->State(3, 3), BivoSquareState::UNKNOWN) << "the trees grow in again";
    EXPECT_GE(screen->Match().totalMatchSeconds, clock);
    EXPECT_FALSE(s.linkTopBarButtonUndo->IsInteractable());
    screen->WaitForBoard();
    screen->TapSquare(3, 3);
    EXPECT_EQ(screen->State(3, 3), BivoSquareState::GRASS);
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

// No timed code changes the board: a header fill (whose squares appear one after another) and a
// hint (a sequence between frames) change it only while the screen drains its inbox.
TEST(MatchInboxTest, AHeaderFillAndAHintChangeTheBoardOnlyInsideTheDrain) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    screen.WaitForBoard();
    BivoCurrentMatch& match = screen.Match();
    // Switched on once the board is ready, so changes made while it was being set up stay out of
    // the count.
    match.CountChangesOutsideScopes(true);
    screen.H().TapWorld({match.ConvertSquareColToWorldX(-1), match.ConvertSquareLineToWorldY(1)});
    screen.H().StepSeconds(1.0);
    screen.Screen().ShowHintAnimationAndOpenSquares({BivoHintType::HINT_OPEN_HORIZ_BLOCK, 2});
    // Gives the hint's sequence time to run to its end, with the count still on.
    screen.H().StepSeconds(5.0);
    EXPECT_EQ(screen.State(1, 4), BivoSquareState::GRASS) << "the fill was made";
    EXPECT_EQ(screen.State(2, 2), BivoSquareState::TENT) << "the hint was made";
    // The hint also links the tree at (2, 3) to the tent on its left at (2, 2). These three checks
    // prove that both actions changed the board; otherwise a count of 0 would also pass if nothing
    // had happened.
    EXPECT_EQ(match.GetTreeLink(2, 3), BivoLinkDirectionType::LINK_LEFT);
    EXPECT_EQ(match.GetChangesOutsideScopes(), 0);
}

}  // namespace
}  // namespace bivo::test
