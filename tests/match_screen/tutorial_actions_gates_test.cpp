// What the tutorial lets through while its hand is showing a move, the grid picture's blinking
// and the alternating examples, on the tutorial board with the actions given by the test.
#include <gtest/gtest.h>

#include <cmath>

#include "match_screen/assistant_overlay_script.h"
#include "tutorial/tutorial_hand_script.h"
#include "tutorial/tutorial_screen_action.h"
#include "tutorial_actions_test_support.h"

namespace bivo::test {
namespace {

using A = BivoTutorialScreenActionType;
using S = BivoSquareState;
using Code = BivoTutorialStepSeqCodeType;

class TutorialActionsGatesTest : public ::testing::Test {
protected:
    // The first easy board without its script: only the test starts hands and highlights.
    TutorialActionsGatesTest() : t(false) { t.m.WaitForBoard(); }
    BivoMatchScreenScript& Screen() { return t.Screen(); }
    TutorialScreen t;
};

TEST_F(TutorialActionsGatesTest, AHandClickHoldsTapsToItsSquareUntilItsTargetForFourSeconds) {
    Screen().Tutorial().StartTutorialAnimHandClick(2, 3, S::TENT);
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedClick(2, 4));
    t.m.TapSquare(2, 4);
    t.m.H().Step(2);
    EXPECT_EQ(t.m.State(2, 4), S::UNKNOWN);
    // Two taps make the tent; once it is there, more taps are refused.
    for (int i = 0; i < 3; ++i) {
        t.m.TapSquare(2, 3);
        t.m.H().StepSeconds(0.3);
    }
    EXPECT_EQ(t.m.State(2, 3), S::TENT);
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedClick(2, 3));
    // A click hand does not open squares by drag, nor fill headers.
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedDrag(2, 3));
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedOpenAllSquaresOfLine(2));
    // Past four seconds everything goes through again.
    t.m.H().StepSeconds(3.2);
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedClick(2, 4));
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedClick(2, 3));
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedOpenAllSquaresOfLine(2));
}

TEST_F(TutorialActionsGatesTest, TheKeysObeyTheHandAsTapsDo) {
    Screen().Tutorial().StartTutorialAnimHandClick(2, 3, S::TENT);
    // The keyboard's cursor on another square: Space, G and T are refused like a tap there.
    Screen().HandleSetSquareAtLineCol(2, 4, S::TENT);
    t.m.H().StepSeconds(0.3);
    EXPECT_EQ(t.m.State(2, 4), S::UNKNOWN);
    // On the hand's square a key may go straight to the tent, or to the grass on the way.
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedSet(2, 3, S::GRASS));
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedSet(2, 3, S::TENT));
    Screen().HandleSetSquareAtLineCol(2, 3, S::GRASS);
    t.m.H().StepSeconds(0.3);
    EXPECT_EQ(t.m.State(2, 3), S::GRASS);
    // A right-click from grass would go back to empty, past nothing the hand shows: refused.
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedSet(2, 3, S::UNKNOWN));
    Screen().HandleRightClickAtWorld(t.Match().ConvertSquareColToWorldX(3),
                                     t.Match().ConvertSquareLineToWorldY(2));
    t.m.H().StepSeconds(0.3);
    EXPECT_EQ(t.m.State(2, 3), S::GRASS);
    Screen().HandleSetSquareAtLineCol(2, 3, S::TENT);
    t.m.H().StepSeconds(0.3);
    EXPECT_EQ(t.m.State(2, 3), S::TENT);

    // A hand that wants grass: a tent would pass it, so T is refused and G goes through.
    Screen().Tutorial().StartTutorialAnimHandClick(1, 1, S::GRASS);
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedSet(1, 1, S::TENT));
    Screen().HandleSetSquareAtLineCol(1, 1, S::TENT);
    t.m.H().StepSeconds(0.3);
    EXPECT_EQ(t.m.State(1, 1), S::UNKNOWN);
    Screen().HandleSetSquareAtLineCol(1, 1, S::GRASS);
    t.m.H().StepSeconds(0.3);
    EXPECT_EQ(t.m.State(1, 1), S::GRASS);
}

