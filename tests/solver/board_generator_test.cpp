/*
 * Checks the boards BivoBoardGenerator makes: their sizes and tree counts, the rules their answers
 * obey, and how accepted and rejected attempts are handled. Each generator draws from a random
 * source passed in by reference, so a fixed seed and a fixed order of calls make every test
 * repeatable. The last tests run the fast line-mask fill beside the plain ReferenceFill on equally
 * seeded sources and require the same trees, tents and draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "model/board_raw.h"
#include "platform/core/game_error.h"
#include "reference_fill.h"
#include "solver/board_generator.h"
#include "solver/boardgen_random.h"
#include "solver/boardgen_solver.h"
#include "solver/tent_layout.h"

namespace bivo {
namespace {

using Diff = BivoDifficultyType;

constexpr const char* TUTORIAL_LINE = "1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;";

TEST(BoardGenerator, EasyBoardOneIsAlwaysTheTutorialBoard) {
    BivoBoardgenRandom random(3);
    BivoBoardGenerator generator(random);
    // Neither a forced size nor the random flag may change this board.
    for (const auto& [force, isRandom] : {std::pair{-1, false}, {9, true}, {4, false}}) {
        const auto board = generator.GenerateWithoutSolverV2(Diff::EASY, 1, force, isRandom);
        EXPECT_EQ(board->BuildTextLine(), TUTORIAL_LINE);
    }
    const auto accepted = generator.GenerateWithSolver(Diff::EASY, 1, nullptr);
    EXPECT_EQ(accepted->BuildTextLine(), TUTORIAL_LINE);
    EXPECT_TRUE(accepted->HasArrays());
}

// One size is enough for both sides because the expected boards are square.
struct SizeCase {
    Diff diff;
    std::int32_t boardNum;
    std::int32_t size;
    std::int32_t trees;
};

class BoardGeneratorSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BoardGeneratorSizes, FollowTheBoardNumber) {
    BivoBoardgenRandom random(11);
    BivoBoardGenerator generator(random);
    const SizeCase c = GetParam();
    const auto board = generator.GenerateWithoutSolverV2(c.diff, c.boardNum, -1, false);
    EXPECT_EQ(board->lines, c.size);
    EXPECT_EQ(board->cols, c.size);
    EXPECT_EQ(board->numTrees, c.trees);
    EXPECT_EQ(board->diffType, c.diff);
    EXPECT_EQ(board->boardNum, c.boardNum);
}

// Several neighbouring cases sit where the size drops back after its largest value: EASY 6 and 7
// go from 6 to 5, EXTREME 6 and 7 from 24 to 19, INSANE 9 and 10 from 33 to 25.
INSTANTIATE_TEST_SUITE_P(
    Examples, BoardGeneratorSizes,
    ::testing::Values(SizeCase{Diff::EASY, 2, 4, 3}, SizeCase{Diff::EASY, 4, 4, 3},
                      SizeCase{Diff::EASY, 5, 5, 5}, SizeCase{Diff::EASY, 6, 6, 7},
                      SizeCase{Diff::EASY, 7, 5, 5}, SizeCase{Diff::MEDIUM, 1, 7, 9},
                      SizeCase{Diff::MEDIUM, 20, 8, 12}, SizeCase{Diff::MEDIUM, 21, 8, 12},
                      SizeCase{Diff::MEDIUM, 22, 9, 16}, SizeCase{Diff::MEDIUM, 24, 11, 24},
                      SizeCase{Diff::HARD, 20, 13, 33}, SizeCase{Diff::HARD, 21, 13, 33},
                      SizeCase{Diff::HARD, 25, 17, 57}, SizeCase{Diff::EXTREME, 6, 24, 115},
                      SizeCase{Diff::EXTREME, 7, 19, 72}, SizeCase{Diff::INSANE, 5, 29, 171},
                      SizeCase{Diff::INSANE, 9, 33, 222}, SizeCase{Diff::INSANE, 10, 25, 125}));

TEST(BoardGenerator, TreeCountsBySize) {
    // Entry i belongs to size i + 4, so size 5 has 5 trees and size 33, the last of the 30
    // entries, has 222.
    const std::vector<std::int32_t> expected = {3,   5,   7,   9,   12,  16,  20,  24,  28,  33,
                                                39,  45,  51,  57,  64,  72,  80,  88,  96,  105,
                                                115, 125, 135, 145, 156, 171, 183, 196, 208, 222};
    for (std::int32_t n = 4; n <= 33; ++n) {
        EXPECT_EQ(BivoBoardGenerator::GetRandomNumberOfTreesBySize(n),
                  expected[static_cast<std::size_t>(n - 4)])
            << n;
    }
}

TEST(BoardGenerator, RandomSizesStayInTheirRange) {
    BivoBoardgenRandom random(5);
    BivoBoardGenerator generator(random);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(generator.GetRandomNumberOfLinesColsByDiff(Diff::INSANE, 3, true));
    }
    // The set is sorted, so its ends are the smallest and largest size drawn. Equality shows that
    // no draw left 25 to 33 and also that both limits can be reached.
    EXPECT_EQ(*seen.begin(), 25);
    EXPECT_EQ(*seen.rbegin(), 33);
}

// Every tree has its own tent next to it, tents never touch, and the counts are the tents'.
void ExpectAnswerObeysTheRules(BivoStaticBoardRaw& board) {
    // Has to come first: the index lists and counts are reached through pointers that are
    // dereferenced below.
    board.GetArraysOrParseIfNeeded(true);
    const auto& trees = *board.treesIndexes;
    const auto& tents = *board.tentsAnswerIndexes;
    // The loop pairs tree i with tent i, so unequal lengths must stop the check here.
    ASSERT_EQ(trees.size(), tents.size());
    ASSERT_EQ(static_cast<std::int32_t>(trees.size()), board.numTrees);
    std::vector<std::int32_t> lineCounts(static_cast<std::size_t>(board.lines), 0);
    std::vector<std::int32_t> colCounts(static_cast<std::size_t>(board.cols), 0);
    for (std::size_t i = 0; i < trees.size(); ++i) {
        // Lines and columns are compared separately so that the end of one line is not taken as
        // next to the start of the following one. With 5 columns, 16 and 17 differ by 0 and 1,
        // which sums to 1, while 4 and 5 differ by 1 and 4, which sums to 5.
        const std::int32_t dl = trees[i] / board.cols - tents[i] / board.cols;
        const std::int32_t dc = trees[i] % board.cols - tents[i] % board.cols;
        EXPECT_EQ(std::abs(dl) + std::abs(dc), 1) << "tent " << i << " is not next to its tree";
        ++lineCounts[static_cast<std::size_t>(tents[i] / board.cols)];
        ++colCounts[static_cast<std::size_t>(tents[i] % board.cols)];
    }
    EXPECT_EQ(lineCounts, *board.linesTentsCount);
    EXPECT_EQ(colCounts, *board.colsTentsCount);
    EXPECT_TRUE(IsTentLayoutValid(board.lines, board.cols, trees, *board.linesTentsCount,
                                  *board.colsTentsCount, tents));
}

TEST(BoardGenerator, EveryAnswerObeysTheRulesAndGivesItsCounts) {
    BivoBoardgenRandom random(8);
    BivoBoardGenerator generator(random);
    for (const Diff diff : BivoDifficultyTypeMethods::enumTypesArray) {
        // Starts at 2 because EASY board 1 is the fixed tutorial board.
        for (std::int32_t b = 2; b <= 12; ++b) {
            auto board = generator.GenerateWithoutSolverV2(diff, b, -1, false);
            ExpectAnswerObeysTheRules(*board);
        }
    }
}

TEST(BoardGenerator, AcceptedBoardIsSolvedAndKeepsItsTexts) {
    BivoBoardgenRandom random(21);
    BivoBoardGenerator generator(random);
    BivoBoardGenerator::BoardList failed;
    const auto board = generator.GenerateWithSolver(Diff::HARD, 3, &failed);
    EXPECT_EQ(board->lines, 14);
    EXPECT_TRUE(board->HasArrays());
    EXPECT_TRUE(board->HasTexts());
    // Solves from the text alone, which shows that the text line carries enough to rebuild the
    // puzzle.
    EXPECT_TRUE(BivoBoardgenSolver::RunSolver(board->BuildTextLine()));
    ExpectAnswerObeysTheRules(*board);
    // Retries keep the size that the board number sets, and the solver must fail on each board put
    // in the list. The list may be empty if the first attempt was accepted.
    for (const auto& rejected : failed) {
        EXPECT_EQ(rejected->lines, 14);
        EXPECT_FALSE(BivoBoardgenSolver::RunSolver(*rejected));
    }
}

TEST(BoardGenerator, FailedListStopsAtFiveThousand) {
    BivoBoardgenRandom random(2);
    BivoBoardGenerator generator(random);
    const auto filler = generator.GenerateWithoutSolverV2(Diff::EASY, 2, -1, false);
    // Leaves exactly one free place below the limit.
    BivoBoardGenerator::BoardList failed(4999, filler);
    // 33 x 33 boards are almost never accepted at the first attempt.
    std::int32_t rejected = 0;
    while (rejected < 3) {
        // A null result means that the attempt was rejected. Of the three rejections only the
        // first still fits.
        if (generator.GenerateWithSolverSingleAttempt(Diff::INSANE, 9, &failed) == nullptr) {
            ++rejected;
        }
    }
    EXPECT_EQ(failed.size(), 5000u);
    // The newest entry is a rejected 33-line board and the oldest is still the filler, so a full
    // list refuses new boards instead of dropping old ones.
    EXPECT_EQ(failed.back()->lines, 33);
    EXPECT_EQ(failed.front(), filler);
}

TEST(BoardGenerator, FillFailsWhenNoSquareTakesATree) {
    BivoBoardgenRandom random(1);
    BivoBoardGenerator generator(random);
    reference::ReferenceFill literal(random);
    BivoGenGrid grid(2);
    std::vector<SquarePos> trees;
    std::vector<SquarePos> tents;
    // On a 2 x 2 grid every square touches every other, so once the first tent stands no second
    // one can be placed. The fill returns false but leaves the first tree in the list, which is
    // why the lists are cleared before the second fill.
    EXPECT_FALSE(literal.FillBoardSquaresWithRandomTreesWithTents(grid, 2, trees, tents));
    EXPECT_EQ(trees.size(), 1u);
    trees.clear();
    tents.clear();
    EXPECT_FALSE(generator.FillWithLineMasks(2, 2, trees, tents));
    EXPECT_EQ(trees.size(), 1u);
}

TEST(BoardGenerator, SameSeedSameBoards) {
    BivoBoardgenRandom first(99);
    BivoBoardgenRandom second(99);
    BivoBoardGenerator a(first);
    BivoBoardGenerator b(second);
    // The random state carries over from board to board, so both generators must be asked for the
    // same boards in the same order.
    for (std::int32_t num = 2; num < 8; ++num) {
        EXPECT_EQ(a.GenerateWithoutSolverV2(Diff::MEDIUM, num, -1, false)->BuildTextLine(),
                  b.GenerateWithoutSolverV2(Diff::MEDIUM, num, -1, false)->BuildTextLine());
    }
}

// The mask fill must place the same trees and tents, draw for draw, as the square-by-square
// fill, including the draws of failed fills and of the exhaustive scan.
TEST(BoardGenerator, MaskFillMatchesTheSquareBySquareFill) {
    for (std::int32_t n = 2; n <= 33; ++n) {
        const std::int32_t numTrees = BivoBoardGenerator::GetRandomNumberOfTreesBySize(n);
        // Both sources get the same seed, and each size gets a different one.
        BivoBoardgenRandom literalRandom(static_cast<std::uint64_t>(n) * 7919);
        BivoBoardgenRandom maskRandom(static_cast<std::uint64_t>(n) * 7919);
        reference::ReferenceFill literal(literalRandom);
        BivoBoardGenerator masks(maskRandom);
        for (int fill = 0; fill < 60; ++fill) {
            // The reference fill works on a grid, so each round starts with an empty one; the mask
            // fill needs only the size.
            BivoGenGrid grid(n);
            std::vector<SquarePos> literalTrees;
            std::vector<SquarePos> literalTents;
            std::vector<SquarePos> maskTrees;
            std::vector<SquarePos> maskTents;
            const bool literalOk = literal.FillBoardSquaresWithRandomTreesWithTents(
                grid, numTrees, literalTrees, literalTents);
            const bool maskOk = masks.FillWithLineMasks(n, numTrees, maskTrees, maskTents);
            ASSERT_EQ(literalOk, maskOk) << "size " << n << " fill " << fill;
            ASSERT_EQ(literalTrees, maskTrees) << "size " << n << " fill " << fill;
            ASSERT_EQ(literalTents, maskTents) << "size " << n << " fill " << fill;
            // Equal next values show that both fills used up the same number of draws, even when
            // they failed. Taking one value from each also keeps the sources in step for the next
            // round.
            ASSERT_EQ(literalRandom.NextBits(), maskRandom.NextBits());
        }
    }
}

TEST(BoardGenerator, AnyRandomSourceGivesTheSameFillBothWays) {
    // A source that cannot skip draws: the mask fill makes the skipped draws one by one.
    SeededRandom literalRandom(4);
    SeededRandom maskRandom(4);
    reference::ReferenceFill literal(literalRandom);
    BivoBoardGenerator masks(maskRandom);
    for (int fill = 0; fill < 20; ++fill) {
        BivoGenGrid grid(30);
        // Success is not compared here: failed fills count too, since their partial lists must
        // match. A difference in the draws used would show up in the following rounds. The 183
        // trees are the normal count for size 30.
        std::vector<SquarePos> t1, e1, t2, e2;
        literal.FillBoardSquaresWithRandomTreesWithTents(grid, 183, t1, e1);
        masks.FillWithLineMasks(30, 183, t2, e2);
        ASSERT_EQ(t1, t2);
        ASSERT_EQ(e1, e2);
    }
}

}  // namespace
}  // namespace bivo
