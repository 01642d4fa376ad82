// The daily results: the streak rules as a table, and daily_results.txt / generated_boards.txt
// written and read like the other save files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/board_numbers.h"
#include "persistence/daily_results.h"
#include "save_test_support.h"

namespace bivo {
namespace {

using testing::SaveRig;

// Days past 31 run on into the next month: Day(32) adds 31 days to 2027-01-01 and gives
// 2027-02-01. This lets the month-end case use plain consecutive numbers.
BivoCalendarDate Day(int dayOfJanuary2027) {
    return BivoCalendarDate{2027, 1, 1}.AddDays(dayOfJanuary2027 - 1);
}

// What the player did, in order: solve the board of `date` while the device shows `today`.
struct Solve {
    int date;
    int today;
};

// One row: the solves are replayed in order on empty results, then both streaks are read.
// `solvedOnItsDay` is compared as a list, so its dates must stand in the order GetResults() yields
// them.
struct StreakCase {
    const char* name;
    std::vector<Solve> solves;
    int lookToday;  // the day the streaks are read on
    int current;
    int longest;
    std::vector<int> solvedOnItsDay;  // dates that count for the streak
};

// In "skip a day breaks the streak" the dates 7, 8 and 10 count: 7 and 8 make the longest run of
// 2, and the gap at 9 leaves only day 10 for the current run of 1. With 7 and 8 solved and the
// streaks read on 10, the current run is 0, because day 9 was missed.
TEST(DailyStreak, Rules) {
    const StreakCase cases[] = {
        {"nothing solved", {}, 10, 0, 0, {}},
        {"solve today", {{10, 10}}, 10, 1, 1, {10}},
        {"solved yesterday, today still open", {{9, 9}}, 10, 1, 1, {9}},
        {"three days running", {{8, 8}, {9, 9}, {10, 10}}, 10, 3, 3, {8, 9, 10}},
        {"skip a day breaks the streak", {{7, 7}, {8, 8}, {10, 10}}, 10, 1, 2, {7, 8, 10}},
        {"a day missed before today ends it", {{7, 7}, {8, 8}}, 10, 0, 2, {7, 8}},
        {"solve a past day from the calendar: solved, not for the streak",
         {{8, 8}, {9, 10}, {10, 10}},
         10,
         1,
         1,
         {8, 10}},
        {"the past day solved later stays off the streak", {{9, 12}}, 12, 0, 0, {}},
        {"clock moved back: the missed day does not count",
         {{8, 8}, {10, 10}, {9, 9}},
         10,
         1,
         1,
         {8, 10}},
        {"clock moved back: streaks read at the latest day seen",
         {{9, 9}, {10, 10}},
         5,
         2,
         2,
         {9, 10}},
        {"clock back, then forward again: later days count again",
         {{10, 10}, {9, 9}, {11, 11}},
         11,
         2,
         2,
         {10, 11}},
        {"solving the same day twice counts once", {{10, 10}, {10, 10}}, 10, 1, 1, {10}},
        {"a future date is refused", {{12, 10}}, 10, 0, 0, {}},
        {"across a month end",
         {{30, 30}, {31, 31}, {32, 32}, {33, 33}},
         33,
         4,
         4,
         {30, 31, 32, 33}},
    };
    for (const StreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        BivoDailyResults results;
        // The order of the solves matters, because a solve is also judged by the latest day seen
        // so far. Once day 10 was seen, solving board 9 while the clock shows 9 no longer counts,
        // though the two dates match.
        for (const Solve& s : c.solves) {
            results.RecordSolved(Day(s.date), 60, Day(s.today));
        }
        // A day earlier than the latest one seen does not shorten the streak: with 9 and 10
        // solved, asking on day 5 still gives 2.
        EXPECT_EQ(results.GetCurrentStreak(Day(c.lookToday)), c.current);
        EXPECT_EQ(results.GetLongestStreak(), c.longest);
        std::vector<int> counted;
        for (const auto& [date, result] : results.GetResults()) {
            // A board solved late has an entry too, but with this flag off, so the flag and not
            // the presence of the entry decides.
            if (result.solvedOnItsDay) {
                // The inverse of Day(): 2027-02-01 lies 31 days after Day(1) and becomes 32 again.
                counted.push_back(static_cast<int>(date.ToDayNumber() - Day(1).ToDayNumber()) + 1);
            }
        }
        EXPECT_EQ(counted, c.solvedOnItsDay);
        // Reading back the text gives the same results.
        BivoDailyResults reread;
        // AddFromText returns the number of lines it had to skip, so 0 means that the written text
        // reads back in full.
        EXPECT_EQ(reread.AddFromText(results.BuildText()), 0);
        EXPECT_EQ(reread.BuildText(), results.BuildText());
    }
}

// A later solve can improve the time but never worsens it: 300, then 120, then 500 leaves 120. The
// two solves on day 5 also leave the flag that day 4 earned on its own day.
TEST(DailyStreak, BestTimeIsKeptAndSkippedLinesAreCounted) {
    BivoDailyResults results;
    results.RecordSolved(Day(4), 300, Day(4));
    results.RecordSolved(Day(4), 120, Day(5));
    results.RecordSolved(Day(4), 500, Day(5));
    ASSERT_NE(results.Find(Day(4)), nullptr);
    EXPECT_EQ(results.Find(Day(4))->bestTimeSecs, 120);
    EXPECT_TRUE(results.Find(Day(4))->solvedOnItsDay);

    BivoDailyResults read;
    const std::string text =
        "seen;2027-01-09;\n2027-01-08;77;1;\n\njunk\n2027-02-30;10;1;\n2027-01-07;x;1;\n"
        "2027-01-06;10;2;\n2027-01-05;40;0\r\n";
    // The four skipped lines are "junk", 30 February, the time "x" and the flag 2. The empty line
    // is not counted, and the last line reads although it lacks the closing semicolon and ends in
    // a carriage return. That leaves the results of days 8 and 5.
    EXPECT_EQ(read.AddFromText(text), 4);
    EXPECT_EQ(read.GetResults().size(), 2u);
    EXPECT_EQ(read.GetLatestSeen(), Day(9));
    // Day 9 is still open, so the run that ends on day 8 is current.
    EXPECT_EQ(read.GetCurrentStreak(Day(9)), 1);
}

// Binary mode keeps line ends as they are on the disk, so the comparisons are exact to the byte. A
// file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the whole text is in the file
// before a following Start() reads it.
void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(DailyResultsFile, WrittenWithBackupAndReadAtTheNextStart) {
    SaveRig rig;
    {
        // The block ends the first manager before the files are checked, so the second Start()
        // below has only the disk to read from.
        auto saves = rig.Start();
        EXPECT_FALSE(std::filesystem::exists(rig.folder / "daily_results.txt"));
        saves->SaveDailyResult(Day(3), 95, Day(3));
        saves->SaveDailyResult(Day(4), 80, Day(4));
    }
    EXPECT_EQ(ReadAll(rig.folder / "daily_results.txt"),
              "seen;2027-01-04;\n2027-01-03;95;1;\n2027-01-04;80;1;\n");
    // The backup is one save behind: it holds the file as it was before day 4 was added.
    EXPECT_EQ(ReadAll(rig.folder / "daily_results_prev.txt"),
              "seen;2027-01-03;\n2027-01-03;95;1;\n");
    EXPECT_TRUE(rig.TempFiles().empty());
    auto saves = rig.Start();
    EXPECT_EQ(saves->GetDailyResults().GetCurrentStreak(Day(4)), 2);
}

TEST(DailyResultsFile, DamagedFileIsReadWithItsBackupAndCostsTheOtherFilesNothing) {
    SaveRig rig;
    {
        auto saves = rig.Start();
        saves->SaveDailyResult(Day(3), 95, Day(3));
        saves->SaveDailyResult(Day(4), 80, Day(4));
        saves->SaveFinishedMatch(std::optional<BivoDynamicBoardFinishedDataRaw>(
            std::in_place, BivoDifficultyType::EASY, 3, 70));
    }
    // The explicit length 18 cuts the text after "2027-": 13 characters up to the line break and
    // five of the last line. The file thus ends in the middle of a date.
    WriteAll(rig.folder / "daily_results.txt", std::string("\x01\xff garbage;;\n2027-01-0", 18));
    auto saves = rig.Start();
    // The backup still had day 3; the damaged main file's day 4 is lost, nothing else.
    EXPECT_NE(saves->GetDailyResults().Find(Day(3)), nullptr);
    ASSERT_NE(saves->GetSaveFinishedData(BivoDifficultyType::EASY, 3), nullptr);
    EXPECT_EQ(saves->GetSaveFinishedData(BivoDifficultyType::EASY, 3)->bestTimeSecs, 70);
    // Reading a damaged daily file is not reported to the host as an error.
    EXPECT_TRUE(rig.host.reported.empty());
}

TEST(DailyResultsFile, FailedWriteIsOneOutageAndCatchesUpWhenWritingWorks) {
    SaveRig rig;
    auto saves = rig.Start();
    rig.files.FailWritesAsFullDisk();
    saves->SaveDailyResult(Day(4), 80, Day(4));
    // The second failure belongs to the same outage, so the host still has a single report, while
    // both days wait in memory.
    saves->SaveDailyResult(Day(5), 80, Day(5));
    ASSERT_EQ(rig.host.reported.size(), 1u);
    EXPECT_EQ(rig.host.reported[0].first, "ERROR_WRITE_DAILY_RESULTS");
    EXPECT_TRUE(saves->HasUnwrittenRecords());
    EXPECT_TRUE(rig.TempFiles().empty());
    rig.files.Heal();
    // Healing the files writes nothing by itself; this call brings the disk up to date, and one
    // retry writes both waiting days.
    saves->RetryUnwrittenSaves();
    EXPECT_FALSE(saves->HasUnwrittenRecords());
    EXPECT_FALSE(saves->IsWriteFailing());
    EXPECT_EQ(ReadAll(rig.folder / "daily_results.txt"),
              "seen;2027-01-05;\n2027-01-04;80;1;\n2027-01-05;80;1;\n");
}

TEST(GeneratedBoardsFile, KeptBoardsPlayAfterARestartWithTheirSaves) {
    SaveRig rig;
    {
        auto saves = rig.Start();
        ASSERT_TRUE(saves->AddGeneratedBoard(
            BivoStaticBoardRaw::BuildFromTextLine(testing::BoardLine(1, 401), false)));
        ASSERT_TRUE(saves->AddGeneratedBoard(
            BivoStaticBoardRaw::BuildFromTextLine(testing::BoardLine(3, 19865), false)));
        // A taken number, a listed one and one between the ranges are refused.
        EXPECT_FALSE(saves->AddGeneratedBoard(
            BivoStaticBoardRaw::BuildFromTextLine(testing::BoardLine(1, 401), false)));
        EXPECT_FALSE(saves->AddGeneratedBoard(
            BivoStaticBoardRaw::BuildFromTextLine(testing::BoardLine(1, 7), false)));
        EXPECT_FALSE(saves->AddGeneratedBoard(
            BivoStaticBoardRaw::BuildFromTextLine(testing::BoardLine(1, 100), false)));
        EXPECT_EQ(saves->GetCountOfBoardsByDiff(BivoDifficultyType::EASY), 26);
        // Both saves belong to generated boards, so after the restart they can only be found if
        // those boards are read back as well.
        saves->SaveOngoingMatch(testing::Ongoing(BivoDifficultyType::HARD, 19865, 30));
        saves->SaveFinishedMatch(std::optional<BivoDynamicBoardFinishedDataRaw>(
            std::in_place, BivoDifficultyType::EASY, 401, 44));
    }
    // The added line for board 402 is not accepted at the next start: the count of generated EASY
    // boards below stays at 1, and board 401 before it is kept.
    WriteAll(rig.folder / "generated_boards.txt",
             ReadAll(rig.folder / "generated_boards.txt") + "1;402;5;5;5;3,2;;;;;;\n");
    auto saves = rig.Start();
    // The daily board is looked up, not listed; the endless board follows the list.
    EXPECT_EQ(saves->GetCountOfBoardsByDiff(BivoDifficultyType::EASY), 26);
    EXPECT_EQ(saves->GetCountOfGeneratedBoardsByDiff(BivoDifficultyType::EASY), 1);
    EXPECT_EQ(saves->GetCountOfListedBoardsByDiff(BivoDifficultyType::EASY), 25);
    EXPECT_EQ(saves->GetCountOfBoardsByDiff(BivoDifficultyType::HARD), 3);
    EXPECT_NE(saves->GetStaticBoardData(BivoDifficultyType::HARD, 19865), nullptr);
    ASSERT_NE(saves->GetSaveOngoingData(BivoDifficultyType::HARD, 19865), nullptr);
    ASSERT_NE(saves->GetSaveFinishedData(BivoDifficultyType::EASY, 401), nullptr);
    // With 25 listed EASY boards, index 25 is the first place after them. Board 401 goes to the
    // end of its own difficulty, before the first MEDIUM board, and not to the end of the whole
    // list.
    EXPECT_EQ(saves->GetStaticBoardsList()[25]->boardNum, 401);
    EXPECT_EQ(saves->GetStaticBoardsList()[26]->diffType, BivoDifficultyType::MEDIUM);
    rig.OpenBoard(*saves, BivoDifficultyType::HARD, 19865);
    EXPECT_NE(rig.host.currentMatch, nullptr);
}

TEST(DailyResultsFile, WinningADailyBoardRecordsItsDateByTheWallClock) {
    SaveRig rig;
    auto saves = rig.Start();
    const BivoCalendarDate today = BivoCalendarDate::FromUnixSeconds(rig.wallClock.Now());
    const std::int32_t todayNum = *BivoBoardNumbers::GetDailyBoardNum(today);
    // Daily numbers go up by one a day, so `todayNum - 3` is the board of three days ago. Both are
    // won now, which makes only the first one solved on its day.
    for (const std::int32_t num : {todayNum, todayNum - 3}) {
        ASSERT_TRUE(saves->AddGeneratedBoard(
            BivoStaticBoardRaw::BuildFromTextLine(testing::BoardLine(2, num), false)));
        // SaveDailyResult is not called here: saving the finished match must find the date from
        // the board number by itself.
        saves->SaveFinishedMatch(std::optional<BivoDynamicBoardFinishedDataRaw>(
            std::in_place, BivoDifficultyType::MEDIUM, num, 61));
    }
    // An endless board is no daily result.
    ASSERT_TRUE(saves->AddGeneratedBoard(
        BivoStaticBoardRaw::BuildFromTextLine(testing::BoardLine(1, 401), false)));
    saves->SaveFinishedMatch(std::optional<BivoDynamicBoardFinishedDataRaw>(
        std::in_place, BivoDifficultyType::EASY, 401, 61));
    const BivoDailyResults& results = saves->GetDailyResults();
    // Three matches were saved, but only the two daily boards leave a result.
    ASSERT_EQ(results.GetResults().size(), 2u);
    EXPECT_TRUE(results.Find(today)->solvedOnItsDay);
    EXPECT_EQ(results.Find(today)->bestTimeSecs, 61);
    EXPECT_FALSE(results.Find(today.AddDays(-3))->solvedOnItsDay);
    EXPECT_EQ(results.GetCurrentStreak(today), 1);
}

}  // namespace
}  // namespace bivo