TEST_F(TutorialActionsGatesTest, AHandDragLetsADragOpenOnlyTheSquaresItPassesOver) {
    Screen().Tutorial().StartTutorialAnimHandDrag(0, 0, 0, 4);
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedDrag(0, 2));
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedDrag(0, 4));
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedDrag(1, 2));
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedClick(0, 2)) << "a tap is not a drag";
    // A drag the wrong way over the same squares counts too.
    Screen().Tutorial().StartTutorialAnimHandDrag(2, 1, 0, 1);
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedDrag(1, 1));
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedDrag(3, 1));

    // A real drag down column 1 and on to column 2: the squares of column 1 open, (2, 2) not.
    const auto at = [&](int l, int c) {
        return Vec2{t.Match().ConvertSquareColToWorldX(c), t.Match().ConvertSquareLineToWorldY(l)};
    };
    t.m.H().DragWorld(at(0, 1), at(2, 1), 8);
    t.m.H().DragWorld(at(2, 1), at(2, 2), 4);
    t.m.H().Step(2);
    EXPECT_EQ(t.m.State(0, 1), S::GRASS);
    EXPECT_EQ(t.m.State(1, 1), S::GRASS);
    EXPECT_EQ(t.m.State(2, 1), S::GRASS);
    EXPECT_EQ(t.m.State(2, 2), S::UNKNOWN);

    t.m.H().StepSeconds(4.1);
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedDrag(4, 4));
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedClick(0, 2));
}

TEST_F(TutorialActionsGatesTest,
       AMultipleHighlightWidensTheHandToItsSquaresAndAHandNarrowsItAgain) {
    Screen().Tutorial().StartTutorialAnimHandClickOrDrag(1, 4, S::GRASS);
    Screen().Tutorial().StartTutorialAnimHighlightSquareMultiple({1, 2, 3}, {4, 4, 4});
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedClick(3, 4));
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedDrag(2, 4));
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedClick(3, 3));
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedDrag(3, 3));
    // The header fill of a line or column holding every highlighted square.
    struct Case {
        bool isCol;
        int index;
        bool allowed;
    };
    for (const Case& c : {Case{true, 4, true}, Case{true, 3, false}, Case{false, 1, false}}) {
        EXPECT_EQ(c.isCol
                      ? Screen().Tutorial().IsTutorialActionAllowedOpenAllSquaresOfCol(c.index)
                      : Screen().Tutorial().IsTutorialActionAllowedOpenAllSquaresOfLine(c.index),
                  c.allowed)
            << (c.isCol ? "col " : "row ") << c.index;
    }
    Screen().Tutorial().StartTutorialAnimHighlightSquareMultiple({2, 2}, {0, 3});
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedOpenAllSquaresOfLine(2));
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedOpenAllSquaresOfCol(3));
    // A new hand start forgets the list: no header fill, only its own square.
    Screen().Tutorial().StartTutorialAnimHandClickOrDrag(1, 4, S::GRASS);
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedOpenAllSquaresOfLine(2));
    EXPECT_FALSE(Screen().Tutorial().IsTutorialActionAllowedClick(2, 0));
    EXPECT_TRUE(Screen().Tutorial().IsTutorialActionAllowedClick(1, 4));
}

TEST(TutorialActionsOtherBoardTest, OutsideTheTutorialBoardEverythingIsAllowed) {
    TutorialScreen t(false, "1;2;4;4;3;8,10,12;0,1,1,1;1,1,0,1;4,11,13;;;");
    t.m.WaitForBoard();
    t.Screen().Tutorial().StartTutorialAnimHandClick(0, 0, S::TENT);
    EXPECT_TRUE(t.Screen().Tutorial().IsTutorialActionAllowedClick(3, 3));
    EXPECT_TRUE(t.Screen().Tutorial().IsTutorialActionAllowedDrag(3, 3));
    EXPECT_TRUE(t.Screen().Tutorial().IsTutorialActionAllowedOpenAllSquaresOfCol(2));
    EXPECT_TRUE(t.Screen().Tutorial().IsTutorialActionAllowedOpenAllSquaresOfLine(0));
}

TEST_F(TutorialActionsGatesTest, TheHandIsMadeOnceInFrontOfTheSquaresAndFollowsEachStart) {
    Screen().Tutorial().CarryOutTutorialAction(BivoTutorialScreenAction::BuildActionHandClick(
        Code::EASY_06_CLICK_CELLS_LINE_ZERO_TENTS, 4, 0, S::GRASS));
    BivoTutorialHandScript* hand = Screen().Tutorial().linkTutorialHandWorld;
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetNode().GetParent(), Screen().linkWorldContainerSquares);
    EXPECT_FLOAT_EQ(hand->GetNode().GetLocalPosition().z, -0.2f);
    EXPECT_EQ(hand->currentAnimPosStartLine, 4);
    Screen().Tutorial().CarryOutTutorialAction(BivoTutorialScreenAction::BuildActionHandDrag(
        Code::EASY_07_DRAG_COL_ZERO_TENTS, 0, 1, 2, 1));
    EXPECT_EQ(Screen().Tutorial().linkTutorialHandWorld, hand);
    EXPECT_EQ(hand->currentAnimType, BivoTutorialHandScript::HandAnimType::DRAG_WORLD);
    EXPECT_EQ(hand->currentAnimPosEndLine, 2);
    EXPECT_EQ(Screen().Tutorial().lastTutorialHandParamsActionType, A::HAND_DRAG);
    EXPECT_EQ(Screen().Tutorial().lastTutorialHandParamsTargetState, S::GRASS);
    int hands = 0;
    Node& squares = *Screen().linkWorldContainerSquares;
    for (std::size_t i = 0; i < squares.GetChildCount(); ++i) {
        hands += squares.GetChild(i).GetName() == "TutorialHandWorld" ? 1 : 0;
    }
    EXPECT_EQ(hands, 1);
}

