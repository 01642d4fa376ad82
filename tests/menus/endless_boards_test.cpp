// Endless boards: with every listed board of a difficulty solved, the tile after the last one
// offers more boards; board 401 is made in the background while the page keeps drawing frames,
// kept, and played.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "menu_fixture.h"
#include "menus/board_toast_script.h"
#include "menus/endless_boards.h"
#include "menus/select_boards_script.h"
#include "model/board_raw.h"
#include "model/current_match.h"
#include "platform/ui/button.h"
#include "solver/board_maker.h"

namespace bivo {
namespace {

using testing::MenuRig;
using testing::MenuRigOptions;

std::string FinishedLines(int diffNum, int first, int last) {
    std::string text;
    for (int b = first; b <= last; ++b) {
        text += std::to_string(diffNum) + ";" + std::to_string(b) + ";" + std::to_string(60 + b) +
                ";;;\n";
    }
    return text;
}

struct EndlessRig {
    explicit EndlessRig(int lastSolved) : rig(Options(lastSolved)) {
        rig.Open("SceneMainMenu", 0.5);
        // The page that holds board 400 and what follows it.
        rig.Prefs().SetMiddleElementBoardNumber(400, BivoDifficultyType::EASY);
        rig.Tap("Canvas/DifficultyButtons/ButtonEasy");
        rig.H().Step(2);
        rig.H().StepSeconds(0.5);
    }
    static MenuRigOptions Options(int lastSolved) {
        MenuRigOptions options;
        options.easyBoards = 400;
        // EASY 1 is the tutorial board, which is never saved.
        options.finishedSave = FinishedLines(1, 2, lastSolved);
        return options;
    }
    BivoSelectBoardsScript& Page() {
        return *rig.H().GetWorld().FindBehaviour<BivoSelectBoardsScript>();
    }
    // The tile showing a board number, shown or not.
    Node* TileOf(int boardNum) {
        for (std::size_t i = 0;; ++i) {
            Node* tile =
                rig.H().TryFind("Canvas/BoardsContainer/BoardElem_" + std::to_string(i + 1));
            if (tile == nullptr) {
                return nullptr;
            }
            if (tile->IsActiveSelf() &&
                tile->FindChild("TextBoardNum")->GetText()->text == std::to_string(boardNum)) {
                return tile;
            }
        }
    }
    void GoToPageOf(int boardNum) {
        rig.Prefs().SetMiddleElementBoardNumber(boardNum, BivoDifficultyType::EASY);
        rig.Open("SceneSelBoards", 0.5);
    }
    MenuRig rig;
};

TEST(EndlessBoardsTest, NotOfferedWhileAListedBoardIsUnsolved) {
    EndlessRig e(399);
    EXPECT_NE(e.TileOf(399), nullptr);
    EXPECT_EQ(e.TileOf(401), nullptr);
    EXPECT_FALSE(BivoEndlessBoards::AreListedBoardsAllSolved(*e.rig.GM().saveManager,
                                                             BivoDifficultyType::EASY));
}

TEST(EndlessBoardsTest, AllFourHundredSolvedMoreBoardsMakesBoard401InTheBackgroundAndPlaysIt) {
    EndlessRig e(400);
    e.GoToPageOf(401);
    Node* more = e.TileOf(401);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->FindChild("TextBestTime")->GetText()->text, "More boards");
    EXPECT_TRUE(more->GetBehaviour<Button>()->IsInteractable());

    e.rig.H().TapNode(*more);
    // The tap only asks: the page goes on drawing frames with the tile marked as being made
    // until the board arrives from the background.
    EXPECT_EQ(more->FindChild("TextBestTime")->GetText()->text, "Making…");
    EXPECT_FALSE(more->GetBehaviour<Button>()->IsInteractable());
    // Frames go on until the board arrives: the background thread runs on the machine's own
    // time, which a loaded machine may stretch over many of the harness's frames.
    bool made = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!made && std::chrono::steady_clock::now() < giveUp) {
        e.rig.H().Step();
        made = e.rig.GM().saveManager->GetStaticBoardData(BivoDifficultyType::EASY, 401) != nullptr;
        if (!made) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(made);
    e.rig.H().Step();
    const auto board = e.rig.GM().saveManager->GetStaticBoardData(BivoDifficultyType::EASY, 401);
    // Board 401 is the same for every player: the board tool's for that number and seed.
    EXPECT_EQ(board->BuildTextLine(),
              BivoBoardMaker::MakeBoardLine(
                  {BivoDifficultyType::EASY, 401, -1, BivoEndlessBoards::ENDLESS_SEED}));
    std::ifstream kept(e.rig.data.Path() / "generated_boards.txt");
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), board->BuildTextLine() + "\n");

    // Its tile now opens it, and the next board is offered after it.
    Node* tile = e.TileOf(401);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->GetBehaviour<Button>()->IsInteractable());
    EXPECT_EQ(e.TileOf(402)->FindChild("TextBestTime")->GetText()->text, "More boards");
    e.rig.H().TapNode(*tile);
    e.rig.H().Step(2);
    EXPECT_EQ(e.rig.SceneName(), "SceneMatch");
    ASSERT_NE(e.rig.GM().currentMatch, nullptr);
    EXPECT_EQ(e.rig.GM().currentMatch->boardRaw->boardNum, 401);
}

}  // namespace
}  // namespace bivo
