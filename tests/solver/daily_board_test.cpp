// The daily board: a pure function of the date, pinned for three dates, and the board tool's
// `daily` command that prints it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boardgen_cli.h"
#include "model/board_raw.h"
#include "solver/boardgen_solver.h"
#include "solver/daily_board.h"

namespace bivo {
namespace {

// One expected result: a date as text and the exact board line it must give.
struct PinnedDay {
    std::string date;
    std::string line;
};

// tests/solver/daily_pinned_boards.txt, shared with the browser test.
std::vector<PinnedDay> ReadPinnedDays() {
    std::ifstream in(std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR) / ".." / "tests" / "solver" /
                     "daily_pinned_boards.txt");
    std::vector<PinnedDay> days;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and lines starting with # are skipped. The rest must hold a date, one space
        // and the board line; the split is at the first space.
        if (!line.empty() && line[0] != '#') {
            const auto space = line.find(' ');
            days.push_back({line.substr(0, space), line.substr(space + 1)});
        }
    }
    return days;
}

TEST(DailyBoard, ThreePinnedDatesGiveTheirBoardLines) {
    const auto days = ReadPinnedDays();
    // A file that can't be opened gives an empty list, so this count keeps the loop from passing
    // without checking a date.
    ASSERT_EQ(days.size(), 3u);
    for (const PinnedDay& day : days) {
        SCOPED_TRACE(day.date);
        const auto date = BivoCalendarDate::Parse(day.date);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(BivoDailyBoard::Generate(*date)->BuildTextLine(), day.line);
    }
}

TEST(DailyBoard, WeekRunsFromSmallToLargeBoards) {
    // The start has to be a Monday, since the loop expects sizes to grow strictly from d = 0 to d
    // = 6. Starting in midweek, the step from Sunday to Monday would break that.
    const BivoCalendarDate monday{2027, 1, 4};
    std::int32_t previousSize = 0;
    for (std::int32_t d = 0; d < 7; ++d) {
        const auto spec = BivoDailyBoard::GetSpec(monday.AddDays(d));
        ASSERT_TRUE(spec.has_value());
        EXPECT_GT(spec->size, previousSize) << d;
        previousSize = spec->size;
        // The same weekday a week later: same size, another board.
        const auto nextWeek = BivoDailyBoard::GetSpec(monday.AddDays(d + 7));
        EXPECT_EQ(nextWeek->size, spec->size);
        EXPECT_EQ(nextWeek->diff, spec->diff);
        // Numbers go up by one a day, so the same weekday a week later is 7 higher.
        EXPECT_EQ(nextWeek->boardNum, spec->boardNum + 7);
        EXPECT_NE(nextWeek->runSeed, spec->runSeed);
    }
    EXPECT_EQ(BivoDailyBoard::GetSpec(monday)->diff, BivoDifficultyType::EASY);
}

TEST(DailyBoard, BoardNumbersNameTheirDateAndStayAboveEveryListedBoard) {
    struct Case {
        BivoCalendarDate date;
        std::int32_t boardNum;
    };
    // The number is 10000 plus the days since 2000-01-01. For 2027-01-04 that is 27 * 365 + 7 leap
    // days + 3 = 9865, giving 19865. Up to 2199-12-31 there are 73048 days, with 2100 not being a
    // leap year, giving 83048.
    const Case cases[] = {{{2000, 1, 1}, 10000}, {{2027, 1, 4}, 19865}, {{2199, 12, 31}, 83048}};
    for (const Case& c : cases) {
        const auto spec = BivoDailyBoard::GetSpec(c.date);
        ASSERT_TRUE(spec.has_value()) << c.date.ToText();
        EXPECT_EQ(spec->boardNum, c.boardNum);
        EXPECT_EQ(BivoBoardNumbers::GetDailyBoardDate(c.boardNum), c.date);
    }
    // The dates just outside the range and a day that doesn't exist give no spec, and the numbers
    // just outside it give no date. Generate has no empty result to return, so it throws.
    EXPECT_FALSE(BivoDailyBoard::GetSpec({1999, 12, 31}).has_value());
    EXPECT_FALSE(BivoDailyBoard::GetSpec({2200, 1, 1}).has_value());
    EXPECT_FALSE(BivoDailyBoard::GetSpec({2027, 2, 30}).has_value());
    EXPECT_FALSE(BivoBoardNumbers::GetDailyBoardDate(9999).has_value());
    EXPECT_FALSE(BivoBoardNumbers::GetDailyBoardDate(83049).has_value());
    EXPECT_THROW(BivoDailyBoard::Generate({1999, 12, 31}), std::out_of_range);
}

TEST(DailyBoard, EveryWeekdayBoardHasItsSizeAndIsSolvedByDeduction) {
    for (std::int32_t d = 0; d < 7; ++d) {
        // Seven days in a row cover each weekday once, whatever day they start on.
        const BivoCalendarDate date = BivoCalendarDate{2031, 6, 2}.AddDays(d);
        const auto spec = BivoDailyBoard::GetSpec(date);
        const auto board = BivoDailyBoard::Generate(date);
        EXPECT_EQ(board->lines, spec->size);
        EXPECT_EQ(board->cols, spec->size);
        EXPECT_EQ(board->diffType, spec->diff);
        EXPECT_EQ(board->boardNum, spec->boardNum);
        // The generated board must also pass the solver, not just have the size, difficulty and
        // number its spec promises.
        EXPECT_TRUE(BivoBoardgenSolver::RunSolver(*board)) << date.ToText();
        // The line reads back as the same board.
        EXPECT_EQ(
            BivoStaticBoardRaw::BuildFromTextLine(board->BuildTextLine(), false)->BuildTextLine(),
            board->BuildTextLine());
    }
}

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Calls the tool in-process with three arguments; the count passed below must match argv.
CliRun RunDaily(const std::string& date) {
    const char* argv[] = {"bivo-boardgen", "daily", date.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunBoardgenCli(3, argv, out, err, false);
    return {code, out.str(), err.str()};
}

TEST(DailyBoard, BoardToolPrintsTheLineOfADate) {
    for (const PinnedDay& day : ReadPinnedDays()) {
        const CliRun run = RunDaily(day.date);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, day.line + "\n");
        EXPECT_EQ(run.err, "");
    }
    // Written in the right form, but February has no 30th: the date is refused as a wrong command
    // line, with the expected format in the message and nothing on out.
    const CliRun bad = RunDaily("2027-02-30");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("YYYY-MM-DD"), std::string::npos) << bad.err;
    // This date exists but lies a day before the first daily board, so the message names the first
    // date allowed instead of the format.
    const CliRun early = RunDaily("1999-12-31");
    EXPECT_EQ(early.code, 2);
    EXPECT_NE(early.err.find("2000-01-01"), std::string::npos) << early.err;
}

}  // namespace
}  // namespace bivo
