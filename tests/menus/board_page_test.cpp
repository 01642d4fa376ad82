#include "menus/board_page.h"

#include <gtest/gtest.h>

namespace bivo {
namespace {

struct PageCase {
    int middle;
    int tiles;
    int boards;
    int first;
    bool prev;
    bool next;
    std::optional<int> nextMiddle;
    std::optional<int> prevMiddle;
};

TEST(BivoBoardPageTest, PagesByTheStoredMiddleNumber) {
    const PageCase cases[] = {
        // First visit: middle 1 starts at board 1 with no previous page.
        {1, 12, 100, 1, false, true, 18, std::nullopt},
        // A middle below n/2 is raised to n/2 before paging forward.
        {3, 12, 100, 1, false, true, 18, std::nullopt},
        {40, 12, 100, 35, true, true, 52, 28},
        {52, 12, 100, 47, true, true, 64, 40},
        // Near the end: next stores min(105, 100) = 100 and then there is no next page.
        {93, 12, 100, 88, true, true, 100, 81},
        {100, 12, 100, 95, true, false, std::nullopt, 88},
        // Paging back never stores less than 1.
        {10, 12, 100, 5, true, true, 22, 1},
        // A page larger than the whole list.
        {1, 30, 20, 1, false, false, std::nullopt, std::nullopt},
        // Odd tile count.
        {10, 7, 50, 8, true, true, 17, 3},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "m=" << c.middle << " n=" << c.tiles);
        const int first = BivoBoardPage::GetFirstBoardNum(c.middle, c.tiles);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(BivoBoardPage::IsPrevPageShown(first), c.prev);
        EXPECT_EQ(BivoBoardPage::IsNextPageShown(first, c.tiles, c.boards), c.next);
        EXPECT_EQ(BivoBoardPage::GetNextPageMiddle(c.middle, c.tiles, c.boards), c.nextMiddle);
        EXPECT_EQ(BivoBoardPage::GetPrevPageMiddle(c.middle, c.tiles), c.prevMiddle);
    }
}

TEST(BivoBoardPageTest, AWideWindowTakesTheColumnsThatFillThePageHeight) {
    struct Case {
        int columnsThatFit;
        int rowsThatFit;
        int columns;
    };
    const Case cases[] = {
        {4, 5, 4},               // a phone: 20 tiles in 5 rows
        {4, 9, 4},               // a tall phone: 28 tiles, 7 rows of 4 (never more than 30)
        {13, 5, 6},              // a landscape desktop window: 6 x 5 = 30, not 13 x 2 = 26
        {13, 2, 13},             // a short strip: the rows that fit, as wide as it goes
        {9, 3, 9},               // 27 tiles in 3 rows beats 30 in 5 columns that do not fit
        {1, 1, 1},   {0, 0, 1},  // nothing fits: one column, as the grid would do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columnsThatFit << "x" << c.rowsThatFit);
        EXPECT_EQ(BivoBoardPage::GetColumnCount(c.columnsThatFit, c.rowsThatFit, 30), c.columns);
    }
}

TEST(BivoBoardPageTest, TheRangeLabelNamesTheBoardsOfThePage) {
    EXPECT_EQ(BivoBoardPage::GetRangeText(21, 20, 400),
              "21\xE2\x80\x93"
              "40");
    EXPECT_EQ(BivoBoardPage::GetRangeText(95, 12, 100),
              "95\xE2\x80\x93"
              "100");
    EXPECT_EQ(BivoBoardPage::GetRangeText(1, 20, 3),
              "1\xE2\x80\x93"
              "3");
    EXPECT_EQ(BivoBoardPage::GetRangeText(1, 20, 1), "1");
}

TEST(BivoBoardTileMarksTest, MarksFollowTheRecords) {
    struct Case {
        const char* name;
        bool tutorial;
        std::optional<int> ongoing;
        std::optional<int> best;
        BivoBoardTileMarks expected;
    };
    const Case cases[] = {
        {"untouched", false, std::nullopt, std::nullopt, {}},
        {"short ongoing", false, 3, std::nullopt, {}},
        {"ongoing", false, 42, std::nullopt, {false, true, false, true, ""}},
        {"solved", false, std::nullopt, 75, {true, false, true, true, "01:15"}},
        {"solved long", false, std::nullopt, 3725, {true, false, true, true, "01:02:05"}},
        {"solved at 3599", false, std::nullopt, 3599, {true, false, true, true, "59:59"}},
        {"solved again in progress", false, 30, 75, {true, true, false, true, ""}},
        {"solved with short retry", false, 3, 75, {true, false, true, true, "01:15"}},
        {"best below 5 s", false, std::nullopt, 4, {}},
        {"tutorial", true, 30, 75, {false, false, true, true, "TUTORIAL"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeBoardTileMarks(c.tutorial, c.ongoing, c.best), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace bivo
