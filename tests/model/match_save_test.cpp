/*
 * Checks what a match hands out to be stored and what it accepts back: the record of a running
 * match, its reload into a new match, and the best time of a finished one. The tests mark squares,
 * add playing time and then ask for the record, which is an empty optional when there is nothing
 * to save. Loading takes the whole of a record or none of it, so a damaged one has to leave the
 * match as if newly built. Link digits follow the trees in grid order, not in the order of the
 * board text.
 */
#include <gtest/gtest.h>

#include "match_fixture.h"

namespace bivo {
namespace {

using L = BivoLinkDirectionType;

// Trees in board-line order (2,0) then (0,2): the save lists links in grid order.
std::shared_ptr<BivoStaticBoardRaw> Board() {
    // Squares are numbered line * 3 + column, so 6 and 2 are the trees (2,0) and (0,2), and the
    // answer 3,5 puts the tents on (1,0) and (1,2). The two lists between them are the tents per
    // line and per column.
    return BivoStaticBoardRaw::BuildFromTextLine("2;9;3;3;2;6,2;0,2,0;1,0,1;3,5;;;", true);
}

TEST(MatchSaveTest, OngoingStateOutFollowsTimeAndMarking) {
    struct Case {
        float seconds;
        bool marked;
        bool saved;
        int time;
    };
    // A marked board is not yet saved at 5.0 seconds but is at 5.5; an unmarked one is refused at
    // 59 and saved at 60. The stored time drops the fraction, so 125.9 becomes 125.
    const Case cases[] = {
        {5.0f, true, false, 0},   {5.5f, true, true, 5},     {59.0f, false, false, 0},
        {60.0f, false, true, 60}, {125.9f, true, true, 125},
    };
    for (const auto& c : cases) {
        test::TestEnvironment env;
        auto match = BivoCurrentMatch::BuildFromStatic(Board(), 0, env.Build());
        if (c.marked) {
            match->HandleToggleSquare(1, 1);
        }
        match->AddPlayedSeconds(c.seconds);
        const auto data = match->BuildOngoingSaveData();
        ASSERT_EQ(data.has_value(), c.saved) << c.seconds;
        if (data) {
            EXPECT_EQ(data->currentMatchTime, c.time);
            EXPECT_EQ(data->boardNum, 9);
            EXPECT_EQ(data->diffType, BivoDifficultyType::MEDIUM);
        }
    }
}

TEST(MatchSaveTest, SquaresAndLinksRoundTrip) {
    test::TestEnvironment env;
    auto match = BivoCurrentMatch::BuildFromStatic(Board(), 0, env.Build());
    test::MarkSquares(*match, {"G#T", "#..", "T.G"});
    match->ToggleSquareLink(0, 2, L::LINK_LEFT);
    match->ToggleSquareLink(2, 0, L::LINK_UP);
    match->AddPlayedSeconds(30.0f);
    auto data = match->BuildOngoingSaveData();
    ASSERT_TRUE(data.has_value());
    // Squares run line by line, 1 for grass, 2 for a tent and 0 for unknown squares and trees: G#T
    // gives 120, #.. gives 200 and T.G gives 001.
    EXPECT_EQ(data->squaresStateString, "120200001");
    EXPECT_EQ(data->treeLinksString, "41");  // (0,2) first, then (2,0)

    auto loaded = BivoCurrentMatch::BuildFromStatic(Board(), 0, env.Build());
    loaded->LoadMatchStateFromSave(data);
    EXPECT_EQ(test::DrawMatch(*loaded), test::DrawMatch(*match));
    EXPECT_EQ(loaded->GetTreeLink(0, 2), L::LINK_LEFT);
    EXPECT_EQ(loaded->GetTreeLink(2, 0), L::LINK_UP);
    EXPECT_EQ(loaded->totalMatchSeconds, 30.0f);
    EXPECT_EQ(loaded->GetCountOfPlacedTents(), 2);
    // Loading records no undo steps, so undo cannot step back behind the loaded marking.
    EXPECT_TRUE(loaded->undoSteps.empty());
    EXPECT_TRUE(env.toasts.empty());

    // A shorter squares text leaves the rest unknown; no record changes nothing.
    auto shorter = BivoCurrentMatch::BuildFromStatic(Board(), 0, env.Build());
    shorter->LoadMatchStateFromSave(
        BivoOngoingMatchSaveData{BivoDifficultyType::MEDIUM, 9, 7, "1", ""});
    EXPECT_EQ(test::DrawMatch(*shorter), (std::vector<std::string>{"G.T", "...", "T.."}));
    shorter->LoadMatchStateFromSave(std::nullopt);
    EXPECT_EQ(shorter->totalMatchSeconds, 7.0f);
}

TEST(MatchSaveTest, DamagedSavesLeaveAFreshBoard) {
    // Trees (0,1) and (2,1) share the neighbour (1,1); the board is typed without its answer.
    const std::string sharedBoard = "2;9;3;3;2;1,7;0,1,0;0,1,0;;;;";
    struct Case {
        const char* name;
        std::string squares, links;
        std::string board = "";
    };
    // Link digit 1 points up, 3 down and 4 left. In "30" the tree (0,2) points down at (1,2),
    // which holds no tent. In "31" the tree (0,1) points down and (2,1) points up, so both claim
    // the tent on (1,1).
    const Case cases[] = {
        {"digit 7", "120270001", "00"},
        {"squares beyond the board", "1202000010", "00"},
        {"links beyond the trees", "120200001", "000"},
        {"a mark on a tree", "122200001", "00"},
        {"link towards no tent", "120200001", "30"},
        {"two trees on one tent", "000020000", "31", sharedBoard},
    };
    for (const auto& c : cases) {
        test::TestEnvironment env;
        auto match = BivoCurrentMatch::BuildFromStatic(
            c.board.empty() ? Board() : BivoStaticBoardRaw::BuildFromTextLine(c.board, true), 0,
            env.Build());
        const std::string& squares = c.squares;
        const std::string& links = c.links;
        match->LoadMatchStateFromSave(
            BivoOngoingMatchSaveData{BivoDifficultyType::MEDIUM, 9, 40, squares, links});
        EXPECT_EQ(env.toasts, std::vector<std::string>{"Error loading save"}) << c.name;
        EXPECT_EQ(env.errorCodes, std::vector<std::string>{"ERROR_LOADING_SAVE_1_ 9"}) << c.name;
        // The record carried 40 seconds. They are refused together with the marking, even where
        // the links alone are bad.
        EXPECT_EQ(match->totalMatchSeconds, 0.0f) << c.name;
        EXPECT_EQ(match->GetCountOfPlacedTents(), 0) << c.name;
        for (int l = 0; l < 3; ++l) {
            for (int col = 0; col < 3; ++col) {
                EXPECT_EQ(match->GetSquareState(l, col), BivoSquareState::UNKNOWN) << c.name;
                if (match->HasTreeAt(l, col)) {
                    EXPECT_EQ(match->GetTreeLink(l, col), L::TREE_NOT_LINKED) << c.name;
                }
            }
        }
    }
}

TEST(MatchSaveTest, FinishedTimes) {
    struct Case {
        float seconds;
        int previousBest;
        int best;
    };
    // Times are cut to whole seconds and 3.0 is raised to 5. A previous best of 0 or 4 is ignored
    // while 5 counts; otherwise the smaller time wins, so 40.9 against 41 gives 40.
    const Case cases[] = {{3.0f, 0, 5},   {40.0f, 30, 30}, {40.0f, 0, 40},
                          {40.0f, 4, 40}, {40.9f, 41, 40}, {40.0f, 5, 5}};
    for (const auto& c : cases) {
        test::TestEnvironment env;
        auto match = BivoCurrentMatch::BuildFromStatic(Board(), c.previousBest, env.Build());
        EXPECT_FALSE(match->BuildFinishedMatchData().has_value());
        test::MarkSquares(*match, {"G.T", "#.#", "T.G"});
        ASSERT_TRUE(match->hasFinished);
        // Time added after the finish still enters the result, so the test can finish the board
        // first and set the time afterwards.
        match->AddPlayedSeconds(c.seconds);
        const auto data = match->BuildFinishedMatchData();
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->bestTimeSecs, c.best) << c.seconds << " / " << c.previousBest;
        EXPECT_FALSE(match->BuildOngoingSaveData().has_value());
    }
}

TEST(MatchSaveTest, SaveDigitsAndTreeOrder) {
    EXPECT_EQ(BivoCurrentMatch::GetValueOfSquareState(BivoSquareState::TENT), 2);
    EXPECT_EQ(BivoCurrentMatch::GetStateOfSquareValue(1), BivoSquareState::GRASS);
    try {
        BivoCurrentMatch::GetStateOfSquareValue(3);
        FAIL();
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Square state int invalid!!");
    }
    test::TestEnvironment env;
    auto match = BivoCurrentMatch::BuildFromStatic(Board(), 0, env.Build());
    // Index 0 is (0,2) and index 1 is (2,0), the reverse of the board text. Stored link digits use
    // this order, so another one would attach them to the wrong trees.
    EXPECT_EQ(match->ConvertTreeIndexToLineCol(true, 0), 0);
    EXPECT_EQ(match->ConvertTreeIndexToLineCol(false, 0), 2);
    EXPECT_EQ(match->ConvertTreeIndexToLineCol(true, 1), 2);
    try {
        match->ConvertTreeIndexToLineCol(true, 2);
        FAIL();
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Tree index not found: 2");
    }
}

}  // namespace
}  // namespace bivo
