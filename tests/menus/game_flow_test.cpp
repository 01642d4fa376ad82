// A newcomer's round through the real screens: the main menu, MEDIUM, board 3, the board won on
// the match screen, and back on the board page the star lands on tile 3.
#include <gtest/gtest.h>

#include "match_screen/assistant_overlay_script.h"
#include "menu_fixture.h"
#include "menus/board_toast_script.h"
#include "menus/select_boards_script.h"
#include "model/current_match.h"
#include "platform/sdk/ad_overlay.h"
#include "platform/ui/button.h"

namespace bivo {
namespace {

using testing::FindBoardSquare;
using testing::MenuRig;
using testing::MenuRigOptions;

// With the fixture lists, and with the board lists the game ships.
class GameFlowTest : public ::testing::TestWithParam<bool> {};

TEST_P(GameFlowTest, PickMediumOpenBoardThreeWinItAndTheStarLandsOnItsTile) {
    MenuRigOptions options;
    options.realMatchScreen = true;
    options.shippedBoards = GetParam();
    MenuRig rig(options);
    rig.Open("SceneMainMenu", 1.0);
    rig.Tap("Canvas/DifficultyButtons/ButtonMedium");
    rig.H().Step(2);
    ASSERT_EQ(rig.SceneName(), "SceneSelBoards");
    rig.H().StepSeconds(0.5);

    BivoSelectBoardsScript& page = *rig.H().GetWorld().FindBehaviour<BivoSelectBoardsScript>();
    ASSERT_NE(page.GetVisibleBoardElemByBoardNum(3), nullptr);
    rig.H().TapNode(page.GetVisibleBoardElemByBoardNum(3)->GetNode());
    rig.H().Step(2);
    ASSERT_EQ(rig.SceneName(), "SceneMatch");
    rig.H().StepSeconds(2.0);

    // Each tent of the answer: two taps (unknown, grass, tent).
    BivoCurrentMatch& match = *rig.GM().currentMatch;
    const std::vector<std::int32_t> answer = *match.boardRaw->tentsAnswerIndexes;
    for (std::int32_t index : answer) {
        const int line = index / match.boardRaw->cols;
        const int col = index % match.boardRaw->cols;
        Node* square = FindBoardSquare(rig, line, col);
        ASSERT_NE(square, nullptr) << line << "," << col;
        for (int tap = 0; tap < 2; ++tap) {
            rig.H().TapNode(*square);
            rig.H().StepSeconds(0.4);
        }
    }
    // The victory plays, then the board page returns on its own.
    bool back = false;
    for (int i = 0; i < 24 * 20 && !back; ++i) {
        rig.H().Step();
        back = rig.SceneName() == "SceneSelBoards";
    }
    ASSERT_TRUE(back) << "still on " << rig.SceneName();
    EXPECT_EQ(rig.GM().lastFinishedMatchBoardNum, 3);
    EXPECT_NE(rig.GM().saveManager->GetSaveFinishedData(BivoDifficultyType::MEDIUM, 3), nullptr);
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 8 + 2);

    rig.H().StepSeconds(0.25);
    Node& bigStar = rig.Find("Canvas/BigStarMatchEndAnim");
    EXPECT_TRUE(bigStar.IsActiveInHierarchy());
    rig.H().StepSeconds(2.0);
    EXPECT_FALSE(bigStar.IsActiveInHierarchy());
    BivoSelectBoardsScript& again = *rig.H().GetWorld().FindBehaviour<BivoSelectBoardsScript>();
    BivoBoardToastScript* tile = again.GetVisibleBoardElemByBoardNum(3);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->linkImageStar->IsActiveSelf());
    EXPECT_EQ(tile->linkImageStar->GetSprite()->color, Color::White());
    // The star stopped on that tile's star.
    const Vec2 target = tile->linkImageStar->GetRectTransform()->canvasRect.Center() -
                        rig.Find("Canvas").GetRectTransform()->canvasRect.Center();
    EXPECT_NEAR(bigStar.GetLocalPosition().x, target.x, 1.0f);
    EXPECT_NEAR(bigStar.GetLocalPosition().y, target.y, 1.0f);
}

