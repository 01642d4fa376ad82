// The daily screen and the statistics page on the headless backend with the real game manager:
// today's board played and won through the real match screen, back to the calendar with the
// streak; the calendar's days and months; the statistics from the saves.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "menu_fixture.h"
#include "menus/daily_script.h"
#include "menus/statistics_script.h"
#include "model/board_numbers.h"
#include "model/current_match.h"
#include "platform/ui/button.h"
#include "solver/daily_board.h"

namespace bivo {
namespace {

using testing::FindBoardSquare;
using testing::MenuRig;
using testing::MenuRigOptions;

// The bytes are read unchanged, so line ends compare exactly. A file that cannot be opened gives
// an empty text instead of an error, so a missing file shows up as a failed comparison in the
// calling test.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The date comes from the rig's manual clock, not the machine's, so it stays the same for a whole
// test unless the test moves that clock.
BivoCalendarDate Today(MenuRig& rig) {
    return BivoCalendarDate::FromUnixSeconds(rig.wallClock.Now());
}

// The calendar cell of a date of the shown month.
std::string CellOf(BivoDailyScreenScript& screen, const BivoCalendarDate& date) {
    // The search covers the month shown at the moment of the call, so a path must be asked for
    // again after the calendar turns to another month.
    const auto& cells = screen.GetShownMonth().cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].date == date) {
            // Cell names count from 1 while the list counts from 0: the cell at index 0 is Day_1.
            return "Canvas/Column/Calendar/Day_" + std::to_string(i + 1);
        }
    }
    return "";
}

TEST(DailyScreenTest, TodaysBoardIsPlayedWonAndCountsForTheStreak) {
    MenuRigOptions options;
    options.realMatchScreen = true;
    MenuRig rig(options);
    rig.Open("SceneMainMenu", 1.0);
    const BivoCalendarDate today = Today(rig);
    EXPECT_EQ(rig.Text("Canvas/DailyRow/ButtonDaily/TextDailyDate"),
              rig.GM().translationManager->GetDateText(today));
    rig.Tap("Canvas/DailyRow/ButtonDaily");
    rig.H().Step(2);
    ASSERT_EQ(rig.SceneName(), "SceneDaily");
    auto* screen = rig.H().GetWorld().FindBehaviour<BivoDailyScreenScript>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetChosenDay(), today);
    EXPECT_EQ(rig.Text("Canvas/Column/Streaks/StreakCurrent/Value"), "0");
    EXPECT_EQ(rig.Text("Canvas/Column/ChosenDay/TextResult"), "Not solved yet");

    rig.Tap("Canvas/Column/ChosenDay/ButtonPlay");
    rig.H().Step(2);
    ASSERT_EQ(rig.SceneName(), "SceneMatch");
    rig.H().StepSeconds(2.0);
    BivoCurrentMatch& match = *rig.GM().currentMatch;
    // The board every player gets today, kept for the next start.
    const auto expected = BivoDailyBoard::Generate(today);
    EXPECT_EQ(match.boardRaw->boardNum, expected->boardNum);
    EXPECT_EQ(match.boardRaw->treesIndexes, expected->treesIndexes);
    EXPECT_EQ(match.boardRaw->linesTentsCount, expected->linesTentsCount);
    // The whole file is compared, so opening the daily board must have kept exactly one line.
    EXPECT_EQ(ReadAll(rig.data.Path() / "generated_boards.txt"), expected->BuildTextLine() + "\n");

    // The answer is copied because the last tap wins the match, and the loop must not depend on
    // the match's own list after that.
    const std::vector<std::int32_t> answer = *match.boardRaw->tentsAnswerIndexes;
    for (std::int32_t index : answer) {
        Node* square =
            FindBoardSquare(rig, index / match.boardRaw->cols, index % match.boardRaw->cols);
        ASSERT_NE(square, nullptr);
        // The first tap turns an unknown square into grass, the second turns the grass into a
        // tent.
        for (int tap = 0; tap < 2; ++tap) {
            rig.H().TapNode(*square);
            rig.H().StepSeconds(0.4);
        }
    }
    // After the victory the game comes back to the daily screen, not to a board page.
    BivoDailyScreenScript* back = nullptr;
    // The wait ends on the first frame that has a daily screen. The limit of 24 * 20 = 480 frames
    // turns a victory that never returns into a failure instead of an endless loop.
    for (int i = 0; i < 24 * 20 && back == nullptr; ++i) {
        rig.H().Step();
        back = rig.H().GetWorld().FindBehaviour<BivoDailyScreenScript>();
    }
    ASSERT_NE(back, nullptr) << "still on " << rig.SceneName();
    // The screen may have been found in the frame that built it, so it gets two more frames to
    // start before its texts are read.
    rig.H().Step(2);
    EXPECT_EQ(back->GetChosenDay(), today);
    EXPECT_EQ(rig.Text("Canvas/Column/Streaks/StreakCurrent/Value"), "1");
    EXPECT_EQ(rig.Text("Canvas/Column/Streaks/StreakLongest/Value"), "1");
    // Only the start of the text is checked, since the time after it depends on how long the taps
    // took.
    EXPECT_EQ(rig.Text("Canvas/Column/ChosenDay/TextResult").rfind("Solved in ", 0), 0u);
    EXPECT_TRUE(rig.IsShown(CellOf(*back, today) + "/MarkOnDay"));
    EXPECT_EQ(rig.GM().isPendingAnimateStarToBoardNum, -1);
    EXPECT_NE(ReadAll(rig.data.Path() / "daily_results.txt").find(today.ToText() + ";"),
              std::string::npos);
    // The back key leads home.
    rig.H().PressBack();
    rig.H().Step(2);
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
}

