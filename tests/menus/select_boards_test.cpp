/*
 * Runs the board selection page inside a simulated game and checks its tile layout, its paging,
 * what the tiles show, and what follows a won board. Saves, language and window size go into
 * MenuRigOptions before the rig is built. A test then opens the main menu, sets the difficulty and
 * other state on the game manager or the prefs, and opens the page. That state carries from scene
 * to scene, so it has to be in place before SceneSelBoards opens. Small helpers read the result
 * back from the scene's nodes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "menu_fixture.h"
#include "menus/board_toast_script.h"
#include "menus/select_boards_layout.h"
#include "menus/select_boards_script.h"
#include "model/board_raw.h"
#include "model/current_match.h"
#include "platform/core/log_capture.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "services/ads_manager.h"

namespace bivo {
namespace {

using testing::MenuBoardLine;
using testing::MenuBoardList;
using testing::MenuRig;
using testing::MenuRigOptions;

// Node paths as the scene builds them. The tests pass them to IsShown, Tap and Find, and extend
// RATE_PANEL with a child name to reach its title and buttons, so renaming a node means changing
// its path here.
constexpr const char* BIG_STAR = "Canvas/BigStarMatchEndAnim";
constexpr const char* RATE_PANEL = "Canvas/ContainerPanels/PanelRateTheGame";
constexpr const char* NEXT = "Canvas/BottomBar/ButtonNextPage";
constexpr const char* PREV = "Canvas/BottomBar/ButtonPrevPage";

// One character for each square of the 5 x 5 board, hence 25.
std::string Squares() {
    return std::string(25, '0');
}

// An in-progress save line of the 5 x 5 fixture board.
std::string Ongoing(int diffNum, int boardNum, int seconds) {
    // Ongoing(2, 2, 42) gives "2;2;42;", then 25 zeros, then ";00000;;;" and a newline. The
    // closing newline lets callers join several lines with + to make a whole save.
    return std::to_string(diffNum) + ";" + std::to_string(boardNum) + ";" +
           std::to_string(seconds) + ";" + Squares() + ";00000;;;\n";
}

// A finished line has no squares: Finished(2, 3, 75) gives "2;3;75;;;" and a newline, for
// difficulty 2, board 3, solved in 75 seconds.
std::string Finished(int diffNum, int boardNum, int seconds) {
    return std::to_string(diffNum) + ";" + std::to_string(boardNum) + ";" +
           std::to_string(seconds) + ";;;\n";
}

// Call this only while the board page is open, as the found pointer is dereferenced unchecked. Ask
// again after opening a scene instead of keeping the reference.
BivoSelectBoardsScript& Screen(MenuRig& rig) {
    return *rig.H().GetWorld().FindBehaviour<BivoSelectBoardsScript>();
}

// Through the main menu, as a player goes.
void OpenBoards(MenuRig& rig, BivoDifficultyType diff) {
    // The menu comes first because a page opened without it sends the player back there. The
    // difficulty is set between the two scenes, so that it is in place when the page opens.
    rig.Open("SceneMainMenu", 0.1);
    rig.GM().selectedDiff = diff;
    rig.Open("SceneSelBoards", 0.2);
}

// Reads the numbers from the labels in child order, so a comparison with Range checks both which
// boards are shown and their order.
std::vector<int> ShownBoards(MenuRig& rig) {
    std::vector<int> shown;
    Node& container = rig.Find("Canvas/BoardsContainer");
    for (std::size_t i = 0; i < container.GetChildCount(); ++i) {
        Node& tile = container.GetChild(i);
        // Tiles beyond the end of the list are hidden rather than removed, and tiles replaced
        // after a resize may still be among the children while marked destroyed. Neither belongs
        // to the visible page.
        if (tile.IsActiveSelf() && !tile.IsDestroyed()) {
            shown.push_back(std::stoi(tile.FindChild("TextBoardNum")->GetText()->text));
        }
    }
    return shown;
}

// Both ends are included, and the result is empty when last is below first.
std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) {
        v.push_back(i);
    }
    return v;
}

Node& TileOf(MenuRig& rig, int boardNum) {
    BivoBoardToastScript* tile = Screen(rig).GetVisibleBoardElemByBoardNum(boardNum);
    // Throwing makes GoogleTest fail the one test with a readable message, where dereferencing
    // null could end the whole run.
    if (tile == nullptr) {
        throw std::runtime_error("no tile for board " + std::to_string(boardNum));
    }
    return tile->GetNode();
}

// The row count gives the columns: 20 tiles in 5 rows is 4 columns, 30 in 5 is 6. At 540 x 1500
// the count stays at 28 because an eighth row of 4 would make 32, above the limit of 30.
TEST(SelectBoardsTest, TilesFillThePageBetweenFiveAndThirty) {
    struct Case {
        int width;
        int height;
        int tiles;
        int rows;
    };
    // Whole rows only: 4 columns in portrait; in landscape no more columns than let the 30 tiles
    // fill the page's height (6 x 5, not 13 columns in two rows under an empty page).
    const Case cases[] = {{540, 960, 20, 5},
                          {540, 1200, 28, 7},
                          {540, 1500, 28, 7},
                          {960, 540, 30, 5},
                          {1280, 720, 30, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        MenuRigOptions options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        MenuRig rig(options);
        rig.Open("SceneMainMenu", 0.1);
        rig.Open("SceneSelBoards");
        EXPECT_EQ(Screen(rig).countOfInstantiatedBoards, c.tiles);  // made in its first frame
        rig.H().Step();
        Node& container = rig.Find("Canvas/BoardsContainer");
        // An ASSERT, since the lines below index children up to c.tiles - 1 and must not run on a
        // shorter list.
        ASSERT_EQ(container.GetChildCount(), static_cast<std::size_t>(c.tiles));
        EXPECT_EQ(container.GetChild(0).GetName(), "BoardElem_1");
        EXPECT_EQ(container.GetChild(c.tiles - 1).GetName(),
                  "BoardElem_" + std::to_string(c.tiles));
        // Every tile lies inside the container, in whole rows.
        const Rect box = container.GetRectTransform()->canvasRect;
        const Rect last = container.GetChild(c.tiles - 1).GetRectTransform()->canvasRect;
        EXPECT_GT(last.y, box.y);
        // Rows are counted as distinct y positions. Rounding to whole units keeps tiny float
        // differences within one row from counting as further rows.
        std::set<int> rows;
        for (std::size_t i = 0; i < container.GetChildCount(); ++i) {
            rows.insert(static_cast<int>(
                std::lround(container.GetChild(i).GetRectTransform()->canvasRect.y)));
        }
        EXPECT_EQ(static_cast<int>(rows.size()), c.rows);
        EXPECT_EQ(ShownBoards(rig), Range(1, c.tiles));
    }
}

// The stored middle number, not the first board, is what survives a resize. Board 45 is the middle
// of 31 to 60 with 30 tiles, and with 20 tiles the page starts at 45 - 10 + 1 = 36.
TEST(SelectBoardsTest, AResizedWindowMakesThePageAgainAroundTheSameMiddle) {
    MenuRigOptions options;
    options.screenWidth = 1280;
    options.screenHeight = 720;
    MenuRig rig(options);
    OpenBoards(rig, BivoDifficultyType::MEDIUM);
    ASSERT_EQ(Screen(rig).countOfInstantiatedBoards, 30);
    rig.Tap(NEXT);
    rig.H().Step();
    ASSERT_EQ(ShownBoards(rig), Range(31, 60));  // the middle is board 45

    // Turned to a phone's portrait: four columns of whole rows, all on the screen.
    rig.H().GetBackend().SetScreenSize(540, 960);
    rig.H().Step(2);
    EXPECT_EQ(Screen(rig).countOfInstantiatedBoards, 20);
    EXPECT_EQ(ShownBoards(rig), Range(36, 55));
    // The rectangles are read after the resize, as those of the old landscape layout would no
    // longer apply.
    const Rect canvas = rig.Find("Canvas").GetRectTransform()->canvasRect;
    const Rect box = rig.Find("Canvas/BoardsContainer").GetRectTransform()->canvasRect;
    Node& container = rig.Find("Canvas/BoardsContainer");
    for (std::size_t i = 0; i < container.GetChildCount(); ++i) {
        const Node& tile = container.GetChild(i);
        // A tile of the old page may still be listed here, and its rectangle says nothing about
        // the new layout.
        if (tile.IsDestroyed()) {
            continue;
        }
        const Rect r = tile.GetRectTransform()->canvasRect;
        EXPECT_GE(r.x, canvas.x) << tile.GetName();
        EXPECT_LE(r.x + r.width, canvas.x + canvas.width) << tile.GetName();
        EXPECT_GT(r.y, box.y) << tile.GetName();
    }
    // Board 40 is on the new page of 36 to 55. Opening it shows that the rebuilt tiles are tied to
    // the boards they display.
    rig.H().TapNode(TileOf(rig, 40));
    rig.H().Step();
    EXPECT_EQ(rig.SceneName(), "SceneMatch");
    EXPECT_EQ(rig.GM().selectedBoardNum, 40);
}

TEST(SelectBoardsTest, FirstVisitStartsAtBoardOne) {
    MenuRig rig;
    OpenBoards(rig, BivoDifficultyType::MEDIUM);
    EXPECT_EQ(rig.Text("Canvas/TopBar/TextDifficultyName"), "Medium");
    // With a middle of 1 the page would start at 1 - 10 + 1 = -8, so the start is held at board 1.
    EXPECT_EQ(ShownBoards(rig), Range(1, 20));
    EXPECT_FALSE(rig.IsShown(PREV));
    EXPECT_TRUE(rig.IsShown(NEXT));
    EXPECT_EQ(rig.analytics.Count("SCREEN_SELECT_BOARD_MEDIUM"), 1);
    EXPECT_FALSE(rig.GM().adsManager->ShouldBannerBeVisibleNow());
}

// The page stores the number of its middle board, and with n tiles it starts at middle - n/2 + 1.
// For 40 and 20 tiles that is 40 - 10 + 1 = 31. Turning a page moves the middle by n, so 40
// becomes 60 and then 40 again.
TEST(SelectBoardsTest, PagesByTheStoredMiddleNumber) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    rig.Prefs().SetMiddleElementBoardNumber(40, BivoDifficultyType::MEDIUM);
    rig.GM().selectedDiff = BivoDifficultyType::MEDIUM;
    rig.Open("SceneSelBoards", 0.2);
    EXPECT_EQ(ShownBoards(rig), Range(31, 50));

    rig.Tap(NEXT);
    EXPECT_EQ(rig.Prefs().GetMiddleElementBoardNumber(BivoDifficultyType::MEDIUM), 60);
    EXPECT_EQ(ShownBoards(rig), Range(51, 70));
    rig.H().StepSeconds(0.4);
    rig.Tap(PREV);
    EXPECT_EQ(rig.Prefs().GetMiddleElementBoardNumber(BivoDifficultyType::MEDIUM), 40);
    EXPECT_EQ(ShownBoards(rig), Range(31, 50));
    // One click for each of the two page turns.
    EXPECT_EQ(rig.Clicks(), 2);
    // Other difficulties keep their own page.
    EXPECT_EQ(rig.Prefs().GetMiddleElementBoardNumber(BivoDifficultyType::EASY), 1);
}

TEST(SelectBoardsTest, PageDownAndPageUpTurnThePagesAsTheArrowsDo) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    rig.Prefs().SetMiddleElementBoardNumber(40, BivoDifficultyType::MEDIUM);
    rig.GM().selectedDiff = BivoDifficultyType::MEDIUM;
    rig.Open("SceneSelBoards", 0.2);
    rig.H().PressKey(Key::PageDown);
    EXPECT_EQ(ShownBoards(rig), Range(51, 70));
    rig.H().StepSeconds(0.4);
    rig.H().PressKey(Key::PageUp);
    rig.H().StepSeconds(0.4);
    rig.H().PressKey(Key::PageUp);
    // Three turns from 40: the middle goes to 60, back to 40 and on to 20, and 20 - 10 + 1 = 11 is
    // the first board.
    EXPECT_EQ(ShownBoards(rig), Range(11, 30));
    // Turning by key counts as a click just as tapping an arrow does, unlike the back key, which
    // leaves no click.
    EXPECT_EQ(rig.Clicks(), 3);
    EXPECT_EQ(rig.H().GetEngine().GetActiveSceneName(), "SceneSelBoards");
}

TEST(SelectBoardsTest, LastPageHidesTheTilesBeyondTheList) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    rig.Prefs().SetMiddleElementBoardNumber(85, BivoDifficultyType::MEDIUM);
    rig.GM().selectedDiff = BivoDifficultyType::MEDIUM;
    rig.Open("SceneSelBoards", 0.2);
    EXPECT_EQ(ShownBoards(rig), Range(76, 95));
    // The page ends at 95 and the list at 100, so there is still something to turn to.
    EXPECT_TRUE(rig.IsShown(NEXT));

    rig.Tap(NEXT);  // min(85 + 20, 100)
    EXPECT_EQ(rig.Prefs().GetMiddleElementBoardNumber(BivoDifficultyType::MEDIUM), 100);
    // A middle of 100 starts the page at 91. Its 20 places would reach 110, so the last ten tiles
    // are hidden, while the count of instantiated tiles stays at 20.
    EXPECT_EQ(ShownBoards(rig), Range(91, 100));
    EXPECT_EQ(Screen(rig).countOfInstantiatedBoards, 20);
    EXPECT_FALSE(rig.IsShown(NEXT));
    EXPECT_TRUE(rig.IsShown(PREV));

    // The arrow is hidden by now and cannot be tapped, so the handler is called directly to check
    // that it holds the limit itself.
    Screen(rig).HandleClickedNextPage();  // nothing after the end
    EXPECT_EQ(rig.Prefs().GetMiddleElementBoardNumber(BivoDifficultyType::MEDIUM), 100);
}

TEST(SelectBoardsTest, PreviousPageNeverGoesBeforeBoardOne) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    rig.Prefs().SetMiddleElementBoardNumber(14, BivoDifficultyType::MEDIUM);
    rig.GM().selectedDiff = BivoDifficultyType::MEDIUM;
    rig.Open("SceneSelBoards", 0.2);
    EXPECT_EQ(ShownBoards(rig), Range(5, 24));
    // 14 is above n/2 = 10, so the turn is allowed. 14 - 20 = -6 is below the list, and the middle
    // is stored as 1.
    rig.Tap(PREV);
    EXPECT_EQ(rig.Prefs().GetMiddleElementBoardNumber(BivoDifficultyType::MEDIUM), 1);
    EXPECT_EQ(ShownBoards(rig), Range(1, 20));
    EXPECT_FALSE(rig.IsShown(PREV));
    Screen(rig).HandleClickedPrevPage();  // middle 1 is not above n/2: nothing
    EXPECT_EQ(rig.Prefs().GetMiddleElementBoardNumber(BivoDifficultyType::MEDIUM), 1);
}

// What one tile shows at the moment it is read. The flags tell whether the child nodes are active;
// bestText is copied even when its label is hidden, so it means something only when bestTime is
// true.
struct TileLook {
    bool star;
    bool unsolved;
    bool plate;
    bool bestTime;
    std::string bestText;
};

TileLook LookOf(MenuRig& rig, int boardNum) {
    Node& tile = TileOf(rig, boardNum);
    const auto shown = [&](const char* child) { return tile.FindChild(child)->IsActiveSelf(); };
    // The values fill TileLook by position. Four of them are bools in a row, so a changed order
    // would still compile and quietly mix up the checks.
    return {shown("ImageStar"), shown("SelBoardsInProgress"), shown("ImageWood"),
            shown("TextBestTime"), tile.FindChild("TextBestTime")->GetText()->text};
}

TEST(SelectBoardsTest, TilesShowProgressStarsAndBestTimes) {
    MenuRigOptions options;
    // Difficulty 2 is MEDIUM and 1 is EASY. Board 4 appears in both saves on purpose, to show
    // which state wins, and the EASY line gives the tutorial board a game in progress.
    options.ongoingSave = Ongoing(2, 2, 42) + Ongoing(2, 4, 30) + Ongoing(1, 1, 50);
    options.finishedSave = Finished(2, 3, 75) + Finished(2, 4, 3725) + Finished(2, 6, 4000);
    options.deviceLanguage = "pt";
    MenuRig rig(options);
    OpenBoards(rig, BivoDifficultyType::MEDIUM);

    // An empty best means that the label must be hidden, and its text is then not compared, since
    // a hidden label may hold anything.
    const auto expect = [&](int board, bool star, bool unsolved, bool plate, const char* best) {
        SCOPED_TRACE(board);
        const TileLook look = LookOf(rig, board);
        EXPECT_EQ(look.star, star);
        EXPECT_EQ(look.unsolved, unsolved);
        EXPECT_EQ(look.plate, plate);
        EXPECT_EQ(look.bestTime, *best != '\0');
        if (*best != '\0') {
            EXPECT_EQ(look.bestText, best);
        }
        EXPECT_EQ(TileOf(rig, board).FindChild("TextBoardNum")->GetText()->text,
                  std::to_string(board));
    };
    expect(1, false, false, false, "");        // never played: the number only
    expect(2, false, true, true, "");          // in progress
    expect(3, true, false, true, "01:15");     // solved
    // The 3725 seconds on record stay hidden while a new game is in progress, though the star
    // remains.
    expect(4, true, true, true, "");           // solved, and played again
    // 4000 seconds is one hour (3600), 6 minutes (360) and 40 seconds. The hours part appears only
    // when needed: 75 seconds shows as "01:15".
    expect(6, true, false, true, "01:06:40");  // an hour and more
    EXPECT_EQ(TileOf(rig, 2).FindChild("SelBoardsInProgress")->GetText()->text, "Em andamento");

    // The tutorial board shows its word on the plate and nothing else.
    OpenBoards(rig, BivoDifficultyType::EASY);
    // The word is put in the best-time label, which is why it is passed as best. EASY board 1 has
    // an in-progress save here, and still its tile must not show the in-progress mark.
    expect(1, false, false, true, "TUTORIAL");
}

// One bad line in the board list must cost only its own board. The list holds boards 1 and 2, the
// bad line for 3, then 4 to 40, which makes two pages of 20.
TEST(SelectBoardsTest, ARefusedBoardShowsAsUnavailableAndTheOthersPlay) {
    MenuRigOptions options;
    options.deviceLanguage = "es";
    MenuRig rig(options);
    // Board 3's line lists two line counts for a board of five lines.
    std::string list = MenuBoardList(2, 2) + "2;3;5;5;5;3,2,5,10,16;2,1;2,0,2,0,1;4,7,0,15,17;;;\n";
    for (int n = 4; n <= 40; ++n) {
        list += MenuBoardLine(2, n) + "\n";
    }
    // Set before a scene is opened, so that the game finds this list when it loads its boards.
    rig.resources.Set("boards_medium", list);
    OpenBoards(rig, BivoDifficultyType::MEDIUM);

    EXPECT_EQ(ShownBoards(rig).front(), 1);
    EXPECT_EQ(ShownBoards(rig)[2], 3);  // the refused board keeps its place
    // Taken by position and not by board number, because the same node is checked again after the
    // page turn, when it stands for another board.
    Node& tile = rig.Find("Canvas/BoardsContainer").GetChild(2);
    EXPECT_EQ(tile.FindChild("TextBoardNum")->GetText()->text, "3");
    EXPECT_EQ(tile.FindChild("TextBestTime")->GetText()->text, "No disponible");
    EXPECT_FALSE(tile.GetBehaviour<Button>()->IsInteractable());
    rig.H().TapNode(tile);
    rig.H().Step();
    EXPECT_EQ(rig.SceneName(), "SceneSelBoards");
    EXPECT_EQ(rig.GM().currentMatch, nullptr);

    // On the next page the same tile shows a playable board again and opens it.
    rig.Tap(NEXT);
    rig.H().Step();
    // The second page starts at 21, so the third tile now stands for board 23. The number, the
    // button state and the opacity must all be renewed, or the tile would keep the look of the
    // refused board.
    EXPECT_NE(tile.FindChild("TextBoardNum")->GetText()->text, "3");
    EXPECT_TRUE(tile.GetBehaviour<Button>()->IsInteractable());
    EXPECT_EQ(tile.GetOpacity(), 1.0f);
    rig.H().TapNode(tile);
    rig.H().Step();
    EXPECT_EQ(rig.SceneName(), "SceneMatch");
}

// A board that is already solved can be opened again. Both the selected number and the board
// inside the match are checked, since they are separate values that have to agree.
TEST(SelectBoardsTest, TileTapOpensTheBoard) {
    MenuRigOptions options;
    options.finishedSave = Finished(2, 3, 75);
    MenuRig rig(options);
    OpenBoards(rig, BivoDifficultyType::MEDIUM);
    rig.H().TapNode(TileOf(rig, 3));
    rig.H().Step();
    EXPECT_EQ(rig.SceneName(), "SceneMatch");
    EXPECT_EQ(rig.GM().selectedBoardNum, 3);
    ASSERT_NE(rig.GM().currentMatch, nullptr);
    EXPECT_EQ(rig.GM().currentMatch->boardRaw->boardNum, 3);
    EXPECT_EQ(rig.Clicks(), 1);
}

TEST(SelectBoardsTest, ReturnButtonAndBackKeyLeaveToTheMainMenu) {
    MenuRig rig;
    OpenBoards(rig, BivoDifficultyType::HARD);
    rig.Tap("Canvas/TopBar/ButtonReturn");
    rig.H().Step();
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
    EXPECT_EQ(rig.Clicks(), 1);

    OpenBoards(rig, BivoDifficultyType::HARD);
    rig.H().PressBack();
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
}

// Opening the page directly is redirected to the menu, and the count of 1 checks that the menu is
// shown once and not opened repeatedly.
TEST(SelectBoardsTest, OpenedWithoutTheMainMenuGoesThereFirst) {
    MenuRig rig;
    rig.Open("SceneSelBoards");
    rig.H().Step();
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
    rig.H().StepSeconds(0.3);
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
    EXPECT_EQ(rig.GM().timesShownMainMenu, 1);
    // From there the board page opens normally.
    rig.Tap("Canvas/DifficultyButtons/ButtonEasy");
    rig.H().Step(2);
    rig.H().StepSeconds(0.2);
    EXPECT_EQ(rig.SceneName(), "SceneSelBoards");
    EXPECT_EQ(Screen(rig).countOfInstantiatedBoards, 20);
}

// A board just won: what the match screen leaves in the game manager.
void WinBoard(MenuRig& rig, BivoDifficultyType diff, int boardNum, int seconds) {
    // The save gives the tile its star, and the counter below feeds the rate prompt rule; they are
    // separate records and both are needed. On repeated calls the wins add up, but the last and
    // pending fields are overwritten, so the star flies to the last board alone.
    rig.GM().saveManager->SaveFinishedMatch(
        std::optional<BivoDynamicBoardFinishedDataRaw>(std::in_place, diff, boardNum, seconds));
    rig.Prefs().IncrementNumberOfMatchesFinished(diff);
    rig.GM().lastFinishedMatchBoardDiff = diff;
    rig.GM().lastFinishedMatchBoardNum = boardNum;
    rig.GM().isPendingAnimateStarToBoardNum = boardNum;
    rig.GM().selectedDiff = diff;
}

// The times add up from the opening: at 0.15 s the star is visible, at 0.95 s it is in flight, at
// 2.15 s it has landed, and 0.3 s later the follow-up has had its chance.
TEST(SelectBoardsStarTest, StarFliesOntoTheWonTileAndThePageRestsMeanwhile) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    WinBoard(rig, BivoDifficultyType::MEDIUM, 3, 80);
    rig.Open("SceneSelBoards", 0.15);
    ASSERT_TRUE(rig.IsShown(BIG_STAR));
    // -1 means that no star is waiting. It is reset as soon as the flight begins, so that opening
    // the page again does not repeat it.
    EXPECT_EQ(rig.GM().isPendingAnimateStarToBoardNum, -1);
    Node& tileStar = *TileOf(rig, 3).FindChild("ImageStar");
    // The tile's own star is active but fully transparent, or two stars would be seen during the
    // flight.
    EXPECT_EQ(tileStar.GetSprite()->color.a, 0.0f);

    Node& star = rig.Find(BIG_STAR);
    const Vec3 startPos = star.GetLocalPosition();
    rig.H().StepSeconds(0.8);
    const Vec3 midPos = star.GetLocalPosition();
    EXPECT_LT(star.GetLocalScale().x, 1.0f);
    EXPECT_GT(star.GetLocalScale().x, 0.2f);

    // Nothing else answers while it flies.
    rig.H().PressBack();
    rig.Tap(NEXT);
    rig.H().TapNode(TileOf(rig, 5));
    rig.Tap("Canvas/TopBar/ButtonReturn");
    rig.H().Step();
    EXPECT_EQ(rig.SceneName(), "SceneSelBoards");
    EXPECT_EQ(rig.Prefs().GetMiddleElementBoardNumber(BivoDifficultyType::MEDIUM), 1);
    EXPECT_EQ(rig.Clicks(), 0);

    rig.H().StepSeconds(1.2);
    EXPECT_FALSE(rig.IsShown(BIG_STAR));
    // The size is put back after the flight shrinks it, ready for another use of the same node.
    EXPECT_EQ(star.GetLocalScale().x, 1.0f);
    EXPECT_EQ(tileStar.GetSprite()->color, Color::White());
    // It ended on the tile's star, in a straight line through the middle position.
    const Rect target = tileStar.GetRectTransform()->canvasRect;
    const Rect canvas = rig.Find("Canvas").GetRectTransform()->canvasRect;
    const Vec3 endPos = star.GetLocalPosition();
    // The star's local position is measured from the centre of the canvas, so the centre is taken
    // off the target's canvas coordinates before comparing.
    EXPECT_NEAR(endPos.x, target.Center().x - canvas.Center().x, 1.0f);
    EXPECT_NEAR(endPos.y, target.Center().y - canvas.Center().y, 1.0f);
    // The cross product of start-to-middle and start-to-end is zero when both point along the same
    // line, so a curved path would show up here.
    const float cross = (midPos.x - startPos.x) * (endPos.y - startPos.y) -
                        (midPos.y - startPos.y) * (endPos.x - startPos.x);
    EXPECT_NEAR(cross, 0.0f, 1.0f);

    // No rate prompt after a first win: the interstitial point is offered instead.
    rig.H().StepSeconds(0.3);
    EXPECT_FALSE(rig.IsShown(RATE_PANEL));
    EXPECT_EQ(rig.Prefs().GetNumTimesAskedForRate(), 0);
    // And the page answers again.
    rig.H().PressBack();
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
}

TEST(SelectBoardsStarTest, WonBoardOnAnotherPageBecomesTheMiddle) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    WinBoard(rig, BivoDifficultyType::MEDIUM, 57, 80);
    rig.Open("SceneSelBoards", 0.15);
    EXPECT_EQ(rig.Prefs().GetMiddleElementBoardNumber(BivoDifficultyType::MEDIUM), 57);
    // Board 57 is not on the first page, so it becomes the middle: 57 - 10 + 1 = 48 is the first
    // board and 67 the last.
    EXPECT_EQ(ShownBoards(rig), Range(48, 67));
    EXPECT_TRUE(rig.IsShown(BIG_STAR));
    rig.H().StepSeconds(2.0);
    EXPECT_FALSE(rig.IsShown(BIG_STAR));
    EXPECT_TRUE(LookOf(rig, 57).star);
}

// A board tile built without some of its pieces.
NodeTemplate TileWithout(std::vector<std::string> missing, BivoGameManager& gameManager,
                         BivoSoundManager& soundManager) {
    // The list is captured by value because the returned template outlives this call. The managers
    // are captured by reference and must outlive the template. Without the written return type the
    // lambda would return a Node by value instead of the tile itself.
    return [missing, &gameManager, &soundManager](Node& parent) -> Node& {
        Node& tile = CreateButton(parent, "BoardElem", "", {230.0f, 230.0f}).GetNode();
        const auto wanted = [&](const char* name) {
            return std::find(missing.begin(), missing.end(), name) == missing.end();
        };
        for (const char* label : {"TextBoardNum", "SelBoardsInProgress", "TextBestTime"}) {
            if (wanted(label)) {
                CreateLabel(tile, label, "", {200.0f, 60.0f}, 40.0f, Color::White());
            }
        }
        for (const char* image : {"ImageStar", "ImageWood"}) {
            if (wanted(image)) {
                CreateImage(tile, image, "", {90.0f, 90.0f});
            }
        }
        // The script is added last, when the wanted pieces already hang under the tile.
        tile.AddBehaviour<BivoBoardToastScript>(gameManager, soundManager);
        return tile;
    };
}

// Counts lines, not occurrences: a line that holds the text twice counts once.
int LinesWith(const LogCapture& log, const std::string& part) {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(), [&](auto& l) {
        return l.find(part) != std::string::npos;
    }));
}

TEST(SelectBoardsTest, ATileMissingAPieceIsReportedOnceAndThePageStillPlays) {
    const std::vector<std::vector<std::string>> cases = {
        {"ImageStar", "ImageWood", "TextBestTime", "SelBoardsInProgress"},
        {"TextBoardNum"},
    };
    for (const std::vector<std::string>& missing : cases) {
        SCOPED_TRACE(missing.front());
        MenuRigOptions options;
        options.ongoingSave = Ongoing(2, 2, 42);
        options.finishedSave = Finished(2, 3, 75);
        MenuRig rig(options);
        rig.StartGame();  // registers the game's scenes: this one replaces the board page
        // The template is replaced right after the scene is built. That is early enough, because
        // the page makes its tiles in its first frame.
        rig.H().RegisterScene("SceneSelBoards", [&](Scene& scene) {
            BuildSceneSelBoards(scene, rig.GM(), rig.Sound());
            scene.FindRoot("ScreenSelBoards")
                ->GetBehaviour<BivoSelectBoardsScript>()
                ->boardTileTemplate = TileWithout(missing, rig.GM(), rig.Sound());
        });
        // Capturing starts before the page opens, since the missing pieces are reported while its
        // tiles are made.
        LogCapture log;
        rig.Open("SceneMainMenu", 0.1);
        rig.GM().selectedDiff = BivoDifficultyType::MEDIUM;
        rig.GM().lastFinishedMatchBoardDiff = BivoDifficultyType::MEDIUM;
        rig.GM().lastFinishedMatchBoardNum = 3;
        rig.GM().isPendingAnimateStarToBoardNum = 3;
        rig.Open("SceneSelBoards", 2.5);
        ASSERT_EQ(Screen(rig).countOfInstantiatedBoards, 20);
        for (const std::string& piece : missing) {
            // Twenty tiles lack the same piece, yet one line is expected and not twenty.
            EXPECT_EQ(LinesWith(log, "Board tile: the layout lacks " + piece), 1) << piece;
        }
        // The star flew (or, without a star to land on, did not) and the page rests no more.
        EXPECT_FALSE(rig.IsShown(BIG_STAR));
        EXPECT_EQ(rig.GM().isPendingAnimateStarToBoardNum, -1);
        rig.Tap(NEXT);
        rig.H().Step();
        // The page is asked for its first number because ShownBoards reads TextBoardNum, which the
        // second case leaves out.
        EXPECT_EQ(Screen(rig).GetFirstBoardNumOfPage(), 21);
        rig.Tap(PREV);
        rig.H().Step();
        rig.H().TapNode(TileOf(rig, 3));
        rig.H().Step();
        EXPECT_EQ(rig.SceneName(), "SceneMatch");
        EXPECT_EQ(rig.GM().selectedBoardNum, 3);
    }
}

TEST(SelectBoardsTest, ALanguageFileWithoutTheInProgressWordLeavesThePagePlaying) {
    MenuRigOptions options;
    options.ongoingSave = Ongoing(2, 2, 42);
    MenuRig rig(options);
    std::string english = testing::ReadResourceFile("lang_EN.txt");
    const std::size_t line = english.find("SelBoardsInProgress;");
    ASSERT_NE(line, std::string::npos);
    // Removes the whole line with its newline, so no blank line is left. For a line starting at
    // 100 with its newline at 125, the length is 125 + 1 - 100 = 26.
    english.erase(line, english.find('\n', line) + 1 - line);
    rig.resources.Set("lang_EN", english);
    LogCapture log;
    OpenBoards(rig, BivoDifficultyType::MEDIUM);
    ASSERT_EQ(Screen(rig).countOfInstantiatedBoards, 20);
    EXPECT_EQ(LinesWith(log, "Translation not found: SelBoardsInProgress"), 1);
    // Board 2 keeps its plate, without the word; the others are as ever.
    EXPECT_TRUE(TileOf(rig, 2).FindChild("ImageWood")->IsActiveSelf());
    EXPECT_EQ(ShownBoards(rig), Range(1, 20));
    rig.H().TapNode(TileOf(rig, 2));
    rig.H().Step();
    EXPECT_EQ(rig.SceneName(), "SceneMatch");
}

TEST(SelectBoardsStarTest, AMissingBoardEndsTheSequenceAndKeepsThePageUsable) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    rig.GM().selectedDiff = BivoDifficultyType::HARD;
    rig.GM().isPendingAnimateStarToBoardNum = 9;  // HARD has 3 boards
    rig.Open("SceneSelBoards", 0.3);
    EXPECT_FALSE(rig.IsShown(BIG_STAR));
    // The marker is cleared even though nothing flew, and the back key below shows that the page
    // is not left resting.
    EXPECT_EQ(rig.GM().isPendingAnimateStarToBoardNum, -1);
    rig.H().PressBack();
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
}

TEST(SelectBoardsStarTest, TutorialBoardIsFollowedByNoPromptAndNoAdvert) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    for (int i = 0; i < 12; ++i) {
        rig.Prefs().IncrementNumberOfMatchesFinished(BivoDifficultyType::EASY);
    }
    // The prompt is due by its own rule, so its absence at the end is owed to the tutorial board
    // and not to too few wins.
    ASSERT_TRUE(rig.GM().IsPendingRateTheGame());
    rig.GM().lastFinishedMatchBoardDiff = BivoDifficultyType::EASY;
    rig.GM().lastFinishedMatchBoardNum = 1;
    rig.GM().isPendingAnimateStarToBoardNum = 1;
    // Its tile never shows a star: none flies to it, not even for a moment.
    rig.Open("SceneSelBoards", 0.15);
    EXPECT_FALSE(rig.IsShown(BIG_STAR));
    EXPECT_EQ(rig.GM().isPendingAnimateStarToBoardNum, -1);
    // Brings the total to 2.5 s, the time by which the other tests see the prompt.
    rig.H().StepSeconds(2.35);
    EXPECT_FALSE(rig.IsShown(BIG_STAR));
    EXPECT_FALSE(rig.IsShown(RATE_PANEL));
    EXPECT_EQ(rig.Prefs().GetNumTimesAskedForRate(), 0);
}

// After the star lands, the page offers an interstitial only when the rate prompt is not due,
// never before the landing and never after the tutorial board.
TEST(SelectBoardsStarTest, InterstitialIsOfferedOnlyAfterTheLandingAndInsteadOfThePrompt) {
    struct Case {
        const char* name;
        BivoDifficultyType diff;
        int boardNum;
        int earlierWins;  // MEDIUM boards won before, for the rate rule
        bool interstitial;
        bool ratePanel;
    };
    const Case cases[] = {
        {"first win", BivoDifficultyType::MEDIUM, 3, 0, true, false},
        {"tutorial board", BivoDifficultyType::EASY, 1, 0, false, false},
        {"rate prompt due", BivoDifficultyType::MEDIUM, 5, 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        rig.Open("SceneMainMenu", 2.5);  // the interstitial is requested and loaded meanwhile
        BivoAdsManager& ads = *rig.GM().adsManager;
        // Makes sure that an advert is ready. Otherwise the cases that expect none would pass for
        // the wrong reason, and the first case could not show one.
        ASSERT_TRUE(ads.interstitial && ads.interstitial->IsLoaded());
        // Meets the minimum of played minutes, while the last display is set far back below, so
        // that neither holds the advert back.
        for (int i = 0; i < BivoAdsManager::MIN_PLAYED_MINUTES_FOR_INTERSTITIAL; ++i) {
            rig.Prefs().IncrementNumberOfPlayedMinutesWithoutInterstitial();
        }
        rig.Prefs().IncrementNumberOfMatchesFinished(BivoDifficultyType::HARD);
        ads.lastShownInterstitialTime = -999.0f;
        for (int b = 1; b <= c.earlierWins; ++b) {
            WinBoard(rig, BivoDifficultyType::MEDIUM, b, 60 + b);
        }
        // Comes after the earlier wins because it has to be the one left pending. The third case
        // then has 4 + 1 = 5 MEDIUM wins.
        WinBoard(rig, c.diff, c.boardNum, 80);

        rig.Open("SceneSelBoards", 1.0);  // the star is on its way
        EXPECT_TRUE(ads.pendingDeleteInterstitials.empty());
        EXPECT_FALSE(rig.IsShown(RATE_PANEL));

        rig.H().StepSeconds(1.5);  // landed and 0.2 s later
        EXPECT_FALSE(rig.IsShown(BIG_STAR));
        // A shown interstitial leaves the slot and waits for disposal.
        EXPECT_EQ(ads.pendingDeleteInterstitials.size(), c.interstitial ? 1u : 0u);
        EXPECT_EQ(ads.interstitial == nullptr, c.interstitial);
        EXPECT_EQ(rig.IsShown(RATE_PANEL), c.ratePanel);
        EXPECT_EQ(rig.analytics.Count("SELBOARD_SHOW_RATE"), c.ratePanel ? 1 : 0);
        if (c.interstitial) {
            // The advert card takes the back key and closes; the page under it sees nothing.
            ASSERT_TRUE(ads.pendingDeleteInterstitials.front()->IsShowing());
            rig.H().PressBack();
            EXPECT_FALSE(ads.pendingDeleteInterstitials.front()->IsShowing());
            EXPECT_EQ(rig.SceneName(), "SceneSelBoards");
            // The first back press was used up by the advert; this second one reaches the page and
            // leaves it.
            rig.H().PressBack();
            EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
        }
    }
}

TEST(SelectBoardsStarTest, RatePromptAfterEnoughWins) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    for (int b = 1; b <= 4; ++b) {
        WinBoard(rig, BivoDifficultyType::MEDIUM, b, 60 + b);
    }
    rig.Open("SceneSelBoards", 2.5);
    ASSERT_TRUE(rig.IsShown(RATE_PANEL));
    EXPECT_EQ(rig.Prefs().GetNumTimesAskedForRate(), 1);
    EXPECT_EQ(rig.analytics.Count("SELBOARD_SHOW_RATE"), 1);
    EXPECT_EQ(rig.Text(std::string(RATE_PANEL) + "/RateTitle"), "Enjoying Bivo Tents?");

    // The back key closes it as a refusal, without a click, and stays on the page.
    rig.H().PressBack();
    EXPECT_FALSE(rig.IsShown(RATE_PANEL));
    EXPECT_EQ(rig.SceneName(), "SceneSelBoards");
    EXPECT_EQ(rig.analytics.Count("SELBOARD_REJECT_RATE"), 1);
    EXPECT_EQ(rig.Clicks(), 0);

    // Shown again by hand: "Later" refuses with a click, "Rate now" opens the store page.
    Screen(rig).ShowInterstitalOrRateTheGameIfApplicable();
    EXPECT_FALSE(rig.IsShown(RATE_PANEL));  // asked today: not again for five days
    // 6 x 24 = 144 hours, one day more than the five-day pause.
    rig.wallClock.AdvanceHours(6 * 24);
    Screen(rig).ShowInterstitalOrRateTheGameIfApplicable();
    ASSERT_TRUE(rig.IsShown(RATE_PANEL));
    rig.Tap(std::string(RATE_PANEL) + "/ButtonRateLater");
    EXPECT_FALSE(rig.IsShown(RATE_PANEL));
    // The counts run through the whole test: the back key gave the first refusal and "Later" the
    // second. Only "Later" is a click.
    EXPECT_EQ(rig.analytics.Count("SELBOARD_REJECT_RATE"), 2);
    EXPECT_EQ(rig.Clicks(), 1);

    rig.wallClock.AdvanceHours(6 * 24);
    Screen(rig).ShowInterstitalOrRateTheGameIfApplicable();
    ASSERT_TRUE(rig.IsShown(RATE_PANEL));
    rig.H().StepSeconds(0.4);
    rig.Tap(std::string(RATE_PANEL) + "/ButtonRateYes");
    EXPECT_FALSE(rig.IsShown(RATE_PANEL));
    EXPECT_TRUE(rig.Prefs().HasFinishedRateTheGame());
    EXPECT_EQ(rig.analytics.Count("SELBOARD_ACCEPT_RATE"), 1);
    ASSERT_EQ(rig.H().GetBackend().GetOpenedUrls().size(), 1u);
    EXPECT_EQ(rig.H().GetBackend().GetOpenedUrls()[0], BivoGameManager::GetStorePageUrl());
    EXPECT_FALSE(rig.GM().IsPendingRateTheGame());
    EXPECT_FALSE(rig.IsShown("Canvas/Toast"));
}

// A failed opening must not count as having rated. The panel closes and a toast explains why, but
// the finished flag stays unset, so the prompt is due again after the pause.
TEST(SelectBoardsStarTest, RateNowThatOpensNothingSaysSoAndAsksAgainLater) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    for (int b = 1; b <= 4; ++b) {
        WinBoard(rig, BivoDifficultyType::MEDIUM, b, 60 + b);
    }
    rig.H().GetBackend().SetOpenUrlSucceeds(false);  // a desktop with no browser
    rig.Open("SceneSelBoards", 2.5);
    ASSERT_TRUE(rig.IsShown(RATE_PANEL));
    rig.H().StepSeconds(0.4);
    rig.Tap(std::string(RATE_PANEL) + "/ButtonRateYes");
    EXPECT_FALSE(rig.IsShown(RATE_PANEL));
    // The attempt is recorded even though it fails, which shows that the button did try to open
    // the page.
    EXPECT_EQ(rig.H().GetBackend().GetOpenedUrls().size(), 1u);
    EXPECT_FALSE(rig.Prefs().HasFinishedRateTheGame());
    ASSERT_TRUE(rig.IsShown("Canvas/Toast"));
    EXPECT_EQ(rig.Text("Canvas/Toast/Text"), "The store page could not be opened.");
    rig.H().StepSeconds(5.0);
    EXPECT_FALSE(rig.IsShown("Canvas/Toast")) << "the toast ends";
    rig.wallClock.AdvanceHours(6 * 24);
    EXPECT_TRUE(rig.GM().IsPendingRateTheGame()) << "asked again a few days later";
}

}  // namespace
}  // namespace bivo
