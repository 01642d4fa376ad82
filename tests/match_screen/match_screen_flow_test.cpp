/*
 * Plays boards on the match screen inside a simulated engine and checks its timed behaviour:
 * saving, the end of a match, the back key, toast, banner, tent count, error sound, wheel zoom and
 * clock. Each test opens a board on its own MatchScreenHarness, and the game then moves on as the
 * test steps frames or seconds. The harness's game object works in both directions: it records the
 * saves, sounds and coins the screen asks for, and it feeds the screen values such as the toast,
 * the banner height and the advert flag. One tap turns an unknown square into grass, a second into
 * a tent, and a third takes the tent away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "match_screen/clock_script.h"
#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_test_support.h"
#include "model/util.h"
#include "platform/device/engine.h"
#include "platform/ui/canvas.h"

namespace bivo::test {
namespace {

// One tree and its tent: two taps on the tent's square finish the board.
const std::vector<std::string> kOneTree = {
    "T#.",
    "...",
    "...",
};

// Trees are T and the solution's tents are #, so there are three trees, with tents due at (0,1),
// (2,2) and (4,0). Rows 1 and 3 need no tent. The tests below tap only squares outside the
// solution on this board, so a match on it stays unfinished however long it runs.
const std::vector<std::string> kBoard5 = {
    "T#...", ".....", "..#T.", ".....", "#T...",
};

// A failure inside this helper is reported at the helper's own line, so the text in what is the
// part that tells which check of the calling test went wrong. The check is not fatal, and the
// caller carries on after it.
void ExpectNear(float actual, float expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual, expected, tolerance) << what;
}

// Saves are compared by the times at which they were made, with one frame of tolerance, because
// the screen can act only on a frame and a save may fall up to 1/24 s after its due moment.
TEST(MatchScreenSaveTest, SavesTwentySecondsInThenEvery55AndSoonAfterAChangeOnAnOldSave) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    const float opened = screen.Now();
    const float frame = 1.0f / 24.0f;
    screen.H().StepSeconds(19.9);
    EXPECT_TRUE(screen.game.ongoingSaveTimes.empty());
    screen.H().StepSeconds(0.2);
    // This has to be an ASSERT: it leaves the test when the count is wrong, so the indexing on the
    // next line cannot run past the end of the vector. The same pattern guards the later lookups.
    ASSERT_EQ(screen.game.ongoingSaveTimes.size(), 1u);
    ExpectNear(screen.game.ongoingSaveTimes[0], opened + 20.0f, frame, "first save");
    // The test stands at 20.1 s after opening. Another 110.1 s brings it to 130.2 s, just past the
    // idle saves due at 75 s and 130 s, which makes three saves in total.
    screen.H().StepSeconds(55.0 * 2 + 0.1);
    ASSERT_EQ(screen.game.ongoingSaveTimes.size(), 3u);
    ExpectNear(screen.game.ongoingSaveTimes[2] - screen.game.ongoingSaveTimes[1], 55.0f, frame,
               "idle saves");

    // Changes 8 s apart keep pushing the save on; once the last save is over 60 s old, the next
    // change is saved a second later.
    const float lastSave = screen.game.ongoingSaveTimes.back();
    // Keeps the time of the latest tap, because the save after the loop is measured from the last
    // change and not from the previous save.
    float change = 0.0f;
    // Taps fall 5, 13, 21 and so on up to 61 s after the last save. The gaps of 8 s are shorter
    // than the 10 s delay after a change, so each tap postpones the save again. Only the last tap,
    // at 61 s, finds a save older than 60 s.
    for (float at = 5.0f; at < 68.0f; at += 8.0f) {
        // Steps to a point measured from the last save instead of by a fixed 8 s, so that any time
        // spent in the taps does not add up and shift the later ones.
        screen.H().StepSeconds(lastSave + at - screen.Now());
        screen.TapSquare(3, 3);
        change = screen.Now();
    }
    ASSERT_EQ(screen.game.ongoingSaveTimes.size(), 3u) << "no save while changes follow closely";
    // The save is due 1 s after the last tap. With the normal delay of 10 s nothing would have
    // been saved by now.
    screen.H().StepSeconds(1.2);
    ASSERT_EQ(screen.game.ongoingSaveTimes.size(), 4u);
    ExpectNear(screen.game.ongoingSaveTimes[3], change + 1.0f, frame, "save after a late change");
    ASSERT_TRUE(screen.game.ongoingSaves[3].has_value());
    // The state string holds one character per square, 5 x 5 = 25.
    EXPECT_EQ(screen.game.ongoingSaves[3]->squaresStateString.size(), 25u);

    // A change soon after a save is saved 10 s later; a further change pushes it on.
    screen.TapSquare(3, 3);
    // Halfway through the 10 s delay. The second tap restarts it, so the save comes about 15 s
    // after the first tap and 10 s after the second.
    screen.H().StepSeconds(5.0);
    screen.TapSquare(3, 3);
    const float secondChange = screen.Now();
    screen.H().StepSeconds(10.2);
    ASSERT_EQ(screen.game.ongoingSaveTimes.size(), 5u);
    ExpectNear(screen.game.ongoingSaveTimes[4], secondChange + 10.0f, frame, "pushed on");
}

// Covers two ways out of a running match, each with its own harness. The first lives in an inner
// block so that it is destroyed before the second one opens.
TEST(MatchScreenSaveTest, LeavingTheScreenOrClosingTheGameSavesTheBoardInPlay) {
    {
        MatchScreenHarness screen;
        screen.Open(MatchBoard(kBoard5));
        screen.WaitForBoard();
        screen.TapSquare(3, 3);
        // Six seconds is less than the 10 s delay after a change, so no timed save has happened
        // yet and the one counted below can only come from leaving.
        screen.H().StepSeconds(6.0);
        screen.Screen().ExitMatchScreen();
        screen.H().Step();
        EXPECT_EQ(screen.H().GetEngine().GetActiveSceneName(), "SceneSelBoards");
        ASSERT_EQ(screen.game.ongoingSaves.size(), 1u) << "once, by leaving";
        EXPECT_TRUE(screen.game.ongoingSaves[0].has_value());
    }
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    screen.WaitForBoard();
    screen.TapSquare(3, 3);
    screen.H().StepSeconds(6.0);
    EXPECT_TRUE(screen.game.ongoingSaves.empty());
    screen.CloseGame();
    ASSERT_EQ(screen.game.ongoingSaves.size(), 1u) << "saved as the game closed";
    ASSERT_TRUE(screen.game.ongoingSaves[0].has_value());
    // Squares are stored line by line, so (3,3) is at 3 x 5 + 3 = 18. The character '1' is what a
    // square holds after a single tap.
    EXPECT_EQ(screen.game.ongoingSaves[0]->squaresStateString[18], '1');
}

TEST(MatchScreenSaveTest, GoingToTheBackgroundSavesTheBoardInPlayAtOnce) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    screen.WaitForBoard();
    screen.TapSquare(3, 3);
    screen.H().StepSeconds(6.0);
    EXPECT_TRUE(screen.game.ongoingSaves.empty());
    // The save is expected during the next step, not inside this call, which is why one frame is
    // run before the count is checked.
    screen.H().GetBackend().SimulateGoToBackground();
    screen.H().Step();
    ASSERT_EQ(screen.game.ongoingSaves.size(), 1u) << "saved on the first frame after";
    ASSERT_TRUE(screen.game.ongoingSaves[0].has_value());
    EXPECT_EQ(screen.game.ongoingSaves[0]->squaresStateString[18], '1');
    // The change was made about 8 s ago by the end of this step, and the save for the background
    // has already covered it, so the count has to stay at one.
    screen.H().StepSeconds(2.0);
    EXPECT_EQ(screen.game.ongoingSaves.size(), 1u) << "and not again until the next change";
}

// Follows one victory from the winning tap to the change of scene and checks that its rewards are
// given exactly once. The times after the win are measured from the moment stored in won.
TEST(MatchScreenEndTest, TheLastTentEndsTheMatchOnceAndTheBoardSelectionOpens3_9SecondsLater) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kOneTree, BivoDifficultyType::HARD, 4));
    screen.WaitForBoard();
    screen.TapSquare(0, 1);
    screen.H().StepSeconds(0.4);
    screen.TapSquare(0, 1);
    const float won = screen.Now();
    ASSERT_TRUE(screen.Match().hasFinished);
    BivoMatchScreenScript& s = screen.Screen();
    EXPECT_TRUE(s.IsShowingBigStar());
    ASSERT_EQ(screen.game.finishedSaves.size(), 1u);
    ASSERT_TRUE(screen.game.finishedSaves[0].has_value());
    EXPECT_EQ(screen.game.finishedSaves[0]->boardNum, 4);
    EXPECT_EQ(screen.game.finishedCounted,
              std::vector<BivoDifficultyType>{BivoDifficultyType::HARD});
    EXPECT_EQ(screen.game.coinsGiven, std::vector<BivoDifficultyType>{BivoDifficultyType::HARD});
    EXPECT_EQ(screen.game.sounds.back(), "victory");

    // Taps and undo do nothing now; a refresh still queued repeats nothing.
    screen.TapSquare(2, 2);
    // Had undo worked, it would have taken back the winning tent. Had the tap worked, (2,2) would
    // now be grass. The two checks below tell these cases apart.
    s.HandleClickTopBarUndo();
    EXPECT_EQ(screen.State(2, 2), BivoSquareState::UNKNOWN);
    EXPECT_EQ(screen.State(0, 1), BivoSquareState::TENT);
    screen.H().StepSeconds(2.0);
    EXPECT_EQ(s.linkMatchEndAnimNumCoinsText->GetText()->text.substr(0, 1), "+");
    EXPECT_EQ(screen.game.lastFinishedBoardNum, 4);
    // Queues a refresh with no delay, so the next frame handles it on a board that is still
    // solved. Unless the end of the match is guarded against running twice, this would save the
    // result and give the coins again.
    s.AddPendingRefreshSquare(0, 0, 0.0f);
    screen.H().Step();
    EXPECT_EQ(screen.game.finishedSaves.size(), 1u);
    EXPECT_EQ(screen.game.coinsGiven.size(), 1u);
    EXPECT_EQ(s.GetMatchEndRunCount(), 1);

    // Goes to 3.8 s after the win, just before the scene changes at 3.9 s. The 0.4 s step further
    // down then crosses that moment.
    screen.H().StepSeconds(won + 3.8f - screen.Now());
    EXPECT_EQ(screen.H().GetEngine().GetActiveSceneName(), "SceneMatch");
    EXPECT_EQ(s.linkMatchEndAnimNumCoinsText->GetText()->text, "+4") << "counts up to the coins";
    screen.H().StepSeconds(0.4);
    EXPECT_EQ(screen.H().GetEngine().GetActiveSceneName(), "SceneSelBoards");
    // Leaving an unfinished match does save it, so this shows that the finished state holds back
    // the save on the way out.
    EXPECT_TRUE(screen.game.ongoingSaves.empty()) << "no save of a finished match in progress";
    EXPECT_EQ(screen.game.bannerVisible.back(), false);
}

// The tutorial match is recognised by its difficulty and number, EASY and 1, which is why this
// board needs no other setup.
TEST(MatchScreenEndTest, TheTutorialBoardHasNoBannerNoUndoAndNoCoinCountAtTheEnd) {
    // The first easy board is the tutorial's board (played here without its script).
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kOneTree, BivoDifficultyType::EASY, 1));
    ASSERT_TRUE(screen.Match().IsTutorialMatch());
    EXPECT_EQ(screen.game.bannerVisible, std::vector<bool>{false});
    screen.WaitForBoard();
    BivoMatchScreenScript& s = screen.Screen();
    // This grass stays on the board until the end because undo is ignored. The match can still be
    // won, as grass on a square that needs no tent does not stand in the way.
    screen.TapSquare(2, 2);
    screen.H().Step();
    s.HandleClickTopBarUndo();
    screen.H().Step(2);
    EXPECT_EQ(screen.State(2, 2), BivoSquareState::GRASS) << "undo does nothing";
    // The button sound must be missing too, so the undo is refused before it gives any feedback,
    // not merely left without effect.
    EXPECT_TRUE(std::find(screen.game.sounds.begin(), screen.game.sounds.end(), "button") ==
                screen.game.sounds.end());

    screen.TapSquare(0, 1);
    screen.H().StepSeconds(0.4);
    screen.TapSquare(0, 1);
    ASSERT_TRUE(screen.Match().hasFinished);
    EXPECT_EQ(screen.game.coinsGiven, std::vector<BivoDifficultyType>{BivoDifficultyType::EASY})
        << "the tutorial gives its coins too";
    screen.H().StepSeconds(2.5);
    EXPECT_TRUE(s.IsShowingBigStar());
    EXPECT_FALSE(s.linkMatchEndAnimNumCoinsIcon->IsActiveSelf());
    EXPECT_FALSE(s.linkMatchEndAnimNumCoinsText->IsActiveSelf());
    // Together with the 2.5 s above this is 4 s after the win, past the 3.9 s at which the board
    // selection opens.
    screen.H().StepSeconds(1.5);
    EXPECT_EQ(screen.H().GetEngine().GetActiveSceneName(), "SceneSelBoards");
}

TEST(MatchScreenEndTest, TentsTurnIntoSmallStarsAtTheEnd) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kOneTree));
    screen.WaitForBoard();
    screen.TapSquare(0, 1);
    screen.H().StepSeconds(0.4);
    screen.TapSquare(0, 1);
    // On this 3 x 3 board the last square's delay is 0.03 x 4 = 0.12 s, so the fade takes 1.3 -
    // 0.12 = 1.18 s. The tent at (0,1) starts after 0.03 s and is done at 1.21 s, within this
    // step.
    screen.H().StepSeconds(1.5);
    auto* tent = screen.Screen().GetInnerSquareScript(0, 1);
    ASSERT_NE(tent->linkLayerBkg->FindChild("SmallStar"), nullptr);
    EXPECT_GT(tent->linkLayerBkg->FindChild("SmallStar")->GetSprite()->color.a, 0.9f);
    EXPECT_LT(tent->linkLayerTent->GetSprite()->color.a, 0.1f);
    EXPECT_EQ(screen.Screen().GetInnerSquareScript(1, 1)->linkLayerBkg->FindChild("SmallStar"),
              nullptr)
        << "only tents";
}

TEST(MatchScreenEndTest, TheStarFadeLastsWhatIsLeftAfterTheLastSquaresDelayAndAtLeastHalfASecond) {
    // A tent at (line, col) starts 0.03 s x (line + col) after the victory and fades over the
    // time left after the last square's delay, never under 0.5 s, ending fully a star.
    struct Case {
        const char* name;
        int size;
        int tentLine, tentCol;
        float delay, fade;
    };
    // The last square is the corner (size - 1, size - 1). Its delay is 0.03 x 8 = 0.24 s for size
    // 5, 0.03 x 18 = 0.54 s for size 10 and 0.03 x 38 = 1.14 s for size 20. Only the largest board
    // falls below the shortest fade of 0.5 s.
    const Case cases[] = {
        {"5 x 5: 1.3 s less the last square's 0.24 s", 5, 2, 2, 0.12f, 1.06f},
        {"10 x 10: 1.3 s less 0.54 s", 10, 0, 1, 0.03f, 0.76f},
        {"20 x 20: the last delay leaves 0.16 s, so 0.5 s", 20, 4, 5, 0.27f, 0.5f},
    };
    const float frame = 1.0f / 24.0f;
    for (const Case& c : cases) {
        // Adds the case's name to failures inside the loop, which would otherwise look the same
        // for the three boards.
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows(static_cast<std::size_t>(c.size),
                                      std::string(static_cast<std::size_t>(c.size), '.'));
        rows[static_cast<std::size_t>(c.tentLine)][static_cast<std::size_t>(c.tentCol)] = '#';
        // The tree goes directly to the right of the tent, so a new case needs a tentCol of at
        // most size - 2. Its tentLine must not be the last row, whose first two squares are
        // overwritten below.
        rows[static_cast<std::size_t>(c.tentLine)][static_cast<std::size_t>(c.tentCol) + 1] = 'T';
        // A second tree whose tent stays unplaced keeps the board from ending.
        rows.back()[0] = 'T';
        rows.back()[1] = '#';
        MatchScreenHarness screen;
        screen.Open(MatchBoard(rows));
        screen.WaitForBoard();
        BivoInnerSquareScript& view = *screen.Screen().GetInnerSquareScript(c.tentLine, c.tentCol);
        // Taps until the state really is a tent, and lets half a second pass after each tap so
        // that the square has settled before its end animation begins.
        while (screen.State(c.tentLine, c.tentCol) != BivoSquareState::TENT) {
            screen.TapSquare(c.tentLine, c.tentCol);
            screen.H().StepSeconds(0.5);
        }
        // Run the end animation without the rest of the victory.
        view.StartAnimationMatchEnd(BivoMatchScreenScript::MATCH_END_STARS_SECONDS);
        Node* star = nullptr;
        int frames = 0;
        // The limit of 200 frames, a little over 8 s, turns a star that never appears into a
        // failed check instead of an endless loop.
        while (star == nullptr && frames < 200) {
            screen.H().Step();
            ++frames;
            star = view.linkLayerBkg->FindChild("SmallStar");
        }
        ASSERT_NE(star, nullptr);
        // The star node is created only once the delay is over, so the frames counted until it
        // appears measure the delay. The 1.5 frames of tolerance allow for rounding to whole
        // frames.
        EXPECT_NEAR(frames * frame, c.delay, 1.5f * frame) << "its square's delay";
        int fading = 0;
        // Counting starts on the frame where the star was found, so this measures the fade alone,
        // without the delay before it.
        while (star->GetSprite()->color.a < 1.0f && fading < 200) {
            screen.H().Step();
            ++fading;
        }
        EXPECT_NEAR(fading * frame, c.fade, 1.5f * frame) << "the fade's length";
        EXPECT_FLOAT_EQ(star->GetSprite()->color.a, 1.0f);
        EXPECT_FLOAT_EQ(view.linkLayerTent->GetSprite()->color.a, 0.0f) << "the tent is gone";
    }
}

// A null match stands for opening the scene with no board chosen. The start counter staying at
// zero shows that the screen gave up before its normal start.
TEST(MatchScreenStartTest, WithoutAMatchTheScreenGoesToTheMainMenuAndBuildsNothing) {
    MatchScreenHarness screen;
    screen.Open(nullptr);
    screen.H().Step();
    EXPECT_EQ(screen.H().GetEngine().GetActiveSceneName(), "SceneMainMenu");
    EXPECT_EQ(screen.game.screenStarts, 0);
}

TEST(MatchScreenStartTest, TheTitleNamesTheBoardAboveTheColumnHeaders) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5, BivoDifficultyType::HARD, 12));
    BivoMatchScreenScript& s = screen.Screen();
    EXPECT_EQ(s.linkWorldDiffNameAndNumber->GetText()->text, "HARD #12");
    EXPECT_FLOAT_EQ(s.linkWorldDiffNameAndNumber->GetWorldPosition().y, 2.5f + 1.6f);
    EXPECT_FLOAT_EQ(s.linkWorldDiffNameAndNumber->GetLocalScale().x, 0.8f) << "few trees";
    EXPECT_EQ(screen.game.bannerVisible, std::vector<bool>{true});
    EXPECT_EQ(screen.H().Find("WorldMatch/WorldContainerSquares/InnerSquare_L2_C3").GetName(),
              "InnerSquare_L2_C3");
}

TEST(MatchScreenBackKeyTest, TheBackKeyClosesAnOpenPanelElseOpensTheSettings) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    screen.WaitForBoard();
    BivoMatchScreenScript& s = screen.Screen();
    EXPECT_FALSE(s.IsAnyPanelVisible());
    screen.H().PressBack();
    EXPECT_TRUE(s.IsAnyPanelVisible());
    // The time is read after the panel has opened, so the comparison covers only the second spent
    // under it.
    const float clock = screen.Match().totalMatchSeconds;
    screen.H().StepSeconds(1.0);
    EXPECT_FLOAT_EQ(screen.Match().totalMatchSeconds, clock) << "the clock stops under a panel";
    screen.H().PressBack();
    EXPECT_FALSE(s.IsAnyPanelVisible());
}

TEST(MatchScreenBackKeyTest, TheBackKeyDoesNothingWhileTheBigStarShows) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kOneTree));
    screen.WaitForBoard();
    screen.TapSquare(0, 1);
    screen.H().StepSeconds(0.4);
    screen.TapSquare(0, 1);
    // The winning tap has just been made, so the star is showing and the match is over. The
    // settings must not open over the end sequence.
    screen.H().PressBack();
    EXPECT_FALSE(screen.Screen().IsAnyPanelVisible());
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

TEST(MatchScreenToastTest, AToastRaisedWhileTheBoardOpenedSlidesInAndOutWhenItEnds) {
    MatchScreenHarness screen;
    // Set before the screen exists and without raising toastChanged, so the toast can appear only
    // if the screen looks at the current value when it starts.
    screen.game.toast = "Error loading save";
    screen.Open(MatchBoard(kBoard5));
    Node& toast = screen.H().Find("Canvas/Toast");
    EXPECT_LT(toast.GetLocalPosition().x, -1000.0f) << "starts out of view";
    screen.H().StepSeconds(1.0);
    EXPECT_NEAR(toast.GetLocalPosition().x, 0.0f, 1.0f);
    EXPECT_EQ(screen.H().Find("Canvas/Toast/ToastText").GetText()->text, "Error loading save");
    EXPECT_FLOAT_EQ(toast.GetLocalPosition().y, 80.0f + 30.0f) << "above the banner's margin";

    screen.game.toast.reset();
    // Clearing the value is announced by hand here, because the screen is already running and
    // learns of later changes through this event.
    screen.game.toastChanged.Raise();
    screen.H().StepSeconds(1.0);
    EXPECT_LT(toast.GetLocalPosition().x, -1000.0f);
}

TEST(MatchScreenToastTest, AToastAtRestStaysOutOfViewWhenTheWindowWidens) {
    // Opened in portrait, then the window is made wide: the resting toast must not peek in at
    // the left edge of the wider canvas.
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    screen.WaitForBoard();
    screen.H().GetBackend().SetScreenSize(2400, 1000);
    screen.H().StepSeconds(0.2);
    const Canvas* canvas = screen.H().Find("Canvas").GetBehaviour<Canvas>();
    ASSERT_NE(canvas, nullptr);
    const Node& toast = screen.H().Find("Canvas/Toast");
    const float halfWidth = toast.GetRectTransform()->GetWidth() / 2.0f;
    // Positions are measured from the middle of the canvas, so its left edge is at minus half its
    // width. The canvas is read after the resize, since a resting place worked out for the
    // portrait width would be too close.
    EXPECT_LT(toast.GetLocalPosition().x + halfWidth, -canvas->GetWidth() / 2.0f)
        << "the toast's right edge is left of the canvas";
}

TEST(MatchScreenBannerTest, AChangedBannerHeightIsTakenAtOnceAndAnnounced) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    EXPECT_EQ(screen.game.bannerSizeNotifications, 1) << "from nothing to the margin";
    // The advert loads a moment after the board opened: its room is taken at once, so the
    // first view is framed above it before the player starts (not five seconds later, with the
    // last row under the strip meanwhile and the board jumping under the player's finger).
    screen.game.bannerFactor = 150.0f / 1920.0f;
    screen.H().Step(2);
    EXPECT_EQ(screen.game.bannerSizeNotifications, 2);
    // The factor is the banner's share of the screen height. On a canvas 1920 units high, 150 /
    // 1920 gives 150 units, and the margin of 30 is added to make 180.
    EXPECT_NEAR(screen.game.bannerHeightCanvasUnits, 150.0f + 30.0f, 0.01f);
    // So does the real height replacing the guessed one.
    screen.game.bannerFactor = 200.0f / 1920.0f;
    screen.H().Step(2);
    EXPECT_EQ(screen.game.bannerSizeNotifications, 3);
    EXPECT_NEAR(screen.game.bannerHeightCanvasUnits, 200.0f + 30.0f, 0.01f);
    // Runs on for a good while with the same factor: a notification is sent when the height
    // changes, not each time it is looked at.
    screen.H().StepSeconds(5.1);
    EXPECT_EQ(screen.game.bannerSizeNotifications, 3) << "unchanged height";
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

TEST(MatchScreenTopBarTest, TheTentsCountShowsOnceATentIsPlacedAndHidesWhenNoneIs) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    screen.WaitForBoard();
    Node& block = screen.H().Find("Canvas/TopBar/SubpanelInfo");
    EXPECT_FALSE(block.IsActiveSelf());
    // The solution has no tent at (1,1), so the count below is of tents placed, whether or not
    // they are right, against the board's three trees.
    screen.TapSquare(1, 1);
    screen.H().StepSeconds(0.4);
    screen.TapSquare(1, 1);  // a tent
    screen.H().Step();
    EXPECT_TRUE(block.IsActiveSelf()) << "checked again right after the change";
    EXPECT_EQ(screen.H().Find("Canvas/TopBar/SubpanelInfo/TentsTreesCountText").GetText()->text,
              "1 / 3");
    screen.H().StepSeconds(0.4);
    screen.TapSquare(1, 1);  // gone again
    screen.H().Step();
    EXPECT_FALSE(block.IsActiveSelf());
}

TEST(MatchScreenErrorSoundTest, ANewIssueSoundsOnceAndNotAtAllInTheFirstMomentsOfTheBoard) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    screen.WaitForBoard();
    auto errors = [&] {
        return std::count(screen.game.sounds.begin(), screen.game.sounds.end(), "error");
    };
    EXPECT_EQ(errors(), 0);
    screen.TapSquare(1, 4);
    screen.H().StepSeconds(0.4);
    screen.TapSquare(1, 4);  // a tent with no tree (an issue 0.7 s later) on a row that needs none
    // Two requests are pending, one due at 0.7 s and one at 1.2 s. At 1.0 s the earlier would
    // already have sounded, so silence here proves that the later time replaced it. The next 0.5 s
    // passes 1.2 s and gives one sound, not two.
    screen.H().StepSeconds(1.0);
    EXPECT_EQ(errors(), 0) << "the red count's request of 1.2 s is the later one and wins";
    screen.H().StepSeconds(0.5);
    EXPECT_EQ(errors(), 1);
    // A request with no issue and no red count left is dropped.
    screen.TapSquare(1, 4);
    screen.H().StepSeconds(1.5);
    // Asks for the sound at once on a board whose wrong tent has just been removed. The reason for
    // the sound is checked when it falls due, not only when it is requested.
    screen.Screen().SetPendingPlayErrorSound(0.0f);
    screen.H().StepSeconds(0.5);
    EXPECT_EQ(errors(), 1);
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

TEST(MatchScreenWheelTest, TheWheelZoomsTheBoardsCameraWhereZoomIsAllowed) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5, BivoDifficultyType::HARD, 2));
    screen.WaitForBoard();
    const float before = screen.H().GetEngine().GetCamera().GetOrthographicSize();
    screen.H().Wheel(-3.0f);  // backwards: out
    screen.H().Step();
    // Each wheel step changes the camera's size by one unit, and turning backwards makes it
    // larger, so more of the board is in view.
    EXPECT_FLOAT_EQ(screen.H().GetEngine().GetCamera().GetOrthographicSize(), before + 3.0f);

    MatchScreenHarness easy;
    // The same board and number as above, with only the difficulty changed, so the difficulty
    // alone decides that the wheel does nothing. Number 2 also keeps it from being the tutorial
    // board.
    easy.Open(MatchBoard(kBoard5, BivoDifficultyType::EASY, 2));
    easy.WaitForBoard();
    const float easyBefore = easy.H().GetEngine().GetCamera().GetOrthographicSize();
    easy.H().Wheel(-3.0f);
    easy.H().Step();
    EXPECT_FLOAT_EQ(easy.H().GetEngine().GetCamera().GetOrthographicSize(), easyBefore);
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

TEST(MatchScreenClockTest, TheClockShowsTheMatchTimeAndCountsPlayedMinutes) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    // Adds just the difference, which puts the match time at 3598.5 s. One frame later it is about
    // 3598.54 s, shown as 59:58 because fractions are cut off. Two seconds more pass 3600 s, where
    // the label gains its hours.
    screen.Match().AddPlayedSeconds(3598.5f - screen.Match().totalMatchSeconds);
    screen.H().Step();
    TextRenderer& label = *screen.H().Find("Canvas/TopBar/ClockText").GetText();
    EXPECT_EQ(label.text, "59:58");
    screen.H().StepSeconds(2.0);
    EXPECT_EQ(label.text, "01:00:00");
    screen.H().StepSeconds(60.5);
    // The time added by hand is not counted as played, or there would be about 60 minutes here.
    // Some 62.5 s have really been played, yet nothing is left over, as the seconds are booked in
    // steps of 20 and the third step completes the minute.
    EXPECT_EQ(screen.game.playedMinutes, 1) << "three steps of 20 s";
    EXPECT_EQ(screen.game.playedSecondsNotYetCounted, 0);
}

// An interstitial or a rewarded video pauses the game on a phone: behind its card the board's
// time, the clock label and the played minutes stand still, and run on once it is closed.
TEST(MatchScreenClockTest, TheClockStandsStillWhileAnAdvertCoversTheBoard) {
    MatchScreenHarness screen;
    screen.Open(MatchBoard(kBoard5));
    screen.WaitForBoard();
    TextRenderer& label = *screen.H().Find("Canvas/TopBar/ClockText").GetText();
    screen.Match().AddPlayedSeconds(10.0f - screen.Match().totalMatchSeconds);
    // One frame lets the label catch up with the time just set, so the text stored below is the
    // one really shown when the advert opens.
    screen.H().Step();
    const float before = screen.Match().totalMatchSeconds;
    const std::string shown = label.text;
    screen.game.fullScreenAdShowing = true;
    // Longer than a minute on purpose: had the counting gone on behind the advert, a played minute
    // would have been booked by now.
    screen.H().StepSeconds(70.0);
    EXPECT_EQ(screen.Match().totalMatchSeconds, before) << "no time passes behind the card";
    EXPECT_EQ(label.text, shown);
    EXPECT_EQ(screen.game.playedMinutes, 0);
    EXPECT_EQ(screen.game.playedSecondsNotYetCounted, 0);
    screen.game.fullScreenAdShowing = false;
    screen.H().StepSeconds(2.0);
    // Only the 2 s after closing are added. If the 70 s behind the advert were made up for
    // afterwards, the time would be far outside this tolerance.
    EXPECT_NEAR(screen.Match().totalMatchSeconds, before + 2.0f, 0.1f) << "it runs on";
    EXPECT_NE(label.text, shown);
}

}  // namespace
}  // namespace bivo::test