// The hint shop's video, through the real match screen and the ad network stand-in: the video
// plays to its end, pays 7 coins, and the shop shows them when it opens again. The board's clock
// does not count while the video covers it.
TEST(GameFlowVideoTest, TheHintShopsVideoPaysItsCoinsIntoTheShop) {
    MenuRigOptions options;
    options.realMatchScreen = true;
    MenuRig rig(options);
    rig.Open("SceneMainMenu", 1.0);
    rig.Tap("Canvas/DifficultyButtons/ButtonMedium");
    rig.H().Step(2);
    rig.H().StepSeconds(0.5);
    BivoSelectBoardsScript& page = *rig.H().GetWorld().FindBehaviour<BivoSelectBoardsScript>();
    ASSERT_NE(page.GetVisibleBoardElemByBoardNum(2), nullptr);
    rig.H().TapNode(page.GetVisibleBoardElemByBoardNum(2)->GetNode());
    rig.H().Step(2);
    ASSERT_EQ(rig.SceneName(), "SceneMatch");
    rig.H().StepSeconds(2.0);

    auto& assistant = *rig.H().GetWorld().FindBehaviour<BivoMatchAssistantOverlayScript>();
    const auto coinsShown = [&] { return assistant.linkCoinsCountText->GetText()->text; };
    rig.H().TapNode(assistant.linkTopBarButtonAssistant->GetNode());
    rig.H().StepSeconds(0.5);
    rig.H().TapNode(assistant.linkButtonGetHints->GetNode());
    rig.H().StepSeconds(0.5);
    ASSERT_TRUE(assistant.linkPanelUseHint->IsActiveInHierarchy());
    EXPECT_EQ(coinsShown(), "8");
    rig.Tap("Canvas/BottomAssistantContainer/RightBlocksUseHint/PanelUseHint/ButtonWatchVideo");
    rig.H().StepSeconds(0.5);
    const std::string card = std::string(AdOverlay::ROOT_NAME) + "/AdRewardedVideo";
    ASSERT_TRUE(rig.IsShown(card)) << "the video was loaded since the menu";
    ASSERT_NE(rig.GM().currentMatch, nullptr);
    const float boardTime = rig.GM().currentMatch->totalMatchSeconds;
    rig.H().StepSeconds(5.2);
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 8 + 7);
    EXPECT_EQ(rig.GM().currentMatch->totalMatchSeconds, boardTime)
        << "the board's clock stands still while the video plays";
    rig.Tap(card + "/ButtonClose");
    EXPECT_FALSE(rig.IsShown(card));
    rig.H().StepSeconds(1.0);
    EXPECT_GT(rig.GM().currentMatch->totalMatchSeconds, boardTime + 0.5f) << "and runs on after";
    rig.H().StepSeconds(0.5);
    rig.H().TapNode(assistant.linkTopBarButtonAssistant->GetNode());
    rig.H().StepSeconds(0.5);
    if (!assistant.linkPanelUseHint->IsActiveInHierarchy()) {
        rig.H().TapNode(assistant.linkButtonGetHints->GetNode());
        rig.H().StepSeconds(0.5);
    }
    ASSERT_TRUE(assistant.linkPanelUseHint->IsActiveInHierarchy());
    EXPECT_EQ(coinsShown(), "15");
    // Leave as a player does: the rig ends the game manager before the screens.
    rig.Open("SceneSelBoards", 0.1);
}

// Leaving a board and coming back keeps its undo and redo for as long as the game runs.
TEST(GameFlowUndoTest, LeavingABoardAndComingBackKeepsItsUndoAndRedo) {
    MenuRigOptions options;
    options.realMatchScreen = true;
    MenuRig rig(options);
    rig.Open("SceneMainMenu", 1.0);
    rig.Tap("Canvas/DifficultyButtons/ButtonMedium");
    rig.H().Step(2);
    rig.H().StepSeconds(0.5);
    const auto openBoardTwo = [&rig] {
        BivoSelectBoardsScript& page = *rig.H().GetWorld().FindBehaviour<BivoSelectBoardsScript>();
        ASSERT_NE(page.GetVisibleBoardElemByBoardNum(2), nullptr);
        rig.H().TapNode(page.GetVisibleBoardElemByBoardNum(2)->GetNode());
        rig.H().Step(2);
        ASSERT_EQ(rig.SceneName(), "SceneMatch");
        rig.H().StepSeconds(2.0);
    };
    openBoardTwo();
    const BivoCurrentMatch& first = *rig.GM().currentMatch;
    int line = 0;
    int col = 0;
    while (first.HasTreeAt(line, col)) {
        ++col;
    }
    Node* square = FindBoardSquare(rig, line, col);
    ASSERT_NE(square, nullptr);
    for (int tap = 0; tap < 2; ++tap) {  // grass, then tent
        rig.H().TapNode(*square);
        rig.H().StepSeconds(0.4);
    }
    rig.H().StepSeconds(5.0);  // long enough for the board to be saved
    rig.Tap("Canvas/TopBar/ButtonUndo");
    rig.H().StepSeconds(0.4);
    ASSERT_EQ(first.GetSquareState(line, col), BivoSquareState::GRASS);

    rig.Tap("Canvas/TopBar/ButtonMenu");
    rig.H().StepSeconds(0.4);
    rig.Tap("Canvas/PanelsContainer/PanelSettings/ButtonExit");
    rig.H().Step(2);
    ASSERT_EQ(rig.SceneName(), "SceneSelBoards");
    rig.H().StepSeconds(0.5);
    openBoardTwo();
    BivoCurrentMatch& back = *rig.GM().currentMatch;
    EXPECT_EQ(back.GetSquareState(line, col), BivoSquareState::GRASS);
    EXPECT_TRUE(back.HasRedoSteps()) << "the tent can be put back";
    EXPECT_TRUE(rig.Find("Canvas/TopBar/ButtonUndo").GetBehaviour<Button>()->IsInteractable());
    rig.Tap("Canvas/TopBar/ButtonUndo");
    rig.H().StepSeconds(0.4);
    EXPECT_EQ(back.GetSquareState(line, col), BivoSquareState::UNKNOWN) << "and the grass undone";
}

INSTANTIATE_TEST_SUITE_P(BoardLists, GameFlowTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Shipped" : "Fixture"; });

}  // namespace
}  // namespace bivo
