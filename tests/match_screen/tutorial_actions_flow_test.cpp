// The tutorial board on the match screen: its panels, the hand and what it lets through, and a
// newcomer who follows the hand to the solved board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/inner_square_script.h"
#include "platform/ui/button.h"
#include "tutorial/tutorial_hand_script.h"
#include "tutorial_actions_test_support.h"

namespace bivo::test {
namespace {

using A = BivoTutorialScreenActionType;
using S = BivoSquareState;

// Closes the four panels of the rules, each half a second after it opened.
void CloseTheRulePanels(TutorialScreen& t) {
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(t.StepUntil([&] { return t.IsPanelOpen(); })) << "panel " << i;
        t.m.H().StepSeconds(0.5);
        t.TapClose();
    }
}

TEST(TutorialActionsFlowTest, TheFirstPanelOpensAfterItsWaitAndStopsTheClockUntilClosed) {
    TutorialScreen t;
    t.m.H().StepSeconds(1.0);
    EXPECT_FALSE(t.IsPanelOpen()) << "the board is shown alone first";
    const float opened = t.m.Now();
    ASSERT_TRUE(t.StepUntil([&] { return t.IsPanelOpen(); }, 3.0));
    EXPECT_GT(t.m.Now() - opened, 0.2f);
    EXPECT_EQ(t.Title(), "Welcome to Bivo Tents!");
    EXPECT_NE(t.Text(t.Screen().Tutorial().linkTutorialFullscreenBodyText).find("Campers"),
              std::string::npos);
    // The welcome words come with a picture of their own, the words under it.
    EXPECT_TRUE(t.Shown(t.Screen().Tutorial().linkFullscreenPanelTutorialWelcome));
    EXPECT_FALSE(t.Shown(t.Screen().Tutorial().linkFullscreenPanelTutorialGrid1));
    EXPECT_FALSE(t.Shown(t.Screen().Tutorial().linkFullscreenPanelTutorialTentAdjToTree));
    EXPECT_FALSE(t.Shown(t.Screen().Tutorial().linkFullscreenPanelTutorialTentNearTent));
    EXPECT_EQ(t.Screen().Tutorial().linkTutorialFullscreenBodyText->GetText()->alignV,
              TextAlignV::Top);

    // The clock stands still while the panel is open, and the tutorial waits for it.
    const float seconds = t.Match().totalMatchSeconds;
    t.m.H().StepSeconds(3.0);
    EXPECT_EQ(t.Match().totalMatchSeconds, seconds);
    EXPECT_TRUE(t.IsPanelOpen());
    EXPECT_EQ(t.Tutorial().currentStepIndex, 1);

    t.TapClose();
    EXPECT_FALSE(t.IsPanelOpen());
    EXPECT_TRUE(t.Tutorial().hasClosedTutorialFullscreenPanel || t.Tutorial().currentStepIndex > 1);
    EXPECT_EQ(t.m.game.sounds.back(), "button");
    t.m.H().StepSeconds(0.5);
    EXPECT_GT(t.Match().totalMatchSeconds, seconds) << "the clock runs again";

    // The next rule comes with its picture; the back key closes it as the button does.
    ASSERT_TRUE(t.StepUntil([&] { return t.IsPanelOpen(); }, 3.0));
    EXPECT_EQ(t.Title(), "Rule 1: one tent per tree");
    EXPECT_TRUE(t.Shown(t.Screen().Tutorial().linkFullscreenPanelTutorialTentAdjToTree));
    EXPECT_FALSE(t.Shown(t.Screen().Tutorial().linkFullscreenPanelTutorialWelcome));
    EXPECT_FALSE(t.Shown(t.Screen().Tutorial().linkFullscreenPanelTutorialGrid1));
    EXPECT_EQ(t.Screen().Tutorial().linkTutorialFullscreenBodyText->GetText()->alignV,
              TextAlignV::Top);
    t.m.H().PressBack();
    EXPECT_FALSE(t.IsPanelOpen());
    EXPECT_FALSE(t.Shown(t.Screen().linkPanelSettings)) << "the back key only closed the panel";
    ASSERT_TRUE(t.StepUntil([&] { return t.IsPanelOpen(); }, 3.0));
    EXPECT_EQ(t.Title(), "Rule 2: count the tents");
    EXPECT_TRUE(t.Shown(t.Screen().Tutorial().linkFullscreenPanelTutorialGrid1));
    EXPECT_FALSE(t.Shown(t.Screen().Tutorial().linkFullscreenPanelTutorialTentAdjToTree));
}

// The Rule 2 picture is a solved board that keeps the other rules too: every tree has a tent of
// its own beside it (a one-to-one pairing), no two tents touch, and each count is its line's
// tents; its row without tents and its column with two are the ones it lights up.
TEST(TutorialActionsFlowTest, TheRuleTwoPictureKeepsEveryRule) {
    TutorialScreen t;
    const Node& grid = *t.Screen().Tutorial().linkFullscreenPanelTutorialGrid1;
    constexpr int N = 4;
    std::vector<std::pair<int, int>> trees, tents;
    for (int l = 0; l < N; ++l) {
        for (int c = 0; c < N; ++c) {
            const std::string at = "_L" + std::to_string(l) + "_C" + std::to_string(c);
            if (grid.FindChild("Grid/Tree" + at) != nullptr) {
                trees.emplace_back(l, c);
            }
            if (grid.FindChild("Grid/Tent" + at) != nullptr) {
                tents.emplace_back(l, c);
            }
        }
    }
    ASSERT_EQ(trees.size(), tents.size());
    ASSERT_FALSE(trees.empty());
    for (std::size_t i = 0; i < tents.size(); ++i) {
        for (std::size_t j = i + 1; j < tents.size(); ++j) {
            EXPECT_FALSE(std::abs(tents[i].first - tents[j].first) <= 1 &&
                         std::abs(tents[i].second - tents[j].second) <= 1)
                << "tents touch";
        }
    }
    // A pairing of trees and tents, each pair side by side.
    std::vector<std::size_t> order(tents.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    bool paired = false;
    do {
        bool ok = true;
        for (std::size_t i = 0; i < trees.size() && ok; ++i) {
            const auto [tl, tc] = trees[i];
            const auto [nl, nc] = tents[order[i]];
            ok = std::abs(tl - nl) + std::abs(tc - nc) == 1;
        }
        paired = paired || ok;
    } while (!paired && std::next_permutation(order.begin(), order.end()));
    EXPECT_TRUE(paired) << "every tree has its own tent beside it";
    for (int i = 0; i < N; ++i) {
        const auto inRow =
            std::count_if(tents.begin(), tents.end(), [&](const auto& p) { return p.first == i; });
        const auto inCol =
            std::count_if(tents.begin(), tents.end(), [&](const auto& p) { return p.second == i; });
        EXPECT_EQ(grid.FindChild("RowCount_" + std::to_string(i))->GetText()->text,
                  std::to_string(inRow));
        EXPECT_EQ(grid.FindChild("ColCount_" + std::to_string(i))->GetText()->text,
                  std::to_string(inCol));
    }
    EXPECT_EQ(grid.FindChild("RowCount_3")->GetText()->text, "0");
    EXPECT_EQ(grid.FindChild("ColCount_0")->GetText()->text, "2");
}

// Undo and the assistant's hints do nothing on the tutorial board: their buttons say so.
TEST(TutorialActionsFlowTest, TheUndoAndHintButtonsLookDisabledOnTheTutorialBoard) {
    TutorialScreen t;
    t.m.H().StepSeconds(1.0);
    const Button& undo = *t.Screen().linkTopBarButtonUndo;
    const Button& hint = *t.Screen().assistantScript->linkTopBarButtonAssistant;
    EXPECT_FALSE(undo.IsInteractable());
    EXPECT_FALSE(hint.IsInteractable());
    // Still so once the board holds a move that could be undone elsewhere.
    t.Match().HandleToggleSquare(0, 4);
    t.Screen().RequestUndoButtonRefresh();
    t.m.H().StepSeconds(0.5);
    ASSERT_FALSE(t.Match().undoSteps.empty());
    EXPECT_FALSE(undo.IsInteractable());
    EXPECT_FALSE(hint.IsInteractable());

    MatchScreenHarness other;
    other.Open(
        MatchBoard({"T#...", ".....", "..#T.", ".....", "#T..."}, BivoDifficultyType::EASY, 4));
    other.WaitForBoard();
    EXPECT_TRUE(other.Screen().assistantScript->linkTopBarButtonAssistant->IsInteractable());
}

TEST(TutorialActionsFlowTest, WhileTheHandShowsASquareOnlyThatSquareTakesATap) {
    TutorialScreen t;
    CloseTheRulePanels(t);
    // Row 4 has no tents: the hand taps (4, 0) to grass, and the tutorial's words are shown.
    ASSERT_TRUE(t.StepUntil(
        [&] { return t.Screen().Tutorial().lastTutorialHandParamsActionType == A::HAND_CLICK; }));
    ASSERT_NE(t.Screen().assistantScript, nullptr);
    EXPECT_TRUE(t.Screen().assistantScript->isTutorialVisible);
    EXPECT_EQ(t.Screen().assistantScript->lastActiveTutorialStep,
              BivoTutorialStepSeqCodeType::EASY_06_CLICK_CELLS_LINE_ZERO_TENTS);
    EXPECT_EQ(t.Screen().Tutorial().lastTutorialHandParamsFromLine, 4);
    EXPECT_EQ(t.Screen().Tutorial().lastTutorialHandParamsFromCol, 0);
    ASSERT_NE(t.Screen().Tutorial().linkTutorialHandWorld, nullptr);
    t.m.H().Step(3);
    EXPECT_TRUE(t.Screen().Tutorial().linkTutorialHandWorld->IsHandVisible());

    const std::size_t sounds = t.m.game.sounds.size();
    t.m.TapSquare(4, 1);
    t.m.H().Step(2);
    t.m.TapSquare(0, 1);
    t.m.H().Step(2);
    EXPECT_EQ(t.m.State(4, 1), S::UNKNOWN);
    EXPECT_EQ(t.m.State(0, 1), S::UNKNOWN);
    EXPECT_EQ(t.m.game.sounds.size(), sounds) << "a refused tap makes no sound";

    t.m.TapSquare(4, 0);
    t.m.H().Step(2);
    EXPECT_EQ(t.m.State(4, 0), S::GRASS);
    EXPECT_EQ(t.m.game.sounds.back(), "square:GRASS");
    // Once the square shows what the hand asked for, a second tap would undo it: refused.
    t.m.TapSquare(4, 0);
    t.m.H().Step(2);
    EXPECT_EQ(t.m.State(4, 0), S::GRASS);

    // The hand moves on to (4, 1).
    ASSERT_TRUE(
        t.StepUntil([&] { return t.Screen().Tutorial().lastTutorialHandParamsFromCol == 1; }));
    t.m.TapSquare(4, 1);
    t.m.H().Step(2);
    EXPECT_EQ(t.m.State(4, 1), S::GRASS);

    // Four seconds after the hand last started, the board is free again.
    t.m.H().StepSeconds(0.2);
    t.Screen().Tutorial().lastTutorialHandTime = t.m.Now() - 4.1f;  // as if the hand had paused
    EXPECT_TRUE(t.Screen().Tutorial().IsTutorialActionAllowedClick(0, 1));
}

TEST(TutorialActionsFlowTest, WhileTheHandDragsDownAColumnOnlyThatColumnsHeaderFillsIt) {
    TutorialScreen t;
    CloseTheRulePanels(t);
    // Row 4 to grass, square by square as the hand shows.
    for (int c = 0; c < 5; ++c) {
        ASSERT_TRUE(
            t.StepUntil([&] { return t.Screen().Tutorial().lastTutorialHandParamsFromCol == c; }));
        t.m.TapSquare(4, c);
        t.m.H().Step(2);
        ASSERT_EQ(t.m.State(4, c), S::GRASS) << c;
    }
    // Column 1 holds no tents: the hand drags down it, with its squares highlighted.
    ASSERT_TRUE(t.StepUntil([&] {
        return t.Screen().Tutorial().lastTutorialHandParamsActionType == A::HAND_DRAG &&
               t.Screen().Tutorial().lastTutorialHandParamsMultipleCols.has_value();
    }));
    const auto header = [&](int col) {
        return Vec2{t.Match().ConvertSquareColToWorldX(col),
                    t.Match().ConvertSquareLineToWorldY(-1)};
    };
    // Column 3 holds no tents either, but the hand is not there.
    t.m.H().TapWorld(header(3));
    t.m.H().StepSeconds(0.5);
    EXPECT_EQ(t.m.State(0, 3), S::UNKNOWN);
    EXPECT_EQ(t.m.State(1, 3), S::UNKNOWN);
    t.m.H().TapWorld(header(1));
    t.m.H().StepSeconds(0.5);
    EXPECT_EQ(t.m.State(0, 1), S::GRASS);
    EXPECT_EQ(t.m.State(1, 1), S::GRASS);
    EXPECT_EQ(t.m.State(2, 1), S::GRASS);
}

// A newcomer who does what the hand shows: closes each panel after half a second, taps the
// square the hand taps until it shows what the hand asks, drags where the hand drags.
// Also: no timed code of the tutorial changes the board; every change, the tutorial's forced grass
// included, is made while the screen drains its inbox.
TEST(TutorialActionsFlowTest, FollowingTheHandThroughTheShippedTutorialSolvesTheBoard) {
    TutorialScreen t;
    BivoMatchScreenScript& screen = t.Screen();
    t.Match().CountChangesOutsideScopes(true);
    bool forcedGrassSeen = false;
    int panels = 0, taps = 0, drags = 0;
    const float start = t.m.Now();
    while (!t.Match().hasFinished && t.m.Now() < start + 240.0f) {
        if (t.IsPanelOpen()) {
            ++panels;
            t.m.H().StepSeconds(0.5);
            t.TapClose();
            continue;
        }
        const int fl = screen.Tutorial().lastTutorialHandParamsFromLine;
        const int fc = screen.Tutorial().lastTutorialHandParamsFromCol;
        const int tl = screen.Tutorial().lastTutorialHandParamsToLine;
        const int tc = screen.Tutorial().lastTutorialHandParamsToCol;
        const bool handOn = t.m.Now() < screen.Tutorial().lastTutorialHandTime + 1.0f;
        if (handOn && screen.Tutorial().lastTutorialHandParamsActionType == A::HAND_DRAG &&
            t.m.State(std::min(fl, tl), std::min(fc, tc)) == S::UNKNOWN) {
            const auto at = [&](int l, int c) {
                return Vec2{t.Match().ConvertSquareColToWorldX(c),
                            t.Match().ConvertSquareLineToWorldY(l)};
            };
            if (!forcedGrassSeen) {
                // A tent in the column the hand drags down (which needs none), written past
                // the screen: the tutorial forces it back to grass at its next look.
                const int line = (fl + tl) / 2;
                t.Match().CountChangesOutsideScopes(false);
                t.Match().ApplyMove(BivoMove::SetSquare(line, fc, S::TENT));
                t.Match().CountChangesOutsideScopes(true);
                ASSERT_TRUE(t.StepUntil([&] { return t.m.State(line, fc) == S::GRASS; }));
                forcedGrassSeen = true;
                continue;
            }
            t.m.H().DragWorld(at(fl, fc), at(tl, tc), 12);
            t.m.H().Step(3);
            ++drags;
            continue;
        }
        if (handOn && screen.Tutorial().lastTutorialHandParamsActionType != A::HAND_DRAG &&
            fl >= 0 && t.m.State(fl, fc) != screen.Tutorial().lastTutorialHandParamsTargetState) {
            t.m.H().StepSeconds(0.3);
            t.m.TapSquare(fl, fc);
            t.m.H().Step(3);
            ++taps;
            continue;
        }
        t.m.H().Step();
    }
    ASSERT_TRUE(t.Match().hasFinished) << "stuck at step " << t.Tutorial().currentStepIndex;
    EXPECT_TRUE(t.Tutorial().IsTutorialOver() || t.Tutorial().currentStepIndex == 12);
    EXPECT_EQ(panels, 4);
    EXPECT_EQ(drags, 1);
    // 5 grass in row 4, 6 far from trees, 1 around the tent, 5 tents of two taps each.
    EXPECT_EQ(taps, 5 + 6 + 1 + 5 * 2);
    for (int l = 0; l < 5; ++l) {
        for (int c = 0; c < 5; ++c) {
            if (!t.Match().HasTreeAt(l, c)) {
                EXPECT_EQ(t.m.State(l, c) == S::TENT, t.Match().IsCellTentOnAnswer(l, c))
                    << l << "," << c;
            }
        }
    }
    EXPECT_EQ(t.m.game.finishedSaves.size(), 1u);
    EXPECT_TRUE(forcedGrassSeen);
    EXPECT_EQ(t.Match().GetChangesOutsideScopes(), 0);
}

}  // namespace
}  // namespace bivo::test
