#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "assistant_test_support.h"
#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/panels_script.h"
#include "match_screen/toast_script.h"
#include "match_screen/tutorial_actions_script.h"
#include "model/current_match.h"
#include "model/util.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace bivo::test {
namespace {

// Trees at (0,0), (2,3) and (4,1); the answer's tents at (0,1), (2,2) and (4,0). Row 1 and
// column 4 need no tents.
const std::vector<std::string> kBoard5 = {
    "T#...", ".....", "..#T.", ".....", "#T...",
};

std::string TextOf(const Node* node) {
    return node != nullptr && node->GetText() != nullptr ? node->GetText()->text : "<none>";
}

// Tests the whole parent chain: a node that is active under a hidden parent counts as hidden. Null
// counts as hidden too, so an EXPECT_FALSE on this also passes when the link was not set.
bool Shown(const Node* node) {
    return node != nullptr && node->IsActiveInHierarchy();
}
bool Shown(const Button* button) {
    return button != nullptr && button->GetNode().IsActiveInHierarchy();
}

class AssistantBarTest : public ::testing::Test {
protected:
    // The default is an ordinary board; EASY number 1 is the tutorial board, where the bar's
    // buttons behave differently. Set coins or other game state before this call if opening should
    // already see it.
    void OpenBoard(BivoDifficultyType diff = BivoDifficultyType::MEDIUM, int boardNum = 3) {
        s.OpenWithAssistant(MatchBoard(kBoard5, diff, boardNum));
        s.WaitForBoard();
    }
    BivoMatchAssistantOverlayScript& A() { return s.Assistant(); }
    BivoMatchScreenScript& Screen() { return s.Screen(); }
    // Zero-based, while the title counts from one: index 2 goes with "Issue 3 of 3". Call it while
    // an issue is current, since it passes that issue's pointer straight on.
    int IndexOfCurrent() {
        return s.Match().GetIndexOfIssue(Screen().GetCurrentShowingValidationIssue().get());
    }
    // Counts since the harness began, not since the last call. To measure one action, take the
    // count before it and compare the difference.
    int CountSounds(const std::string& name) {
        return static_cast<int>(std::count(s.game.sounds.begin(), s.game.sounds.end(), name));
    }
    AssistantHarness s;
};

TEST_F(AssistantBarTest, BadgeTitleAndStepsFollowTheIssues) {
    OpenBoard();
    EXPECT_FALSE(Shown(A().linkTopBarButtonAssistantBadgeImage)) << "no issues: no badge";
    EXPECT_FALSE(A().IsActiveAndVisible());

    // A tent at (1,4): row 1 and column 4 over their counts, and a tent without a tree.
    s.PlaceTentAndValidate(1, 4);
    ASSERT_EQ(s.Match().activeValidationIssues.size(), 3u);
    EXPECT_TRUE(Shown(A().linkTopBarButtonAssistantBadgeImage));
    EXPECT_EQ(TextOf(A().linkTopBarButtonAssistantBadgeText), "3");

    const int buttonSounds = CountSounds("button");
    s.H().TapNode(A().linkTopBarButtonAssistant->GetNode());
    s.H().Step();
    EXPECT_EQ(CountSounds("button"), buttonSounds + 1);
    ASSERT_TRUE(A().IsActiveAndVisible());
    EXPECT_EQ(IndexOfCurrent(), 0);
    EXPECT_EQ(TextOf(A().linkTitleText), "Issue 1 of 3");
    EXPECT_EQ(TextOf(A().linkRightBlocksIssueInfoBody),
              Screen().GetValidationIssueText(*Screen().GetCurrentShowingValidationIssue()));
    EXPECT_FALSE(TextOf(A().linkRightBlocksIssueInfoBody).empty());
    EXPECT_TRUE(Shown(A().linkButtonNextIssue));
    EXPECT_TRUE(Shown(A().linkButtonPrevIssue));
    EXPECT_FALSE(Shown(A().linkRightBlocksNoIssues));

    // Next twice, then once more wraps to the first; previous from the first is the last.
    const int expectedAfterNext[] = {1, 2, 0};
    for (int expected : expectedAfterNext) {
        A().linkButtonNextIssue->Click();
        EXPECT_EQ(IndexOfCurrent(), expected);
        EXPECT_EQ(TextOf(A().linkTitleText), "Issue " + std::to_string(expected + 1) + " of 3");
    }
    A().linkButtonPrevIssue->Click();
    EXPECT_EQ(IndexOfCurrent(), 2);
    EXPECT_NE(TextOf(A().linkRightBlocksIssueInfoBody).find("no tree"), std::string::npos)
        << TextOf(A().linkRightBlocksIssueInfoBody);

    // A step shows the loading cover over the text for half a second.
    s.H().Step();
    EXPECT_TRUE(Shown(A().linkRightBlockOverlayLoading));
    EXPECT_FLOAT_EQ(A().linkRightBlocksIssueInfoBody->GetText()->color.a, 0.0f);
    // Its spinner turns while it shows.
    const float angle = A().linkRightBlockOverlayLoading->GetLocalRotation();
    s.H().Step(3);
    EXPECT_NE(A().linkRightBlockOverlayLoading->GetLocalRotation(), angle);
    s.H().StepSeconds(0.5);
    EXPECT_FALSE(Shown(A().linkRightBlockOverlayLoading));
    EXPECT_FLOAT_EQ(A().linkRightBlocksIssueInfoBody->GetText()->color.a, 1.0f);

    // The top-bar button closes the bar again, and its picture dims.
    A().linkTopBarButtonAssistant->Click();
    EXPECT_FALSE(A().IsActiveAndVisible());
    EXPECT_FLOAT_EQ(A().linkTopBarButtonAssistant->GetNode().GetSprite()->color.a, 0.7f);
}

TEST_F(AssistantBarTest, OneIssueHasThePlainTitleAndNoStepsAndAFixedIssueEmptiesTheBar) {
    // The tent at (1,0) is right below the tree at (0,0) and column 0 needs one tent, so neither
    // the tree rule nor the column count breaks.
    OpenBoard();
    // A tent at (1,0) stands by its tree; only row 1 is over its count.
    s.PlaceTentAndValidate(1, 0);
    ASSERT_EQ(s.Match().activeValidationIssues.size(), 1u);
    A().linkTopBarButtonAssistant->Click();
    EXPECT_EQ(TextOf(A().linkTitleText), "Assistant");
    EXPECT_FALSE(Shown(A().linkButtonNextIssue));
    EXPECT_FALSE(Shown(A().linkButtonPrevIssue));

    // The tent goes (one more tap: unknown); after the validation the bar has no issue.
    s.TapSquare(1, 0);
    // The tap changes the square at once, but the list of issues is refreshed by a later
    // validation, so time must pass before the list can be empty.
    s.H().StepSeconds(1.0);
    EXPECT_TRUE(s.Match().activeValidationIssues.empty());
    EXPECT_TRUE(Shown(A().linkRightBlocksNoIssues));
    EXPECT_FALSE(Shown(A().linkRightBlocksIssueInfo));
    EXPECT_EQ(Screen().GetCurrentShowingValidationIssue(), nullptr);
    EXPECT_FALSE(Shown(A().linkTopBarButtonAssistantBadgeImage));
}

TEST_F(AssistantBarTest, TheShownIssuePulsesAgainEveryThreeSecondsWhileTheBarShowsIt) {
    OpenBoard();
    s.PlaceTentAndValidate(1, 4);
    A().linkTopBarButtonAssistant->Click();
    A().linkButtonPrevIssue->Click();  // the tent without a tree, at (1,4)
    ASSERT_EQ(Screen().GetCurrentShowingValidationIssue()->issueType,
              BivoValidationIssueType::TENT_HAS_NO_ADJACENT_TREE);
    BivoInnerSquareScript* view = Screen().GetInnerSquareScript(1, 4);

    std::vector<float> pulses;
    // Starts from the present value, so a pulse already begun by the click is not recorded; the
    // list holds the repeats that come after it.
    float last = view->highlightSquareTime;
    // Seven seconds of frames: with a pulse every 3 s at least two new start times fall inside,
    // enough for one interval.
    for (int frame = 0; frame < 24 * 7; ++frame) {
        s.H().Step();
        // The field holds the clock time at which a pulse began, negative when there is none. It
        // keeps its value between pulses, so a change marks a new one.
        if (view->highlightSquareTime >= 0.0f && view->highlightSquareTime != last) {
            pulses.push_back(view->highlightSquareTime);
        }
        last = view->highlightSquareTime;
    }
    ASSERT_GE(pulses.size(), 2u);
    // A pulse can begin only on a frame, so an interval may be off by one frame, 1/24 s; the extra
    // 0.001 absorbs float rounding.
    for (std::size_t i = 1; i < pulses.size(); ++i) {
        EXPECT_NEAR(pulses[i] - pulses[i - 1], BivoMatchScreenScript::TIME_PER_VALIDATION_SHOW,
                    1.0 / 24.0 + 1e-3);
    }

    // Hidden, the bar shows nothing any more.
    A().HandleClickCloseAssistant();
    // Waiting 4 s is longer than the 3 s between pulses, so a bar that went on pulsing would leave
    // a start time later than this one.
    const float hiddenAt = s.Now();
    s.H().StepSeconds(4.0);
    EXPECT_LT(view->highlightSquareTime, hiddenAt);
}

TEST_F(AssistantBarTest, AWrongRowCountNamesItsTentsAndFlashesItsHeader) {
    OpenBoard();
    s.PlaceTentAndValidate(1, 4);
    A().linkTopBarButtonAssistant->Click();  // the first issue: row 1, 1 tent of 0
    ASSERT_EQ(Screen().GetCurrentShowingValidationIssue()->issueType,
              BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE);
    const auto& asked = s.Fake().issueTexts.back();
    EXPECT_EQ(asked.first, BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE);
    EXPECT_EQ(asked.second, (std::vector<std::int32_t>{1, 1, 0}));
    // The flash starts within the click itself, without a step. Row 2 serves as the control: its
    // count is also unmet, yet it is not the issue shown, so its header must stay still.
    EXPECT_GT(Screen().GetHeaderLinesSquares()[1]->totalStartCount, 0)
        << "the fixed header of row 1 flashes";
    EXPECT_EQ(Screen().GetHeaderLinesSquares()[2]->totalStartCount, 0);
}

TEST_F(AssistantBarTest, TheErrorSoundPlaysOnceForTheSameIssueShown) {
    OpenBoard();
    s.PlaceTentAndValidate(1, 4);
    s.H().StepSeconds(1.0);  // the red count asks 1.2 s after it turned red
    EXPECT_EQ(CountSounds("error"), 1) << "a new issue sounds";

    // With that issue current, another broken rule within 30 s does not sound again.
    A().linkTopBarButtonAssistant->Click();
    // Square (3,4) has no tree beside it and row 3 needs no tents, so this adds issues to the
    // three already there and would give cause for a second sound.
    s.PlaceTentAndValidate(3, 4);
    s.H().StepSeconds(1.5);
    EXPECT_GT(s.Match().activeValidationIssues.size(), 3u);
    EXPECT_EQ(CountSounds("error"), 1);
    // After 30 s the same current issue may sound again.
    s.H().StepSeconds(30.0);
    // No square changes at this point, so the request for the sound is made by hand. What is
    // tested is whether the 30 s limit lets it through.
    Screen().SetPendingPlayErrorSound(0.0f);
    s.H().StepSeconds(0.5);
    EXPECT_EQ(CountSounds("error"), 2);
}

// ---- Hints

class AssistantHintTest : public AssistantBarTest {
protected:
    // Goes through the top-bar button, which toggles, so the bar must be closed beforehand. It
    // clicks but does not promise a purchase; the test with too few coins uses it as well. A
    // failed ASSERT here leaves this helper, not the calling test.
    void BuyHint() {
        A().linkTopBarButtonAssistant->Click();
        A().linkButtonGetHints->Click();
        ASSERT_TRUE(Shown(A().linkRightBlocksUseHint));
        A().HandleClickUseHint();
    }
    // Counts grass and tents alike, leaving trees out. A tent passes through grass on its way, so
    // it is counted from its first toggle.
    int DecidedSquares() {
        int n = 0;
        for (int l = 0; l < 5; ++l) {
            for (int c = 0; c < 5; ++c) {
                n += !s.Match().HasTreeAt(l, c) && s.State(l, c) != BivoSquareState::UNKNOWN;
            }
        }
        return n;
    }
    // The row or column that is all decided and agrees with the answer; -1 when none.
    static bool LineMatchesAnswer(BivoCurrentMatch& m, bool isRow, int index) {
        // Trees are skipped. A square still unknown equals neither tent nor grass, so a line that
        // is only partly decided fails.
        for (int i = 0; i < 5; ++i) {
            const int l = isRow ? index : i;
            const int c = isRow ? i : index;
            if (m.HasTreeAt(l, c)) {
                continue;
            }
            const auto want =
                m.IsCellTentOnAnswer(l, c) ? BivoSquareState::TENT : BivoSquareState::GRASS;
            if (m.GetSquareState(l, c) != want) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(AssistantHintTest, AHintPaidForFillsItsLineSquareBySquareAndLinksItsTents) {
    // Eight coins pay for one hint at 5 and leave 3, too few for a second, which is what sets off
    // the preload of a video.
    s.game.coins = 8;
    OpenBoard();  // MEDIUM 5 x 5: a hint costs 5
    BuyHint();
    EXPECT_EQ(s.game.coins, 3);
    EXPECT_EQ(s.Fake().videoPreloads, 1) << "fewer coins left than a hint costs";
    EXPECT_FALSE(A().IsActiveAndVisible());

    // Squares are decided one after another, about 0.4 s apart (2 s over 5 squares).
    std::vector<float> decidedAt;
    int decided = 0;
    // A line has at most five squares at roughly half a second each, so 6 s cover the whole hint
    // with time to spare. The test does not know which line the hint will pick.
    const float end = s.Now() + 6.0f;
    while (s.Now() < end) {
        s.H().Step();
        // On each frame either the hint is running or its squares are there. A line of this board
        // has at most one tree, hence four or five squares to decide, so three is a modest lower
        // bound.
        EXPECT_TRUE(Screen().IsAnimatingHintRightNow() || DecidedSquares() >= 3)
            << "taps held off while the hint runs";
        const int now = DecidedSquares();
        if (now > decided) {
            decidedAt.push_back(s.Now());
            decided = now;
        }
    }
    ASSERT_GE(decidedAt.size(), 3u);
    for (std::size_t i = 1; i < decidedAt.size(); ++i) {
        // Just a lower bound, below the nominal 0.4 s: a tent is counted at its first toggle, and
        // the second toggle and the link lengthen the gap to the next square.
        EXPECT_GT(decidedAt[i] - decidedAt[i - 1], 0.3f);
    }

    int fullLines = 0;
    for (int i = 0; i < 5; ++i) {
        // Counts rows and columns together, since either may have been hinted.
        fullLines += LineMatchesAnswer(s.Match(), true, i) + LineMatchesAnswer(s.Match(), false, i);
    }
    EXPECT_GE(fullLines, 1);
    // The recorded number can only rise, so equality here means that no square fell back to
    // unknown.
    EXPECT_EQ(DecidedSquares(), decided);
    // Every tent the hint placed is linked to its tree of the answer.
    for (int l = 0; l < 5; ++l) {
        for (int c = 0; c < 5; ++c) {
            if (s.State(l, c) != BivoSquareState::TENT) {
                continue;
            }
            const SquarePos tree = s.Match().boardRaw->GetAnswerTreeLinkedToTent(l, c);
            // The direction is read from the tree towards the tent: tree (2,3) with its tent at
            // (2,2) gives LINK_LEFT.
            EXPECT_EQ(s.Match().GetTreeLink(tree.line, tree.col),
                      BivoUtil::GetLinkDirection(tree.line, tree.col, l, c));
        }
    }
}

TEST_F(AssistantHintTest, AHintOnRowTwoSetsEachSquareInTurnAndHoldsOffTaps) {
    OpenBoard();
    BivoCurrentMatch& m = s.Match();
    const int groupsBefore = m.GetCurrentUndoGroupIndex();
    Screen().ShowHintAnimationAndOpenSquares({BivoHintType::HINT_OPEN_HORIZ_BLOCK, 2});

    // Row 2 is "..#T.": grass, grass, tent, the tree, grass; 2 s / 5 squares = 0.4 s each.
    std::vector<float> decidedAt(5, -1.0f);
    bool tapRefused = false;
    while (Screen().IsAnimatingHintRightNow()) {
        s.H().Step();
        for (int c = 0; c < 5; ++c) {
            if (decidedAt[c] < 0.0f && !m.HasTreeAt(2, c) &&
                s.State(2, c) != BivoSquareState::UNKNOWN) {
                decidedAt[c] = s.Now();
            }
        }
        // Column 1 being decided puts this in the middle of the hint, with the tent still to come.
        // One accepted tap would turn (0,4) to grass, so unknown means refused; the flag makes the
        // attempt happen once.
        if (decidedAt[1] > 0.0f && !tapRefused) {
            s.TapSquare(0, 4);  // mid-hint: refused
            tapRefused = s.State(0, 4) == BivoSquareState::UNKNOWN;
            ASSERT_TRUE(tapRefused);
        }
        // Bounds the loop, so that a hint that never ends fails the test instead of hanging it.
        ASSERT_LT(s.Now(), 30.0f);
    }
    EXPECT_EQ(s.State(2, 0), BivoSquareState::GRASS);
    EXPECT_EQ(s.State(2, 1), BivoSquareState::GRASS);
    EXPECT_EQ(s.State(2, 2), BivoSquareState::TENT);
    EXPECT_EQ(s.State(2, 4), BivoSquareState::GRASS);
    EXPECT_EQ(m.GetTreeLink(2, 3), BivoLinkDirectionType::LINK_LEFT);
    // 0.4 s a square plus the two frames of its toggle: 12 frames, 0.5 s, at 24 frames a second
    // (compared with a margin, so that the float sum of the frame times cannot tip it over).
    EXPECT_NEAR(decidedAt[1] - decidedAt[0], 0.45f, 0.1f);
    EXPECT_NEAR(decidedAt[2] - decidedAt[1], 0.45f, 0.1f);
    // The tent's two toggles and its link take frames, then the tent and the tree 0.4 s each.
    EXPECT_GT(decidedAt[4] - decidedAt[2], 0.8f);
    EXPECT_LT(decidedAt[4] - decidedAt[2], 1.3f);
    // Grass once each, the tent twice (grass, then tent), and the link: six moves of their own.
    EXPECT_EQ(m.GetCurrentUndoGroupIndex() - groupsBefore, 6);

    // The loop above ended when the screen stopped reporting a hint, which includes the pause
    // after the last activity. The small margin is for float rounding.
    EXPECT_GE(s.Now(), Screen().GetLastHintAnimationActiveTime() + 0.6f - 1e-4f);
    s.TapSquare(0, 4);
    EXPECT_EQ(s.State(0, 4), BivoSquareState::GRASS) << "taps come back 0.6 s after";
}

// An undo, the menu or a restart while a hint runs stops the hint at once: the squares it set so
// far stay (an undo takes back its newest step, a restart empties the board), and nothing the
// hint had under way reaches the board afterwards.
TEST(AssistantHintStopTest, AnUndoTheMenuOrARestartDuringAHintStopsIt) {
    const auto decided = [](BivoCurrentMatch& m) {
        int n = 0;
        for (int l = 0; l < 5; ++l) {
            for (int c = 0; c < 5; ++c) {
                n += !m.HasTreeAt(l, c) && m.GetSquareState(l, c) != BivoSquareState::UNKNOWN;
            }
        }
        return n;
    };
    struct Case {
        const char* name;
        // The camera first brings the hinted line to the free area's middle; the first square
        // shows about 1.1 s in.
        double secondsIntoTheHint;
        std::vector<std::string> taps;
        bool emptiesTheBoard;
    };
    const std::string settings = "Canvas/PanelsContainer/PanelSettings";
    const std::string restart = "Canvas/PanelsContainer/PanelRestartMatch";
    const Case cases[] = {
        {"undo", 1.2, {"Canvas/TopBar/ButtonUndo"}, false},
        {"menu", 1.2, {"Canvas/TopBar/ButtonMenu"}, false},
        {"menu, restart, yes",
         1.2,
         {"Canvas/TopBar/ButtonMenu", settings + "/ButtonRestart", restart + "/ButtonYes"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssistantHarness s;
        s.OpenWithAssistant(MatchBoard(kBoard5));
        s.WaitForBoard();
        s.Screen().ShowHintAnimationAndOpenSquares({BivoHintType::HINT_OPEN_HORIZ_BLOCK, 2});
        s.H().StepSeconds(c.secondsIntoTheHint);
        ASSERT_GT(decided(s.Match()), 0) << "the hint has begun setting its row";
        for (const std::string& path : c.taps) {
            s.H().TapNode(s.H().Find(path));
        }
        const int decidedAfter = decided(s.Match());
        const std::size_t undoAfter = s.Match().undoSteps.size();
        s.H().StepSeconds(4.0);
        EXPECT_EQ(decided(s.Match()), decidedAfter) << "the hint sets nothing more";
        EXPECT_EQ(s.Match().undoSteps.size(), undoAfter);
        EXPECT_NE(std::find(s.game.sounds.begin(), s.game.sounds.end(), "button"),
                  s.game.sounds.end())
            << "the button was taken";
        if (c.emptiesTheBoard) {
            EXPECT_EQ(decidedAfter, 0) << "every square unknown";
            EXPECT_TRUE(s.Match().undoSteps.empty()) << "and no undo step";
        }
    }
}

TEST_F(AssistantHintTest, NotEnoughCoinsShowsTheToastAndChangesNothing) {
    // One coin short of the price, the nearest failing case.
    s.game.coins = 4;
    OpenBoard();
    BuyHint();
    ASSERT_EQ(s.Fake().toasts.size(), 1u);
    EXPECT_EQ(s.Fake().toasts[0], "Not enough coins: you have 4, and a hint costs 5.");
    EXPECT_EQ(s.game.coins, 4);
    // Long enough for several squares to change if a hint had started in spite of the refusal.
    s.H().StepSeconds(3.0);
    EXPECT_EQ(DecidedSquares(), 0);
    EXPECT_FALSE(Screen().IsAnimatingHintRightNow());
    EXPECT_TRUE(A().IsActiveAndVisible()) << "the shop stays open";
    EXPECT_TRUE(Shown(A().linkRightBlocksUseHint));

    // A second click 1 s after an accepted one is ignored; 2 s after, it counts again.
    s.H().StepSeconds(0.1);
    // The toasts go 1, 2, 2, 3. This click comes over 3 s after the first and is accepted; the
    // next, 1 s later, adds nothing; the last is 3 s after the accepted one and 2 s after the
    // ignored one, and counts again.
    A().HandleClickUseHint();
    s.H().StepSeconds(1.0);
    A().HandleClickUseHint();
    EXPECT_EQ(s.Fake().toasts.size(), 2u);
    s.H().StepSeconds(2.0);
    A().HandleClickUseHint();
    EXPECT_EQ(s.Fake().toasts.size(), 3u);
}

// The hint button looks faded while the coins owned do not pay for a hint, and whole again once
// they do; faded, it still answers a tap with what is missing.
TEST(AssistantHintLookTest, TheHintButtonFadesWhileTheCoinsDoNotPayForAHint) {
    struct Case {
        const char* name;
        BivoDifficultyType diff;
        int coins;
        bool affordable;
    };
    const Case cases[] = {
        {"EASY, no coin", BivoDifficultyType::EASY, 0, false},
        {"EASY, one coin", BivoDifficultyType::EASY, 1, true},
        {"MEDIUM, one coin short", BivoDifficultyType::MEDIUM, 4, false},
        {"MEDIUM, the price", BivoDifficultyType::MEDIUM, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssistantHarness s;
        s.game.coins = c.coins;
        s.OpenWithAssistant(MatchBoard(kBoard5, c.diff, 3));
        s.WaitForBoard();
        auto& a = s.Assistant();
        a.HandleClickLeftButtonNeedHints();
        ASSERT_NE(a.linkButtonUseHintGroup, nullptr);
        EXPECT_FLOAT_EQ(
            a.linkButtonUseHintGroup->GetAlpha(),
            c.affordable ? 1.0f : BivoMatchAssistantOverlayScript::USE_HINT_UNAFFORDABLE_ALPHA);
        if (!c.affordable) {
            a.HandleClickUseHint();
            EXPECT_EQ(s.Fake().toasts.size(), 1u) << "a faded button still says why";
            // Coins earned (a video watched) make it whole at the next refresh.
            s.game.coins = 5;
            a.RefreshAssistantPanel();
            EXPECT_FLOAT_EQ(a.linkButtonUseHintGroup->GetAlpha(), 1.0f);
        }
    }
}

TEST_F(AssistantHintTest, OnEasyAHintCostsOneCoinToHaveButSpendsNone) {
    struct Case {
        int coins;
        bool runs;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        // A fresh harness per case, so that coins, toasts and the time of the last click do not
        // carry over.
        AssistantHarness local;
        local.game.coins = c.coins;
        local.OpenWithAssistant(MatchBoard(kBoard5, BivoDifficultyType::EASY, 7));
        local.WaitForBoard();
        auto& a = local.Assistant();
        a.HandleClickLeftButtonNeedHints();
        a.HandleClickUseHint();
        // Read without a step: the hint counts as running as soon as the click returns. With one
        // coin it runs and that coin is still there afterwards.
        EXPECT_EQ(local.Screen().IsAnimatingHintRightNow(), c.runs) << c.coins;
        EXPECT_EQ(local.game.coins, c.coins);
        if (!c.runs) {
            ASSERT_EQ(local.Fake().toasts.size(), 1u);
            EXPECT_EQ(local.Fake().toasts[0], "Not enough coins: you have 0, and a hint costs 1.");
        }
    }
}

TEST_F(AssistantBarTest, TheBackKeyClosesTheOpenBarBeforeItOpensTheSettings) {
    OpenBoard();
    A().ShowBottomBarAssistant(true);
    s.H().Step();
    ASSERT_TRUE(A().IsActiveAndVisible());
    // The bar takes the first press for itself; with the bar gone, the second reaches the screen
    // and opens the panel.
    s.H().PressBack();
    EXPECT_FALSE(A().IsActiveAndVisible());
    EXPECT_FALSE(Screen().IsAnyPanelVisible()) << "one step per press";
    s.H().PressBack();
    EXPECT_TRUE(Screen().IsAnyPanelVisible());
}

TEST_F(AssistantBarTest, TheBarStandsOnTheBannerAndRisesForTheTutorialText) {
    OpenBoard();
    A().ShowBottomBarAssistant(true);
    s.H().Step();
    // With no banner loaded, the backdrop is its border alone.
    EXPECT_FLOAT_EQ(A().linkContainer->GetLocalPosition().y,
                    Screen().linkBottomBannerRT->GetRectTransform()->sizeDelta.y);
    Screen().linkBottomBannerRT->GetRectTransform()->sizeDelta.y = 150.0f;
    // The bar moves when this event is raised, within the call, so the new height can be checked
    // without a frame.
    s.Fake().bannerSizeChanged.Raise();
    EXPECT_FLOAT_EQ(A().linkContainer->GetLocalPosition().y, 150.0f);

    A().ShowAssistantTutorial(BivoTutorialStepSeqCodeType::EASY_01_WELCOME);
    s.H().Step();
    // The banner's 150 plus a rise of 140 for the tutorial text. Hiding the text takes off the 140
    // and brings back 150.
    EXPECT_FLOAT_EQ(A().linkContainer->GetLocalPosition().y, 290.0f);
    EXPECT_EQ(TextOf(A().linkTitleText), "Tutorial");
    EXPECT_TRUE(Shown(A().linkBlockTutorial));
    EXPECT_FALSE(Shown(A().linkButtonMinimize));
    A().HideAssistantTutorial();
    EXPECT_FLOAT_EQ(A().linkContainer->GetLocalPosition().y, 150.0f);
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

TEST(AssistantTutorialBoardTest, TheMinimizeButtonDoesNotCloseTheBarOnTheTutorialBoard) {
    AssistantHarness s;
    s.OpenWithAssistant(MatchBoard(kBoard5, BivoDifficultyType::EASY, 1));
    s.WaitForBoard();
    auto& a = s.Assistant();
    // Opened in the ordinary way, with no tutorial text showing, so what makes the click
    // ineffective is the board and not the text.
    a.ShowBottomBarAssistant(true);
    a.linkButtonMinimize->Click();
    EXPECT_TRUE(a.IsActiveAndVisible());
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

TEST(AssistantBadgeTest, TenIssuesOrMoreReadNine) {
    // One tree in the corner; ten tents far from it, each an issue of its own.
    const std::vector<std::string> rows = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".........", ".........", ".......#T",
    };
    AssistantHarness s;
    s.OpenWithAssistant(MatchBoard(rows, BivoDifficultyType::HARD, 4));
    s.WaitForBoard();
    // Rows 0 and 2 with columns 0, 2, 4, 6 and 8 give ten tents. They stand two apart both ways,
    // so none touch, and the only tree is at (8,8), beside none of them.
    for (int l = 0; l <= 2; l += 2) {
        for (int c = 0; c <= 8; c += 2) {
            // Two taps per square: the first makes it grass, the second a tent.
            s.TapSquare(l, c);
            s.TapSquare(l, c);
        }
    }
    s.H().StepSeconds(1.0);
    ASSERT_GE(s.Match().activeValidationIssues.size(), 10u);
    EXPECT_EQ(s.Assistant().linkTopBarButtonAssistantBadgeText->GetText()->text, "9");
}

TEST(AssistantVideoTest, WithNoVideoTheLoadingToastShowsAndTheRequestLapses) {
    AssistantHarness s;
    s.OpenWithAssistant(MatchBoard(kBoard5));
    s.WaitForBoard();
    auto& a = s.Assistant();
    a.ShowBottomBarAssistant(true);
    a.HandleClickLeftButtonNeedHints();
    a.HandleClickWatchVideo();
    ASSERT_EQ(s.Fake().toasts.size(), 1u);
    EXPECT_EQ(s.Fake().toasts[0], "Loading video...");
    EXPECT_EQ(s.Fake().videoPreloads, 1);
    // Positive while a request for a video is waiting, negative once there is none. The 10.5 s
    // below outlast the wait.
    EXPECT_GT(a.isPendingStartRewardedVideoTimeout, 0.0f);
    s.H().StepSeconds(10.5);
    EXPECT_LT(a.isPendingStartRewardedVideoTimeout, 0.0f);
    EXPECT_TRUE(a.IsActiveAndVisible()) << "the shop stays as it was";
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

TEST(AssistantHintCameraTest, OnALargeBoardTheCameraGoesToTheHintedRowBeforeItsSquaresChange) {
    std::vector<std::string> rows(12, std::string(12, '.'));
    rows[0] = "T#..........";
    rows[5] = "....T#......";
    rows[11] = "......#T....";
    AssistantHarness s;
    s.OpenWithAssistant(MatchBoard(rows, BivoDifficultyType::HARD, 9));
    s.WaitForBoard();
    BivoMatchScreenScript& screen = s.Screen();
    BivoMatchCameraScript& camera = *screen.cameraScript;
    // Puts the camera on the top row first, so that the hint in the bottom row calls for a long
    // move.
    camera.SetCameraPositionNow({0.0f, s.Match().ConvertSquareLineToWorldY(0)},
                                BivoZoomDragChangeSource::FROM_SYSTEM);
    s.H().Step();
    const float targetY = s.Match().ConvertSquareLineToWorldY(11);
    const float startDistance = std::fabs(camera.GetCamera()->GetPosition().y - targetY);
    // Guards the final check: without a real distance to travel, coming 0.5 closer would prove
    // little.
    ASSERT_GT(startDistance, 1.0f);

    screen.ShowHintAnimationAndOpenSquares({BivoHintType::HINT_OPEN_HORIZ_BLOCK, 11});
    float distanceAtFirstSquare = -1.0f;
    // Ends at the first frame on which (11,0), the row's leftmost square, is decided, or after 6
    // s. The distance stays at -1 if that never happens, which the ASSERT below reports.
    for (int frame = 0; frame < 24 * 6 && distanceAtFirstSquare < 0.0f; ++frame) {
        s.H().Step();
        if (s.State(11, 0) != BivoSquareState::UNKNOWN) {
            distanceAtFirstSquare = std::fabs(camera.GetCamera()->GetPosition().y - targetY);
        }
    }
    ASSERT_GE(distanceAtFirstSquare, 0.0f) << "the hint reached its squares";
    // The camera need not have arrived; it must have come at least 0.5 world units closer before
    // the first square changed.
    EXPECT_LT(distanceAtFirstSquare, startDistance - 0.5f);
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

TEST(AssistantHintEndTest, AHintThatCompletesTheBoardEndsTheMatchOnce) {
    AssistantHarness s;
    s.OpenWithAssistant(MatchBoard(kBoard5));
    s.WaitForBoard();
    // Everything but row 4 as in the answer (its two squares left of the tree stay open).
    BivoCurrentMatch& m = s.Match();
    for (int l = 0; l < 4; ++l) {
        for (int c = 0; c < 5; ++c) {
            if (m.HasTreeAt(l, c)) {
                continue;
            }
            const auto want =
                m.IsCellTentOnAnswer(l, c) ? BivoSquareState::TENT : BivoSquareState::GRASS;
            while (m.GetSquareState(l, c) != want) {
                m.HandleToggleSquare(l, c);
            }
        }
    }
    s.H().StepSeconds(1.0);
    ASSERT_FALSE(m.hasFinished);
    s.Screen().ShowHintAnimationAndOpenSquares({BivoHintType::HINT_OPEN_HORIZ_BLOCK, 4});
    s.H().StepSeconds(4.0);
    EXPECT_TRUE(m.hasFinished);
    EXPECT_EQ(s.Screen().GetMatchEndRunCount(), 1);
    EXPECT_EQ(m.GetSquareState(4, 0), BivoSquareState::TENT);
    EXPECT_EQ(m.GetTreeLink(4, 1), BivoLinkDirectionType::LINK_LEFT)
        << "the tent that completed the board is linked to its tree";
}

// The tutorial's bar stays through the win: while the stars show, it says the board is solved
// instead of still asking for the tent that solved it.
TEST(AssistantTutorialFaceTest, WhileTheWinsStarsShowTheTutorialBarSaysTheBoardIsSolved) {
    AssistantHarness s;
    s.OpenWithAssistant(MatchBoard(kBoard5, BivoDifficultyType::EASY, 1));
    s.WaitForBoard();
    auto& a = s.Assistant();
    a.ShowAssistantTutorial(BivoTutorialStepSeqCodeType::EASY_13_PLACE_LAST_TENT_FROM_LINE);
    s.H().StepSeconds(2.5);
    ASSERT_EQ(a.linkTutorialActionText->GetText()->text,
              "<b>Your turn:</b> Place the last tent to finish the board.");
    // Every square as in the answer but the last tent, which the player then places.
    BivoCurrentMatch& m = s.Match();
    SquarePos last{-1, -1};
    for (int l = 0; l < 5; ++l) {
        for (int c = 0; c < 5; ++c) {
            if (m.IsCellTentOnAnswer(l, c)) {
                last = {l, c};
            }
        }
    }
    for (int l = 0; l < 5; ++l) {
        for (int c = 0; c < 5; ++c) {
            const auto want =
                m.IsCellTentOnAnswer(l, c) ? BivoSquareState::TENT : BivoSquareState::GRASS;
            while (!m.HasTreeAt(l, c) && SquarePos{l, c} != last &&
                   m.GetSquareState(l, c) != want) {
                m.HandleToggleSquare(l, c);
            }
        }
    }
    s.H().StepSeconds(1.0);
    ASSERT_FALSE(m.hasFinished);
    for (int tap = 0; tap < 2; ++tap) {  // grass, then tent
        s.TapSquare(last.line, last.col);
        s.H().StepSeconds(0.35);
    }
    ASSERT_TRUE(m.hasFinished);
    s.H().StepSeconds(1.0);  // into the stars
    ASSERT_TRUE(s.Screen().IsShowingBigStar());
    EXPECT_TRUE(Shown(a.linkBlockTutorial));
    EXPECT_EQ(a.linkTutorialBodyText->GetText()->text,
              "Every tree has its tent and no two tents touch: the board is solved.");
    EXPECT_EQ(a.linkTutorialActionText->GetText()->text,
              "<b>Well done!</b> The other boards are yours to play now.");
}

TEST(AssistantTutorialFaceTest, TheFirstTextFadesInAfterAPauseAndANextOneFadesTheOldOutFirst) {
    AssistantHarness s;
    s.OpenWithAssistant(MatchBoard(kBoard5));
    s.WaitForBoard();
    auto& a = s.Assistant();
    a.ShowAssistantTutorial(BivoTutorialStepSeqCodeType::EASY_01_WELCOME);
    s.H().StepSeconds(0.3);
    EXPECT_FLOAT_EQ(a.linkContainerGroup->GetAlpha(), 0.0f) << "still waiting";
    // The text is set at once and only its group is transparent, so the pause is visible in the
    // alpha and not in the string.
    EXPECT_NE(a.linkTutorialBodyText->GetText()->text, "");
    s.H().StepSeconds(0.5);
    EXPECT_GT(a.linkContainerGroup->GetAlpha(), 0.0f);
    s.H().StepSeconds(1.5);
    EXPECT_FLOAT_EQ(a.linkContainerGroup->GetAlpha(), 1.0f);

    // A copy, because the same node later receives the next text.
    const std::string firstText = a.linkTutorialBodyText->GetText()->text;
    a.ShowAssistantTutorial(BivoTutorialStepSeqCodeType::EASY_02_RULE1_ONE_TENT_PER_TREE);
    // Half a second in, the fade-out is partly done and the old words are still there. They are
    // swapped by 1.5 s, and by 3 s the new text is fully visible.
    s.H().StepSeconds(0.5);
    EXPECT_LT(a.linkContainerGroup->GetAlpha(), 1.0f);
    EXPECT_GT(a.linkContainerGroup->GetAlpha(), 0.0f);
    EXPECT_EQ(a.linkTutorialBodyText->GetText()->text, firstText) << "the old text fades out";
    s.H().StepSeconds(1.0);
    EXPECT_NE(a.linkTutorialBodyText->GetText()->text, firstText);
    s.H().StepSeconds(1.5);
    EXPECT_FLOAT_EQ(a.linkContainerGroup->GetAlpha(), 1.0f);
}

}  // namespace
}  // namespace bivo::test

namespace bivo::test {
namespace {

TEST(AssistantToastTest, AToastWhileTheBarIsOpenStandsWhollyAboveItAndInFront) {
    AssistantHarness s;
    s.OpenWithAssistant(MatchBoard(kBoard5));
    s.WaitForBoard();
    Node& toast = s.H().Find("Canvas/Toast");
    // Puts the bar in the wanted state, shows a toast, waits for it to slide in and reads its
    // height. It then clears the toast and waits again, so that the next measurement starts from
    // nothing. The change event is raised by hand after each step on the fake.
    const auto toastHeight = [&](bool barOpen) {
        if (barOpen) {
            s.Assistant().ShowBottomBarAssistant(true);
        } else {
            s.Assistant().HideBottomBarAssistant();
        }
        s.Fake().ShowToast("Not enough coins");
        s.game.toastChanged.Raise();
        s.H().StepSeconds(1.0);
        const float y = toast.GetLocalPosition().y;
        s.Fake().ResetCurrentToast();
        s.game.toastChanged.Raise();
        s.H().StepSeconds(1.0);
        return y;
    };
    const float closed = toastHeight(false);
    EXPECT_FLOAT_EQ(closed, 80.0f + s.game.bannerHeightCanvasUnits);
    // The toast's lower edge (its anchor and pivot are at its bottom) clears the bar's top.
    Node& bar = s.H().Find("Canvas/BottomAssistantContainer");
    // The bar's position is its lower edge, so adding its height gives the top.
    const float barTop = bar.GetLocalPosition().y + bar.GetRectTransform()->sizeDelta.y;
    EXPECT_FLOAT_EQ(toastHeight(true), barTop + BivoToastScript::TOAST_GAP_ABOVE_BAR);
    // Among siblings the later one is drawn over the earlier, so the higher index puts the toast
    // in front.
    EXPECT_GT(toast.GetSiblingIndex(), bar.GetSiblingIndex()) << "drawn in front of the bar";
}

// The top bar's button does nothing on the tutorial board (the bar keeps the tutorial's words)
// nor once the board is finished; elsewhere it first closes the two-finger tip.
TEST(AssistantTopBarButtonTest, IgnoredOnTheTutorialBoardAndWhenFinishedAndClosesTheTip) {
    {
        AssistantHarness s;
        s.OpenWithAssistant(MatchBoard(kBoard5, BivoDifficultyType::EASY, 1));
        s.WaitForBoard();
        auto& a = s.Assistant();
        a.ShowAssistantTutorial(BivoTutorialStepSeqCodeType::EASY_01_WELCOME);
        const auto sounds = s.game.sounds.size();
        a.linkTopBarButtonAssistant->Click();
        EXPECT_TRUE(a.IsActiveAndVisible()) << "tutorial board";
        EXPECT_TRUE(a.isTutorialVisible);
        EXPECT_EQ(s.game.sounds.size(), sounds) << "no sound either";
    }
    {
        AssistantHarness s;
        s.OpenWithAssistant(MatchBoard(kBoard5));
        s.WaitForBoard();
        s.Match().FinishForDebug();
        s.Assistant().linkTopBarButtonAssistant->Click();
        EXPECT_FALSE(s.Assistant().IsActiveAndVisible()) << "finished board";
    }
    {
        std::vector<std::string> rows(12, std::string(12, '.'));
        rows[0] = "#T..........";
        AssistantHarness s;
        s.OpenWithAssistant(MatchBoard(rows, BivoDifficultyType::HARD, 4));
        s.WaitForBoard();
        Node& tip = s.H().Find("Canvas/SubpanelHelpTwoFingers");
        s.Screen().panelsScript->HandleClickTopBarShowHideDragControls();
        ASSERT_TRUE(tip.IsActiveSelf());
        s.Assistant().linkTopBarButtonAssistant->Click();
        EXPECT_FALSE(tip.IsActiveSelf());
        EXPECT_TRUE(s.Assistant().IsActiveAndVisible());
    }
}

}  // namespace
}  // namespace bivo::test