TEST_F(TutorialActionsGatesTest, TheGridPictureBlinksRowThenColumnAndStartsOnlyOnce) {
    BivoMatchScreenScript& s = Screen();
    // The assistant's tutorial face gives way to the full-screen panel.
    s.Tutorial().CarryOutTutorialAction(BivoTutorialScreenAction::BuildActionShowPanel(
        false, Code::EASY_06_CLICK_CELLS_LINE_ZERO_TENTS));
    ASSERT_NE(s.assistantScript, nullptr);
    EXPECT_TRUE(s.assistantScript->isTutorialVisible);
    s.Tutorial().CarryOutTutorialAction(BivoTutorialScreenAction::BuildActionShowPanel(
        true, Code::EASY_03_RULE2_HEADER_NUMBER_OF_TENTS));
    EXPECT_FALSE(s.assistantScript->isTutorialVisible);
    EXPECT_TRUE(s.Tutorial().linkPanelTutorialFullscreen->IsActiveInHierarchy());
    EXPECT_TRUE(s.Tutorial().hasStartedTutorialGrid1Loop);
    EXPECT_EQ(s.Tutorial().linkTutorialFullscreenBodyText->GetText()->alignV, TextAlignV::Top);
    const float start = t.m.Now();
    const auto phase = [&] {
        const bool row =
            s.Tutorial().linkFullscreenPanelTutorialGrid1RowWithZeroTents->IsActiveSelf() &&
            s.Tutorial().linkFullscreenPanelTutorialGrid1RowWithZeroTentsArrow->IsActiveSelf();
        const bool col =
            s.Tutorial().linkFullscreenPanelTutorialGrid1ColWithTwoTents->IsActiveSelf() &&
            s.Tutorial()
                .linkFullscreenPanelTutorialGrid1ColWithTwoTentsHighlightImage->IsActiveSelf();
        return row ? (col ? "both" : "row") : (col ? "col" : "none");
    };
    const auto at = [&](float seconds) {
        t.m.H().StepSeconds(start + seconds - t.m.Now());
        return std::string(phase());
    };
    EXPECT_EQ(at(0.5f), "none");
    EXPECT_EQ(at(2.0f), "row");
    EXPECT_EQ(at(4.5f), "col");
    // The same panel again: the blinking goes on where it was.
    s.Tutorial().HandleClickTutorialClosePanel();
    s.Tutorial().ShowTutorialPanelFullscreen(Code::EASY_03_RULE2_HEADER_NUMBER_OF_TENTS);
    EXPECT_EQ(at(6.1f), "none");
    EXPECT_EQ(at(7.5f), "row");
    EXPECT_EQ(at(9.0f), "col");
}

TEST_F(TutorialActionsGatesTest, TheTentsRuleShowsItsRightAndWrongExampleInTurns) {
    BivoMatchScreenScript& s = Screen();
    s.Tutorial().ShowTutorialPanelFullscreen(Code::EASY_05_RULE4_TENTS_NOT_ADJ);
    EXPECT_TRUE(s.Tutorial().linkFullscreenPanelTutorialTentNearTent->IsActiveInHierarchy());
    // Looked at in the middle of each second, away from the frames where the pictures swap.
    const double first = std::floor(t.m.Now()) + 1.5;
    for (int i = 0; i < 9; ++i) {
        t.m.H().StepSeconds(first + i - t.m.Now());
        const bool correctTime = static_cast<long long>(std::floor(t.m.Now())) % 4 < 2;
        EXPECT_EQ(s.Tutorial().linkTutorialBlock4Correct->IsActiveSelf(), correctTime) << t.m.Now();
        EXPECT_NE(s.Tutorial().linkTutorialBlock4Correct->IsActiveSelf(),
                  s.Tutorial().linkTutorialBlock4Wrong->IsActiveSelf());
    }
}

}  // namespace
}  // namespace bivo::test