TEST(DailyScreenTest, CalendarChoosesPastDaysOnlyAndTurnsMonths) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.5);
    const BivoCalendarDate today = Today(rig);
    // A past day solved later, and the day before it on its own day.
    rig.GM().saveManager->SaveDailyResult(today.AddDays(-1), 90, today);
    // The last argument is the day of solving. Here it equals the board's own day, while the
    // result above was solved a day after its board.
    rig.GM().saveManager->SaveDailyResult(today.AddDays(-2), 90, today.AddDays(-2));
    rig.Open("SceneDaily");
    auto& screen = *rig.H().GetWorld().FindBehaviour<BivoDailyScreenScript>();
    ASSERT_EQ(screen.GetShownMonth().month, today.month);

    const BivoCalendarDate yesterday = today.AddDays(-1);
    // If today is 2 March, yesterday is 1 March and has a cell in the shown month. On the first of
    // a month it would have none, so the marks are checked only within the same month.
    if (yesterday.month == today.month) {
        EXPECT_TRUE(rig.IsShown(CellOf(screen, yesterday) + "/MarkLater"));
        EXPECT_FALSE(rig.IsShown(CellOf(screen, yesterday) + "/MarkOnDay"));
    }
    // Tomorrow cannot be chosen.
    const BivoCalendarDate tomorrow = today.AddDays(1);
    if (tomorrow.month == today.month) {
        EXPECT_FALSE(rig.Find(CellOf(screen, tomorrow)).GetBehaviour<Button>()->IsInteractable());
        // The tap goes to a disabled button, so the chosen day must stay as it was.
        rig.Tap(CellOf(screen, tomorrow));
        rig.H().Step();
        EXPECT_EQ(screen.GetChosenDay(), today);
    }
    // No month after this one; the month before is there.
    EXPECT_FALSE(rig.IsShown("Canvas/Column/Calendar/MonthLine/ButtonNextMonth"));
    rig.Tap("Canvas/Column/Calendar/MonthLine/ButtonPrevMonth");
    rig.H().Step();
    const BivoCalendarDate before = BivoDailyCalendarMonth::AddMonths(today.year, today.month, -1);
    EXPECT_EQ(screen.GetShownMonth().month, before.month);
    EXPECT_EQ(rig.Text("Canvas/Column/Calendar/MonthLine/TextMonth"),
              rig.GM().translationManager->GetMonthYearText(before.year, before.month));
    // The 15th exists in every month, and in the month before this one it is surely past, so it
    // can be chosen whatever today is.
    const BivoCalendarDate fifteenth{before.year, before.month, 15};
    rig.Tap(CellOf(screen, fifteenth));
    rig.H().Step();
    EXPECT_EQ(screen.GetChosenDay(), fifteenth);
    EXPECT_EQ(rig.Text("Canvas/Column/ChosenDay/TextDate"),
              rig.GM().translationManager->GetDateText(fifteenth));
    const auto spec = BivoDailyBoard::GetSpec(fifteenth);
    EXPECT_NE(rig.Text("Canvas/Column/ChosenDay/TextBoard").find(std::to_string(spec->size)),
              std::string::npos);
    EXPECT_TRUE(rig.IsShown("Canvas/Column/Calendar/MonthLine/ButtonNextMonth"));

    // Playing it opens that date's board.
    rig.Tap("Canvas/Column/ChosenDay/ButtonPlay");
    rig.H().Step(2);
    EXPECT_EQ(rig.SceneName(), "SceneMatch");
    EXPECT_EQ(rig.GM().selectedBoardNum, *BivoBoardNumbers::GetDailyBoardNum(fifteenth));
    EXPECT_EQ(rig.GM().selectedDiff, spec->diff);
}

