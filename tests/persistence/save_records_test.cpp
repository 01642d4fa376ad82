/*
 * Checks the semicolon-separated text lines that hold ongoing and finished boards, in both
 * directions. Records built from values fix the expected key and line, and that line is then
 * parsed back and compared. Damaged lines must give an empty result instead of a record. A
 * LogCapture created before the calls it watches shows whether a line was dropped silently or with
 * a message.
 */
#include <gtest/gtest.h>

#include "persistence/save_records.h"
#include "platform/core/log_capture.h"

namespace bivo {
namespace {

TEST(BivoDynamicBoardOngoingSaveRaw, SaveLineAndFields) {
    const BivoDynamicBoardOngoingSaveRaw r(BivoDifficultyType::HARD, 12, 300, "0120", "31");
    // The key is (difficulty - 1) * 100000 + board number: HARD is 3, so board 12 gives 200012.
    EXPECT_EQ(r.keyInt, 200012);
    EXPECT_EQ(r.fullSaveString, "3;12;300;0120;31;;;");
    EXPECT_EQ(r.BuildSquareStatesIntArray(), (std::vector<std::int32_t>{0, 1, 2, 0}));

    // The time is raised to at least 5 seconds, also when read back.
    const BivoDynamicBoardOngoingSaveRaw early(BivoDifficultyType::EASY, 2, 3, "1", "");
    EXPECT_EQ(early.currentMatchTime, 5);
    // The empty tree links still take up a field, so its separator joins the three closing ones
    // and four semicolons follow the squares.
    EXPECT_EQ(early.fullSaveString, "1;2;5;1;;;;");

    const auto back = BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine(r.fullSaveString);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->diffType, BivoDifficultyType::HARD);
    EXPECT_EQ(back->boardNum, 12);
    EXPECT_EQ(back->currentMatchTime, 300);
    EXPECT_EQ(back->squaresStateString, "0120");
    EXPECT_EQ(back->treeLinksString, "31");
    EXPECT_EQ(back->fullSaveString, r.fullSaveString);

    // Comparing the whole line after the detour through match data covers all five fields at once.
    const BivoOngoingMatchSaveData data = r.ToMatchSaveData();
    EXPECT_EQ(BivoDynamicBoardOngoingSaveRaw::FromMatchSaveData(data).fullSaveString,
              r.fullSaveString);
}

TEST(BivoDynamicBoardOngoingSaveRaw, DamagedLinesGiveNone) {
    struct Case {
        std::optional<std::string_view> line;
        const char* logged;  // a line the reader must log, or nullptr for silence
    };
    // Length is judged before the field count: 5 characters stay silent, while the 7 of "1;2;300"
    // get as far as the count and are logged.
    const Case cases[] = {
        {std::nullopt, nullptr},
        {"", nullptr},
        {"12345", nullptr},                   // 5 characters: skipped silently
        {"1;2;300", "Num fields wrong?! 3"},  // three fields
        {"1;2;300;0120", "Num fields wrong?! 4"},
        {"x;2;300;0120;0;;;", "Save line skipped"},  // not a number
        {"1;two;300;0120;0;;;", "Save line skipped"},
        {"1;2;3.5;0120;0;;;", "Save line skipped"},
        {"6;2;300;0120;0;;;", "Save line skipped"},  // difficulty outside 1 ... 5
        {"0;2;300;0120;0;;;", "Save line skipped"},
        {"1;0;300;0120;0;;;", "Save line skipped"},    // board numbers run from 1
        {"1;100001;300;0;0;;;", "Save line skipped"},  // would wear MEDIUM board 1's key
        {"1;2;99999999999;0120;0;;;", "Save line skipped"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine(c.line))
            << c.line.value_or("<none>");
        if (c.logged == nullptr) {
            EXPECT_TRUE(log.Lines().empty()) << c.line.value_or("<none>");
        } else {
            // The line can be dereferenced because the one case without a line expects silence.
            EXPECT_TRUE(log.ContainsSubstring(c.logged)) << *c.line;
        }
    }
    // Five fields are enough; extra blanks around numbers and a trailing CR are harmless.
    const auto five = BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine(" 2 ;7; 40 ;0;1");
    ASSERT_TRUE(five);
    EXPECT_EQ(five->keyInt, 100007);
    EXPECT_EQ(five->currentMatchTime, 40);
    EXPECT_TRUE(BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine("2;7;40;0;1;;;\r"));
}

TEST(BivoDynamicBoardFinishedDataRaw, SaveLineAndDamagedLines) {
    const BivoDynamicBoardFinishedDataRaw r(BivoDifficultyType::INSANE, 3, 4000);
    EXPECT_EQ(r.keyInt, 400003);
    EXPECT_EQ(r.fullSaveString, "5;3;4000;;;");
    const auto back = BivoDynamicBoardFinishedDataRaw::BuildFromTextLine("5;3;4000;;;");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bestTimeSecs, 4000);
    EXPECT_EQ(back->fullSaveString, r.fullSaveString);
    EXPECT_TRUE(BivoDynamicBoardFinishedDataRaw::BuildFromTextLine("5;3;4000"));  // three fields

    LogCapture log;
    EXPECT_FALSE(BivoDynamicBoardFinishedDataRaw::BuildFromTextLine("1;2;3"));  // 5 characters
    // Must stay ahead of the next calls, which log into the same capture.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(BivoDynamicBoardFinishedDataRaw::BuildFromTextLine("111111;2"));
    EXPECT_TRUE(log.Contains("Num fields wrong?! 2"));
    EXPECT_FALSE(BivoDynamicBoardFinishedDataRaw::BuildFromTextLine("9;3;4000;;;"));
    EXPECT_FALSE(BivoDynamicBoardFinishedDataRaw::BuildFromTextLine("5;3;fast;;;"));
}

}  // namespace
}  // namespace bivo

namespace bivo {
namespace {

// A skipped line is logged as one readable line, whatever bytes it holds.
TEST(SaveLineLog, ASkippedLineIsLoggedEscaped) {
    struct Case {
        std::string line;
        std::string logged;  // part of the log line
    };
    // The explicit length 12 keeps the NUL byte inside the first line; a plain literal would end
    // there. A backslash already in the text is doubled, so it can't be mistaken for the start of
    // an escape. The last line has 4 + 5000 + 3 = 5007 bytes, and the log gives that full size
    // after the shortened text.
    const Case cases[] = {
        {std::string("1;x\0y;500;;;", 12), "[1;x\\x00y;500;;;]"},
        {"1;2;9\x1b[31m;;;\r", "[1;2;9\\x1b[31m;;;\\x0d]"},
        {"9;\\n;\xff;;;", "[9;\\\\n;\\xff;;;]"},
        {"1;2;" + std::string(5000, '7') + ";;;", "... (5007 bytes)]"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(BivoDynamicBoardFinishedDataRaw::BuildFromTextLine(c.line));
        // Ends the test if nothing was logged, since element 0 is read next.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0];
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        EXPECT_LT(line.size(), 400u);
        // Line breaks lie below 0x20, so this also proves that the entry stays on one line.
        for (const char ch : line) {
            EXPECT_TRUE(ch >= 0x20 && ch <= 0x7e) << "raw byte " << static_cast<int>(ch);
        }
    }
}

}  // namespace
}  // namespace bivo
