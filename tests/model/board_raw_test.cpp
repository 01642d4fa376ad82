/*
 * Builds board records from semicolon-separated text lines and checks the numbers, lists and error
 * messages that come back. A record can hold its list fields as texts, as parsed arrays or as
 * both, and most of the tests turn on which of these it holds at the time. Building with the parse
 * flag off reads the leading numbers and leaves the lists as text; the list check and the array
 * parse then report bad lists later. Messages are compared as exact strings, so rewording an error
 * in the model breaks these tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board_fixture.h"
#include "model/board_raw.h"
#include "model/text_fields.h"
#include "platform/core/game_error.h"

namespace bivo {
namespace {

const std::string kSample = "1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;";

// Turns the outcome into a string that a table can hold: the message of a GameError, or an empty
// string when the line is accepted. Exceptions of other types pass through and fail the calling
// test.
std::string ErrorOf(const std::string& line, bool parse) {
    try {
        BivoStaticBoardRaw::BuildFromTextLine(line, parse);
    } catch (const GameError& e) {
        return e.what();
    }
    return "";
}

TEST(BoardRawTest, ReadsTheSampleLine) {
    const auto board = BivoStaticBoardRaw::BuildFromTextLine(kSample, true);
    EXPECT_EQ(board->diffType, BivoDifficultyType::EASY);
    EXPECT_EQ(board->boardNum, 1);
    EXPECT_EQ(board->keyInt, 1);
    EXPECT_EQ(board->lines, 5);
    EXPECT_EQ(board->cols, 5);
    EXPECT_TRUE(board->IsTutorialMatch());
    // The order of this list matters as much as its contents, since the tree at a position owns
    // the answer tent at the same position: 16 and 17 are both last, which pairs tree (3,1) with
    // tent (3,2).
    EXPECT_EQ(*board->treesIndexes, (std::vector<int32_t>{3, 2, 5, 10, 16}));
    EXPECT_EQ(*board->linesTentsCount, (std::vector<int32_t>{2, 1, 0, 2, 0}));
    EXPECT_EQ(*board->colsTentsCount, (std::vector<int32_t>{2, 0, 2, 0, 1}));
    EXPECT_EQ(*board->tentsAnswerIndexes, (std::vector<int32_t>{4, 7, 0, 15, 17}));
    // Answer pairing by position: tent (3,2) belongs to tree (3,1), tent (0,0) to tree (1,0).
    EXPECT_EQ(board->GetAnswerTreeLinkedToTent(3, 2), SquarePos(3, 1));
    EXPECT_EQ(board->GetAnswerTreeLinkedToTent(0, 0), SquarePos(1, 0));
    EXPECT_EQ(board->GetCountOfZeroLinesOrCols(), 4);
    try {
        board->GetAnswerTreeLinkedToTent(4, 4);
        FAIL() << "not an answer tent";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "ERROR no tent at location: 4 / 4");
    }
}

// Runs the list check on lines whose lists are too short, too long, out of range or at odds with
// the counts. The expected messages also fix the order of the checks: 2000 x 2000 has no line
// counts at all, yet the size is what gets reported, and four answer tents are reported as a wrong
// length before the column count they upset.
TEST(BoardRawTest, ListsThatDoNotFitTheBoardAreRefused) {
    struct Case {
        std::string line;
        std::string message;  // empty: the lists fit
    };
    // The sample's fields 6 to 9, changed one at a time.
    const Case cases[] = {
        {kSample, ""},
        {"1;1;5;5;5;3,2,5,10,16;2,1;2,0,2,0,1;4,7,0,15,17;;;",
         "Board has 2 line counts for 5 lines"},
        {"1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1,0;4,7,0,15,17;;;",
         "Board has 6 column counts for 5 columns"},
        {"1;1;5;5;5;3,2,5,10;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;",
         "ERROR parsing static board: numTrees doesnt match trees len: 4"},
        {"1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15;;;",
         "Board has 4 answer tents for 5 trees"},
        {"1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;;;;", "Board has 0 answer tents for 5 trees"},
        {"1;1;5;5;5;3,2,5,10,25;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;",
         "Static board square index outside the board: 25"},
        {"1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,-1;;;",
         "Static board square index outside the board: -1"},
        // Tent (3,2) moved to (3,3): line 3 still holds two, columns 2 and 3 no longer match.
        {"1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,18;;;",
         "Board answer has 1 tents in column 2, its count is 2"},
        {"1;1;5;5;5;3,2,5,10,16;2,1,0,2,1;2,0,2,0,1;4,7,0,15,17;;;",
         "Board answer has 0 tents in line 4, its count is 1"},
        {"1;1;0;5;0;;;0,0,0,0,0;;;;", "Static board size invalid: 0 x 5"},
        {"1;1;2000;2000;0;;;;;;;", "Static board size invalid: 2000 x 2000"},
        {"1;1;61;2;0;;;;;;;;;;;", "Static board size invalid: 61 x 2"},
        {"1;1;1;1024;0;;;;;;;;;;", "Static board size invalid: 1 x 1024"},
        {"1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,x;;;", "Invalid integer: [x]"},
    };
    for (const Case& c : cases) {
        // Both forms of the record must give the same verdict in the same words, whether the check
        // reads the texts or the parse has already built arrays.
        for (const bool parsed : {false, true}) {
            const auto board = BivoStaticBoardRaw::BuildFromTextLine(c.line, false);
            std::string message;
            try {
                if (parsed) {
                    // Some lines already fail here, such as the one with four trees for a count of
                    // five. The check below is then skipped, and the parse has to give the message
                    // the check gives for the unparsed record.
                    board->GetArraysOrParseIfNeeded(true);
                }
                board->CheckListsMatchSize(true);
            } catch (const GameError& e) {
                message = e.what();
            }
            EXPECT_EQ(message, c.message) << c.line << (parsed ? " (parsed)" : "");
            if (!parsed) {
                EXPECT_FALSE(board->HasArrays()) << "the check keeps the record unparsed";
            }
        }
    }
    // A board typed without its answer plays (hints know nothing) unless the answer is required.
    const auto typed = BivoStaticBoardRaw::BuildFromTextLine("1;4;2;3;1;0;0,1;0,1,0;;;;", false);
    // Board 2 x 3 with one tree and an empty answer field. Passing false lets the missing answer
    // through; passing true compares zero answer tents with one tree and refuses.
    EXPECT_NO_THROW(typed->CheckListsMatchSize(false));
    EXPECT_THROW(typed->CheckListsMatchSize(true), GameError);
}

TEST(BoardRawTest, WalkingAListReadsWhatParsingItReads) {
    // The list check walks the texts without building lists; it must read every entry as the
    // play parse does, failures included.
    for (const std::string text :
         {"", "0", "3,2,5,10,16", " 7 ,+3,\r4", "999999999,1000000000,2147483647", "1,,2", "1,",
          "-1", "2147483648", "12x", "0009"}) {
        std::vector<std::int32_t> walked;
        std::string walkError;
        try {
            ForEachListEntry(text, [&](std::int32_t v) { walked.push_back(v); });
        } catch (const GameError& e) {
            // The callback may have received entries before the bad one, so after an error the
            // contents of the walked list mean nothing and only the messages are compared.
            walkError = e.what();
        }
        std::vector<std::int32_t> parsed;
        std::string parseError;
        try {
            parsed = ParseIntList(text);
        } catch (const GameError& e) {
            parseError = e.what();
        }
        EXPECT_EQ(walkError, parseError) << text;
        if (parseError.empty()) {
            EXPECT_EQ(walked, parsed) << text;
        }
    }
}

// Sets the limits of the number reader: white space may surround a number but not split it or
// stand between sign and digits, one sign is allowed, and values beyond 32 bits are refused rather
// than wrapped. Leading zeros do not switch to octal, and a hexadecimal prefix is an error.
TEST(BoardRawTest, NumbersAreDecimal32BitIntegersWithWhiteSpaceAroundThem) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;  // none: "Invalid integer: [text]"
    };
    // The smallest value is written as a subtraction because C++ has no negative literals:
    // 2147483648 would be read first, and it does not fit a 32-bit int.
    const Case cases[] = {
        {"0", 0},
        {" 7 ", 7},
        {"\t\r\n12\n", 12},
        {"+3", 3},
        {" +3 ", 3},
        {"-2147483648", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"0009", 9},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"++5", std::nullopt},
        {"- 5", std::nullopt},
        {"+ 5", std::nullopt},
        {"2147483648", std::nullopt},
        {"12x", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.value.has_value()) {
            EXPECT_EQ(ParseInt32(c.text), *c.value) << c.text;
        } else {
            try {
                ParseInt32(c.text);
                ADD_FAILURE() << "read: [" << c.text << "]";
            } catch (const GameError& e) {
                // The message quotes the text as it was passed in, before trimming, so three
                // blanks come back as three blanks between the brackets.
                EXPECT_EQ(std::string(e.what()), "Invalid integer: [" + std::string(c.text) + "]");
            }
        }
    }
    // Trimming works on the two ends; the blank between a and b stays.
    EXPECT_EQ(TrimWhiteSpace(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimWhiteSpace("  "), "");
}

// Lines that fail while they are being built. The number in the brackets changes its meaning with
// the message: Len[20] counts the characters of the line, Len[8] counts the fields found after
// splitting it.
TEST(BoardRawTest, BrokenLinesFailWithExactMessages) {
    struct Case {
        std::string line;
        bool parse;
        std::string message;  // empty: accepted
    };
    const Case cases[] = {
        {std::string(20, ';'), false, "Static Board string - string too small! Len[20]"},
        {"1;1;5;5;5;3,2;2,1,0,2,0;x", false, "Static Board string - not enough fields!! Len[8]"},
        {std::string(21, ';'), false, "Invalid integer: []"},  // 21 characters pass the length test
        // Nine fields, no trailing empty fields: accepted.
        {"1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17", true, ""},
        // Numbers may carry white space, as a carriage return at the end of a line.
        {" 2 ;7;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17 ;;;\r", true, ""},
        {"1;1;5;5;5;3,2,5,10,16,20;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;", true,
         "ERROR parsing static board: numTrees doesnt match trees len: 6"},
        // The tree count is checked only when the arrays are parsed.
        {"1;1;5;5;5;3,2,5,10,16,20;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;", false, ""},
        {"1;1;5;5;5;3,2,5,1x,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;", true, "Invalid integer: [1x]"},
        {"1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,99999999999;;;", true,
         "Invalid integer: [99999999999]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.line, c.parse), c.message) << c.line;
    }
    // Difficulty 6 surfaces as std::out_of_range and not as GameError, so ErrorOf could not report
    // it. The short lists in this line play no part, since nothing parses them here.
    EXPECT_THROW(
        BivoStaticBoardRaw::BuildFromTextLine("6;1;5;5;5;3,2,5,10,16;2,1;2,0;4,7;;;", false),
        std::out_of_range);
}

TEST(BoardRawTest, LazyParseKeepsTextsOnlyForTheSolver) {
    const std::string nineFields = "3;12;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17";
    const auto board = BivoStaticBoardRaw::BuildFromTextLine(nineFields, false);
    EXPECT_FALSE(board->HasArrays());
    // The key joins difficulty and board number: (3 - 1) * 100000 + 12 = 200012. By the same sum
    // the sample, difficulty 1 and board 1, has key 1.
    EXPECT_EQ(board->keyInt, 200012);
    // Nine fields were read but twelve are written, the last three empty, so the rebuilt line can
    // be longer than its source.
    EXPECT_EQ(board->BuildTextLine(), nineFields + ";;;");

    // Solver parse: arrays appear, texts stay, and every call parses into fresh arrays.
    board->GetArraysOrParseIfNeeded(true);
    ASSERT_TRUE(board->HasArrays());
    // Spoils the array on purpose: if the next call handed back the existing arrays, 99 would
    // still be there instead of the 3 from the text.
    board->treesIndexes->at(0) = 99;
    board->GetArraysOrParseIfNeeded(true);
    EXPECT_EQ(board->treesIndexes->at(0), 3);
    EXPECT_EQ(board->BuildTextLine(), nineFields + ";;;");

    // Play parse: texts dropped; a second call returns at once with the same arrays.
    board->GetArraysOrParseIfNeeded(false);
    EXPECT_FALSE(board->HasTexts());
    board->treesIndexes->at(0) = 77;
    EXPECT_EQ(&board->GetArraysOrParseIfNeeded(false), board.get());
    EXPECT_EQ(board->treesIndexes->at(0), 77);
    // With the texts gone the line is written with empty list fields, although the arrays are
    // still filled. Code that needs the full line has to take it before the play parse.
    EXPECT_EQ(board->BuildTextLine(), "3;12;5;5;5;;;;;;;");
}

TEST(BoardRawTest, EmptyListsHaveNoEntries) {
    // A board without trees: every list field is empty.
    const auto board = BivoStaticBoardRaw::BuildFromTextLine("1;4;2;3;0;;0,0;0,0,0;;;;", true);
    EXPECT_TRUE(board->treesIndexes->empty());
    EXPECT_TRUE(board->tentsAnswerIndexes->empty());
    EXPECT_EQ(board->linesTentsCount->size(), 2u);
    // Two lines and three columns, all with a count of zero.
    EXPECT_EQ(board->GetCountOfZeroLinesOrCols(), 5);
    // An empty field is a list of length 0, not a list with one unreadable number, so the
    // complaint is about the tree count.
    EXPECT_EQ(ErrorOf("1;4;2;3;1;;0,0;0,0,0;;;;", true),
              "ERROR parsing static board: numTrees doesnt match trees len: 0");
}

TEST(BoardRawTest, DrawnBoardRoundTrip) {
    const auto board = test::BoardFromRows({
        "#T..",
        "...#",
        ".#.T",
        ".T..",
    });
    EXPECT_EQ(*board->linesTentsCount, (std::vector<int32_t>{1, 1, 1, 0}));
    EXPECT_EQ(*board->colsTentsCount, (std::vector<int32_t>{1, 1, 0, 1}));
    EXPECT_EQ(board->GetAnswerTreeLinkedToTent(0, 0), SquarePos(0, 1));
    EXPECT_EQ(board->GetAnswerTreeLinkedToTent(2, 1), SquarePos(3, 1));
    EXPECT_EQ(board->GetAnswerTreeLinkedToTent(1, 3), SquarePos(2, 3));

    const auto large = test::BoardFromRows(test::LargeBoardRows());
    EXPECT_EQ(large->numTrees, 222);
    EXPECT_EQ(large->lines, 33);
}

}  // namespace
}  // namespace bivo
