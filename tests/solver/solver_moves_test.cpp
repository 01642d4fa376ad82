/*
 * Checks the solver on small boards whose outcome can be worked out by hand. Some tests pass a
 * whole board line to RunSolver or run the moves together through RunAllMoves; others build a
 * BivoSolverMatch from bare sizes, trees and counts, prepare the grid with the square setters and
 * call one move, which returns whether it changed anything. In the printed grids T is a tree, # a
 * tent, G grass and a dot an undecided square.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/board_raw.h"
#include "platform/core/game_error.h"
#include "solver/boardgen_solver.h"
#include "solver/solver_match.h"
#include "solver_test_util.h"

namespace bivo {
namespace {

using State = BivoSolverSquareState;

// After two leading fields come lines, columns, number of trees, tree squares, tents per line,
// tents per column and the answer tents. Squares are numbered line by line from 0: on 5 columns
// tree 16 is (3,1).
constexpr const char* TUTORIAL_LINE = "1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;";

TEST(SolverRun, TutorialBoardIsSolvedWithItsFiveTents) {
    auto board = BivoStaticBoardRaw::BuildFromTextLine(TUTORIAL_LINE, true);
    BivoSolverMatch match(*board);
    EXPECT_TRUE(match.RunAllMoves());
    EXPECT_TRUE(match.IsSolved());
    EXPECT_EQ(match.BuildBoardText(),
              "#GTT#\n"
              "TG#GG\n"
              "TGGGG\n"
              "#T#GG\n"
              "GGGGG\n");
    EXPECT_TRUE(BivoBoardgenSolver::RunSolver(TUTORIAL_LINE));
}

// The first board carries an impossible answer and the second none; both are still solved, so the
// result comes from the trees and counts alone.
TEST(SolverRun, NeverReadsTheStoredAnswer) {
    EXPECT_TRUE(
        BivoBoardgenSolver::RunSolver("1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;1,1,1,1,1;;;"));
    EXPECT_TRUE(BivoBoardgenSolver::RunSolver("1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;;;;"));
}

TEST(SolverRun, BoardWithoutTreesAndZeroCountsIsAllGrass) {
    // The tree and answer fields are empty lists.
    auto board = BivoStaticBoardRaw::BuildFromTextLine("1;2;3;3;0;;0,0,0;0,0,0;;;;", true);
    BivoSolverMatch match(*board);
    EXPECT_TRUE(match.RunAllMoves());
    EXPECT_TRUE(match.IsSolved());
    EXPECT_EQ(match.BuildBoardText(), "GGG\nGGG\nGGG\n");
}

TEST(SolverRun, AmbiguousBoardIsNotSolved) {
    // Two layouts fit: tents on 3, 4, 13 or on 3, 5, 12.
    EXPECT_FALSE(BivoBoardgenSolver::RunSolver("1;2;4;4;3;7,8,9;1,1,0,1;1,1,0,1;3,4,13;;;"));
}

TEST(SolverRun, TentCountAloneIsNotSuccess) {
    // The tree on (0,2) has no square for its tent (lines 0 and 1 hold none), so the board has
    // no solution; yet the block moves place as many tents as there are trees.
    const std::string line = "1;2;4;4;2;2,12;0,0,1,1;1,1,0,0;;;;";
    auto board = BivoStaticBoardRaw::BuildFromTextLine(line, true);
    BivoSolverMatch match(*board);
    // RunAllMoves answers true once the number of tents is reached; IsSolved also demands a real
    // solution, and RunSolver follows the stricter answer.
    EXPECT_TRUE(match.RunAllMoves()) << match.BuildBoardText();
    EXPECT_FALSE(match.IsSolved());
    EXPECT_FALSE(BivoBoardgenSolver::RunSolver(line));
}

struct SolverErrorCase {
    const char* line;
    const char* message;
};

class SolverErrors : public ::testing::TestWithParam<SolverErrorCase> {};

TEST_P(SolverErrors, EndTheRunWithTheExactMessage) {
    try {
        BivoBoardgenSolver::RunSolver(GetParam().line);
        FAIL() << "no error for " << GetParam().line;
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, SolverErrors,
    ::testing::Values(
        SolverErrorCase{"1;2;3;3;0;;0,0,0;1,0,0;;;;",
                        "Has more tents than possible blocks!! Col: 0"},
        SolverErrorCase{"1;2;3;3;0;;0,1,0;0,0,0;;;;",
                        "Has more tents than possible blocks!! Line: 1"},
        SolverErrorCase{"1;2;3;2;3;1,3,5;1,0,1;1,0;;;;", "Placed more tents than header!! Col: 0"},
        SolverErrorCase{"1;2;2;3;3;3,4,5;1,0;1,0,1;;;;", "Placed more tents than header!! Line: 0"},
        SolverErrorCase{"1;2;5;5;3;1,2;2,1,0,2,0;2,0,2,0,1;;;;",
                        "ERROR parsing static board: numTrees doesnt match trees len: 2"},
        SolverErrorCase{"1;2;5;5;3", "Static Board string - string too small! Len[9]"},
        SolverErrorCase{"1;2;5;5;3;1,2,3;2,1,0,2,0",
                        "Static Board string - not enough fields!! Len[7]"}));

TEST(SolverRun, BoardsTheGridCannotHoldAreRefused) {
    std::string zeros = "0";
    for (int i = 1; i < 61; ++i) {
        zeros += ",0";
    }
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1;2;3;3;1;9;0,1,0;0,1,0;4;;;", "Tree square outside the board: 9 (3 x 3)"},
        {"1;2;3;3;1;4;0,1;0,1,0;4;;;", "Board has 2 line counts for 3 lines"},
        {"1;2;61;1;0;;" + zeros + ";0;;;;",
         "Board size out of the solver's range: 61 x 1 (at most 60 x 60)"},
    };
    for (const auto& [line, message] : cases) {
        try {
            BivoBoardgenSolver::RunSolver(line);
            ADD_FAILURE() << "no error for " << line;
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(SolverSquareState, NamesConvertBothWays) {
    for (const auto state : BivoSolverSquareStateMethods::enumTypesArray) {
        EXPECT_EQ(BivoSolverSquareStateMethods::GetTypeFromString(
                      BivoSolverSquareStateMethods::GetStringOfType(state)),
                  state);
    }
    EXPECT_EQ(BivoSolverSquareStateMethods::GetStringOfType(State::TREE), "TREE");
    try {
        BivoSolverSquareStateMethods::GetTypeFromString("tree");
        FAIL();
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Unknown type: tree");
    }
}

TEST(SolverMatchQueries, LinkedTreeOfNegativeIndexIsAnError) {
    BivoSolverMatch match(2, 2, {0}, {1, 0}, {0, 1});
    EXPECT_FALSE(match.IsTreeLinkedToAnyTent(0));
    try {
        match.IsTreeLinkedToAnyTent(-1);
        FAIL();
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "treeIndex < 0");
    }
}

TEST(SolverMatchQueries, BlocksAndMissingTents) {
    // One line of 9: grass on 2 and 6 leaves blocks of 2, 3 and 2.
    BivoSolverMatch match(1, 9, {}, {4}, std::vector<std::int32_t>(9, 0));
    match.SetSquareFromUnknownToGrassIfApplicable(0, 2);
    match.SetSquareFromUnknownToGrassIfApplicable(0, 6);
    EXPECT_EQ(match.GetUnknownBlockSizeHoriz(0, 0), 2);
    EXPECT_EQ(match.GetUnknownBlockSizeHoriz(0, 3), 3);
    EXPECT_EQ(match.GetUnknownBlockSizeHoriz(0, 2), 0);
    EXPECT_EQ(match.GetUnknownBlockSizeHoriz(0, 9), 0);
    // A block of n squares holds (n + 1) / 2 tents, rounded down, since tents may not touch: 2, 3
    // and 2 give 1 + 2 + 1.
    EXPECT_EQ(match.GetNumberOfPossibleTentBlocksHoriz(0), 1 + 2 + 1);
    // Avoiding columns 3..5 removes the middle block.
    EXPECT_EQ(match.GetNumberOfHorizBlocksSkippingSquaresAdjacentToCol(0, 4), 2);
    // Avoiding columns -1..1 removes the first block.
    EXPECT_EQ(match.GetNumberOfHorizBlocksSkippingSquaresAdjacentToCol(0, 0), 3);
    // The line is the second argument here, unlike in the calls above. Of the block 3..5 one
    // square remains once those next to the avoided column are left out.
    EXPECT_EQ(match.GetUnknownBlockSizeHorizWithAvoidingParam(3, 0, 5), 1);
    match.SetSquareFromUnknownToTent(0, 0);
    EXPECT_EQ(match.GetNumberOfMissingTentsHoriz(0), 3);
    // Column 0 has a header of 0 but now holds a tent. Setting a tent does not refuse this, so the
    // number missing can fall below zero.
    EXPECT_EQ(match.GetNumberOfMissingTentsVert(0), -1);
    EXPECT_TRUE(match.IsSquareAdjacentToAnyExistingTent(0, 1));
    EXPECT_FALSE(match.IsSquareAdjacentToAnyExistingTent(0, 0));
    EXPECT_EQ(match.GetBoardChar(0, 0), '#');
    EXPECT_EQ(match.GetBoardChar(0, 2), 'G');
    EXPECT_EQ(match.GetBoardChar(0, 1), '.');
}

TEST(SolverMoves, ColumnBlockOfFiveTakesThreeTents) {
    // Column 1 of a 7 x 3 grid: lines 1..5 unknown between two grass squares, header 3.
    BivoSolverMatch match(7, 3, {}, std::vector<std::int32_t>(7, 1), {1, 3, 1});
    match.SetSquareFromUnknownToGrassIfApplicable(0, 1);
    match.SetSquareFromUnknownToGrassIfApplicable(6, 1);
    EXPECT_TRUE(match.MakeMovePutTentsOnSameNumberOfBlocksVert());
    EXPECT_EQ(ColumnText(match, 1), "G#G#G#G");
    EXPECT_EQ(ColumnText(match, 0), ".......");
    EXPECT_EQ(ColumnText(match, 2), ".......");
    EXPECT_FALSE(match.GetSquare(1, 1).tentIndex >= 0);
}

TEST(SolverMoves, ColumnBlockOfTwoPutsGrassBesideIt) {
    // Column 1 of a 4 x 3 grid: lines 1 and 2 unknown, header 1.
    BivoSolverMatch match(4, 3, {}, std::vector<std::int32_t>(4, 1), {1, 1, 1});
    match.SetSquareFromUnknownToGrassIfApplicable(0, 1);
    match.SetSquareFromUnknownToGrassIfApplicable(3, 1);
    EXPECT_TRUE(match.MakeMovePutTentsOnSameNumberOfBlocksVert());
    EXPECT_EQ(match.BuildBoardText(),
              ".G.\n"
              "G.G\n"
              "G.G\n"
              ".G.\n");
    EXPECT_FALSE(match.MakeMovePutTentsOnSameNumberOfBlocksVert());
}

TEST(SolverMoves, LineBlockOfThreeAndLineBlockOfTwo) {
    // Line 1 of a 3 x 6 grid: "...G.." with header 3 holds 2 + 1 tents at most: all filled.
    BivoSolverMatch match(3, 6, {}, {1, 3, 1}, std::vector<std::int32_t>(6, 1));
    match.SetSquareFromUnknownToGrassIfApplicable(1, 3);
    // The block of three can take its two tents in one way only, so it is filled. The block of two
    // gets grass above and below, because its tent may be on either square.
    EXPECT_TRUE(match.MakeMovePutTentsOnSameNumberOfBlocksHoriz());
    EXPECT_EQ(match.BuildBoardText(),
              "....GG\n"
              "#G#G..\n"
              "....GG\n");
}

TEST(SolverMoves, TreeWithOneFreeSquareGetsItsLinkedTent) {
    // Tree on (2,2): up free, down touches the tent on (4,3), left and right grass.
    BivoSolverMatch match(5, 5, {12}, std::vector<std::int32_t>(5, 1),
                          std::vector<std::int32_t>(5, 1));
    match.SetSquareFromUnknownToGrassIfApplicable(2, 1);
    match.SetSquareFromUnknownToGrassIfApplicable(2, 3);
    match.SetSquareFromUnknownToTent(4, 3);
    EXPECT_TRUE(match.MakeMovePutTentOnTreesWithOnlyOneUnknownSquare());
    EXPECT_EQ(match.GetSquare(1, 2).squareState, State::TENT);
    EXPECT_EQ(match.GetSquare(1, 2).tentIndex, 0);
    EXPECT_TRUE(match.IsTreeLinkedToAnyTent(0));
    EXPECT_EQ(match.GetSquare(3, 2).squareState, State::UNKNOWN);
}

// The tent above may already belong to this tree. Without the skip the move would act: (1,0) is
// grass and (1,2) touches the tent, so (2,1) is the one free square.
TEST(SolverMoves, TreeNextToAnUnlinkedTentIsSkipped) {
    BivoSolverMatch match(3, 3, {4}, {1, 1, 1}, {1, 1, 1});
    match.SetSquareFromUnknownToTent(0, 1);
    match.SetSquareFromUnknownToGrassIfApplicable(1, 0);
    EXPECT_FALSE(match.MakeMovePutTentOnTreesWithOnlyOneUnknownSquare());
}

TEST(SolverMoves, TentBetweenLinkedAndUnlinkedTreeLinksToTheUnlinkedOne) {
    // Trees on (1,0) and (1,2); the tree on (1,0) already owns the tent on (0,0).
    BivoSolverMatch match(3, 3, {3, 5}, {1, 1, 0}, {1, 1, 0});
    // The last two arguments are the tree's line and column. The link stored is the tree's place
    // in the list, 0, and not its square number 3.
    ASSERT_TRUE(match.SetSquareFromUnknownToTent(0, 0, 1, 0));
    ASSERT_EQ(match.GetSquare(0, 0).tentIndex, 0);
    match.SetSquareFromUnknownToTent(1, 1);
    EXPECT_TRUE(match.MakeMovePutLinksTentsToTrees());
    EXPECT_EQ(match.GetSquare(1, 1).tentIndex, 1);
    EXPECT_TRUE(match.IsTreeLinkedToAnyTent(1));
}

// Either tree could own the tent, and a guess could leave the other one without its own.
TEST(SolverMoves, TentBetweenTwoUnlinkedTreesStaysUnlinked) {
    BivoSolverMatch match(3, 3, {3, 5}, {0, 1, 0}, {0, 1, 0});
    match.SetSquareFromUnknownToTent(1, 1);
    EXPECT_FALSE(match.MakeMovePutLinksTentsToTrees());
    EXPECT_EQ(match.GetSquare(1, 1).tentIndex, -1);
}

TEST(SolverMoves, SquareThatWouldBeTheOnlyTentOfTwoTreesIsGrass) {
    // X on (1,1); trees above (0,1) and to the right (1,2). The tree above has only X (its far
    // square is off the board); the tree to the right has X or (1,3), which is grass.
    BivoSolverMatch match(3, 4, {1, 6}, {1, 1, 0}, {0, 1, 1, 0});
    match.SetSquareFromUnknownToGrassIfApplicable(1, 3);
    // A tent on X would also bar (0,0), (0,2) and (2,2), which touch it diagonally. X would then
    // be the only tent square of both trees, and one tent cannot serve two.
    EXPECT_TRUE(match.MakeMovePutGrassBecausePuttingTentWouldLinkToTwoTrees());
    EXPECT_EQ(match.GetSquare(1, 1).squareState, State::GRASS);
}

TEST(SolverMoves, SquareThatWouldLeaveADiagonalTreeWithoutTentIsGrass) {
    // Tree on (1,1) with grass above and to the left; a tent on (2,2) would touch both squares
    // that remain to it.
    BivoSolverMatch match(3, 3, {4}, {0, 0, 1}, {0, 0, 1});
    match.SetSquareFromUnknownToGrassIfApplicable(0, 1);
    match.SetSquareFromUnknownToGrassIfApplicable(1, 0);
    EXPECT_TRUE(match.MakeMovePutGrassBecausePuttingTentWouldKillAnAdjacentTree());
    EXPECT_EQ(match.GetSquare(2, 2).squareState, State::GRASS);
    EXPECT_EQ(match.GetSquare(2, 1).squareState, State::UNKNOWN);
}

TEST(SolverMoves, SquareThatWouldEmptyTheNextLineIsGrass) {
    // Line 0 needs 2 tents in "..G.." ... only one is left once columns 2..4 are avoided.
    BivoSolverMatch match(2, 5, {}, {2, 0}, std::vector<std::int32_t>(5, 1));
    match.SetSquareFromUnknownToGrassIfApplicable(0, 2);
    EXPECT_TRUE(match.MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentLineInvalidHoriz());
    EXPECT_EQ(match.BuildBoardText(),
              "..G..\n"
              "GG.GG\n");
}

}  // namespace
}  // namespace bivo