TEST(StatisticsScreenTest, ShowsTheSavedFiguresPerDifficultyAndTheDailyStreaks) {
    MenuRigOptions options;
    // Each line starts with difficulty, board number and seconds. The 40 s of board 1 would become
    // the best time if the tutorial counted, and the times are out of order, so taking the middle
    // line (90 s) instead of the sorted median (70 s) would fail.
    options.finishedSave = "1;1;40;;;\n1;2;50;;;\n1;3;90;;;\n1;4;70;;;\n2;7;3700;;;\n";
    MenuRig rig(options);
    rig.Open("SceneMainMenu", 0.5);
    // Wins are counted in the preferences, apart from the saved boards, which is why the row shows
    // 1 win beside 3 solved boards.
    rig.Prefs().IncrementNumberOfMatchesFinished(BivoDifficultyType::EASY);
    rig.GM().saveManager->SaveDailyResult(Today(rig), 80, Today(rig));
    rig.Tap("Canvas/DailyRow/ButtonStatistics");
    rig.H().Step(2);
    ASSERT_EQ(rig.SceneName(), "SceneStatistics");
    // EASY 1 is the tutorial: three boards, best 50 s, median of 50, 70, 90 is 70 s.
    EXPECT_EQ(rig.Text("Canvas/Column/Row1/Solved"), "3");
    EXPECT_EQ(rig.Text("Canvas/Column/Row1/Best"), "00:50");
    EXPECT_EQ(rig.Text("Canvas/Column/Row1/Median"), "01:10");
    EXPECT_EQ(rig.Text("Canvas/Column/Row1/Wins"), "1");
    // 3700 s is 1 hour, 1 minute and 40 seconds; the hours appear only for times this long, as the
    // 00:50 above shows.
    EXPECT_EQ(rig.Text("Canvas/Column/Row2/Best"), "01:01:40");
    EXPECT_EQ(rig.Text("Canvas/Column/Row3/Solved"), "0");
    // Difficulty 3 has no saved board, so a dash (the UTF-8 bytes of an en dash) stands in place
    // of a time.
    EXPECT_EQ(rig.Text("Canvas/Column/Row3/Best"), "\xE2\x80\x93");
    EXPECT_EQ(rig.Text("Canvas/Column/Daily/CurrentStreak/Value"), "1");
    EXPECT_EQ(rig.Text("Canvas/Column/Daily/DailySolved/Value"), "1");
    rig.Tap("Canvas/TopBar/ButtonReturn");
    rig.H().Step(2);
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
}

}  // namespace
}  // namespace bivo
