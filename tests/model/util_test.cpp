/*
 * Checks the stateless helpers: board keys, link directions and their characters, adjacency, time
 * texts, file suffixes and the name tables of the enumerations. Where two functions are opposites,
 * the tests convert a value and convert it back. Where input is invalid, they pin down whether it
 * throws, and with what text, or falls back to a default.
 */
#include <gtest/gtest.h>

#include "model/types.h"
#include "model/util.h"
#include "platform/core/game_error.h"
#include "platform/core/log_capture.h"

namespace bivo {
namespace {

using L = BivoLinkDirectionType;

TEST(UtilTest, BoardKeys) {
    EXPECT_EQ(BivoUtil::CalculateBoardKey(BivoDifficultyType::EASY, 7), 7);
    // The key is the difficulty, counted from 0, times 100000 plus the board number, so INSANE 12
    // gives 4 * 100000 + 12. Keys stay unique only while board numbers are below 100000: EASY
    // 100007 would equal MEDIUM 7.
    EXPECT_EQ(BivoUtil::CalculateBoardKey(BivoDifficultyType::MEDIUM, 7), 100007);
    EXPECT_EQ(BivoUtil::CalculateBoardKey(BivoDifficultyType::INSANE, 12), 400012);
    EXPECT_TRUE(BivoUtil::IsTutorialMatch(BivoDifficultyType::EASY, 1));
    EXPECT_FALSE(BivoUtil::IsTutorialMatch(BivoDifficultyType::MEDIUM, 1));
    EXPECT_FALSE(BivoUtil::IsTutorialMatch(BivoDifficultyType::EASY, 2));
}

TEST(UtilTest, LinkDirectionsAndDeltas) {
    struct Case {
        int tentLine, tentCol;
        L link;
    };
    // From a tree at (5, 5).
    const Case cases[] = {
        {4, 5, L::LINK_UP},     {5, 6, L::LINK_RIGHT},  {6, 5, L::LINK_DOWN},
        {5, 4, L::LINK_LEFT},   {4, 4, L::INVALID_POS}, {6, 6, L::INVALID_POS},
        {5, 7, L::INVALID_POS}, {3, 5, L::INVALID_POS}, {5, 5, L::INVALID_POS},
    };
    // A direction exists only for the four squares sharing an edge with the tree. Diagonals,
    // squares two away and the tree itself give INVALID_POS.
    for (const auto& c : cases) {
        const L link = BivoUtil::GetLinkDirection(5, 5, c.tentLine, c.tentCol);
        EXPECT_EQ(link, c.link) << c.tentLine << "," << c.tentCol;
        // The deltas lead from the tree back to the tent: up is -1 in lines and 0 in columns. They
        // are asked for real directions only, since other values can throw, as the check below
        // shows.
        if (link != L::INVALID_POS) {
            EXPECT_EQ(5 + BivoUtil::GetDeltaFromLink(true, link), c.tentLine);
            EXPECT_EQ(5 + BivoUtil::GetDeltaFromLink(false, link), c.tentCol);
        }
    }
    try {
        BivoUtil::GetDeltaFromLink(true, L::TREE_NOT_LINKED);
        FAIL();
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Invalid direction for delta:  TREE_NOT_LINKED");
    }
}

TEST(UtilTest, TreeLinkCharacters) {
    const std::pair<L, char> table[] = {{L::TREE_NOT_LINKED, '0'},
                                        {L::LINK_UP, '1'},
                                        {L::LINK_RIGHT, '2'},
                                        {L::LINK_DOWN, '3'},
                                        {L::LINK_LEFT, '4'}};
    for (const auto& [link, ch] : table) {
        EXPECT_EQ(BivoUtil::ConvertTreeLinkToChar(link), ch);
        EXPECT_EQ(BivoUtil::ConvertTreeCharToLink(ch), link);
    }
    // The two conversions treat bad input differently. An unknown character is logged and read as
    // no link, while a link value without a character throws. The capture has to exist before the
    // call to see its log line.
    LogCapture log;
    EXPECT_EQ(BivoUtil::ConvertTreeCharToLink('7'), L::TREE_NOT_LINKED);
    EXPECT_TRUE(log.Contains("Unknown tree link char: 7"));
    try {
        BivoUtil::ConvertTreeLinkToChar(L::INVALID_NOT_TREE);
        FAIL();
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Invalid tree link : INVALID_NOT_TREE");
    }
}

TEST(UtilTest, AdjacencyCountsSelfAndDiagonals) {
    EXPECT_TRUE(BivoUtil::IsSquaresAdjacent(3, 3, 3, 3));
    // Squares count as adjacent when lines and columns each differ by at most 1, so a square is
    // adjacent to itself. (5,4) fails because its line is 2 away, although its column is close
    // enough.
    EXPECT_TRUE(BivoUtil::IsSquaresAdjacent(3, 3, 4, 4));
    EXPECT_TRUE(BivoUtil::IsSquaresAdjacent(3, 3, 2, 3));
    EXPECT_FALSE(BivoUtil::IsSquaresAdjacent(3, 3, 3, 5));
    EXPECT_FALSE(BivoUtil::IsSquaresAdjacent(3, 3, 5, 4));
}

TEST(UtilTest, TimeTexts) {
    EXPECT_EQ(BivoUtil::FormatMinutesSecondsString(59), "00:59");
    EXPECT_EQ(BivoUtil::FormatMinutesSecondsString(0), "00:00");
    EXPECT_EQ(BivoUtil::FormatMinutesSecondsString(3599), "59:59");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The short text cannot show the hour, so
    // times from 3600 seconds on need the longer form.
    EXPECT_EQ(BivoUtil::FormatMinutesSecondsString(3725), "02:05");  // hours dropped
    EXPECT_EQ(BivoUtil::FormatHoursMinutesSecondsString(3725), "01:02:05");
    // Hours are padded to two digits but neither cut nor wrapped into days: 360000 / 3600 = 100.
    EXPECT_EQ(BivoUtil::FormatHoursMinutesSecondsString(360000), "100:00:00");
}

TEST(UtilTest, FileSuffixesAndCanvas) {
    EXPECT_EQ(BivoUtil::GetFilenameSuffix(SaveFileType::MAIN_FILE), "");
    EXPECT_EQ(BivoUtil::GetFilenameSuffix(SaveFileType::TEMP_WRITE), "_temp");
    EXPECT_EQ(BivoUtil::GetFilenameSuffix(SaveFileType::PREV_FILE), "_prev");
    try {
        // The cast makes a value outside the named ones, to reach the error branch. The message
        // shows it as a number because it has no name.
        BivoUtil::GetFilenameSuffix(static_cast<SaveFileType>(5));
        FAIL();
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Unknown fileType: 5");
    }
}

TEST(UtilTest, EnumerationNameTables) {
    // Going over the whole array means a new difficulty placed in it is checked in both
    // directions, by name and by number.
    for (auto t : BivoDifficultyTypeMethods::enumTypesArray) {
        const auto name = BivoDifficultyTypeMethods::GetStringOfType(t);
        EXPECT_EQ(BivoDifficultyTypeMethods::GetTypeFromString(name), t);
        EXPECT_EQ(BivoDifficultyTypeMethods::GetTypeFromDiffNum(
                      BivoDifficultyTypeMethods::GetDiffNumFromType(t)),
                  t);
    }
    EXPECT_EQ(BivoDifficultyTypeMethods::GetStringOfType(BivoDifficultyType::EXTREME), "EXTREME");
    EXPECT_EQ(BivoDifficultyTypeMethods::GetDiffNumFromType(BivoDifficultyType::INSANE), 5);
    // Difficulty numbers run from 1 to 5, unlike the factor in the board key, which starts at 0.
    // Both neighbours of that range throw std::out_of_range, whereas unknown names throw
    // GameError.
    EXPECT_THROW(BivoDifficultyTypeMethods::GetTypeFromDiffNum(0), std::out_of_range);
    EXPECT_THROW(BivoDifficultyTypeMethods::GetTypeFromDiffNum(6), std::out_of_range);
    EXPECT_EQ(BivoLinkDirectionTypeMethods::GetTypeFromString("LINK_DOWN"), L::LINK_DOWN);
    EXPECT_EQ(BivoSquareStateMethods::GetStringOfType(BivoSquareState::GRASS), "GRASS");
    EXPECT_EQ(BivoDirectionTypeMethods::GetTypeFromString("LEFT"), BivoDirectionType::LEFT);
    // Names must match exactly: case matters and a trailing space is not trimmed.
    const std::string bad[] = {"easy", "Easy", "EASY ", ""};
    for (const auto& text : bad) {
        try {
            BivoDifficultyTypeMethods::GetTypeFromString(text);
            FAIL() << text;
        } catch (const GameError& e) {
            EXPECT_EQ(std::string(e.what()), "Unknown type: " + text);
        }
    }
}

}  // namespace
}  // namespace bivo
