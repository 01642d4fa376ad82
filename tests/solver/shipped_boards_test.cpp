// Every board the game ships: it parses, its counts are those of its answer, its answer obeys the
// rules, and deduction alone solves it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/board_raw.h"
#include "solver/board_generator.h"
#include "solver/boardgen_random.h"
#include "solver/boardgen_solver.h"
#include "solver/tent_layout.h"
#include "solver_test_util.h"

namespace bivo {
namespace {

// One list file with the difficulty that each of its boards must carry.
struct ShippedList {
    BivoDifficultyType diff;
    const char* fileName;
    // A floor on the list's length: without it an empty file would pass, as the loop over its
    // lines would check nothing.
    std::size_t minimumBoards;
};

class ShippedBoards : public ::testing::TestWithParam<ShippedList> {};

TEST_P(ShippedBoards, ParseMatchTheirAnswerAndAreSolvedByDeduction) {
    const ShippedList list = GetParam();
    const std::vector<std::string> lines = ReadShippedList(list.fileName);
    ASSERT_GE(lines.size(), list.minimumBoards);

    // One generator serves the whole list, and only to look up the expected size; no board is
    // generated here.
    BivoBoardgenRandom random(0);
    BivoBoardGenerator sizes(random);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto board = BivoStaticBoardRaw::BuildFromTextLine(line, false);
        // Has to come before the checks below, which dereference the board's arrays.
        board->GetArraysOrParseIfNeeded(true);
        SCOPED_TRACE(std::string(list.fileName) + " line " + std::to_string(i + 1));
        // Writing the board back must give the same text, character for character.
        EXPECT_EQ(board->BuildTextLine(), line);
        EXPECT_EQ(board->diffType, list.diff);
        // Board numbers start at 1 and follow the order of the lines, so inserting or removing a
        // line breaks those after it.
        EXPECT_EQ(board->boardNum, static_cast<std::int32_t>(i + 1));
        // The tutorial board is held to its exact text and is exempt from the size and tree count
        // rules.
        if (board->IsTutorialMatch()) {
            EXPECT_EQ(line, "1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;");
        } else {
            const std::int32_t size =
                sizes.GetRandomNumberOfLinesColsByDiff(list.diff, board->boardNum, false);
            EXPECT_EQ(board->lines, size);
            EXPECT_EQ(board->cols, size);
            EXPECT_EQ(board->numTrees, BivoBoardGenerator::GetRandomNumberOfTreesBySize(size));
        }

        const auto& trees = *board->treesIndexes;
        const auto& tents = *board->tentsAnswerIndexes;
        // The loop pairs tent t with tree t, so the lists must be equally long.
        ASSERT_EQ(tents.size(), trees.size());
        std::vector<std::int32_t> lineCounts(static_cast<std::size_t>(board->lines), 0);
        std::vector<std::int32_t> colCounts(static_cast<std::size_t>(board->cols), 0);
        for (std::size_t t = 0; t < tents.size(); ++t) {
            // Both range checks must stop the test, because the index is used to address the
            // counts next.
            ASSERT_GE(tents[t], 0);
            ASSERT_LT(tents[t], board->lines * board->cols);
            ++lineCounts[static_cast<std::size_t>(tents[t] / board->cols)];
            ++colCounts[static_cast<std::size_t>(tents[t] % board->cols)];
            // Steps between tent and tree along lines and columns: tree 3 and tent 4 of the
            // tutorial board are (0, 3) and (0, 4), so 0 + 1 = 1. A diagonal neighbour would give
            // 2.
            const std::int32_t distance =
                std::abs(trees[t] / board->cols - tents[t] / board->cols) +
                std::abs(trees[t] % board->cols - tents[t] % board->cols);
            EXPECT_EQ(distance, 1) << "answer tent " << t << " is not next to its tree";
        }
        EXPECT_EQ(lineCounts, *board->linesTentsCount);
        EXPECT_EQ(colCounts, *board->colsTentsCount);
        EXPECT_TRUE(IsTentLayoutValid(board->lines, board->cols, trees, *board->linesTentsCount,
                                      *board->colsTentsCount, tents));
        EXPECT_TRUE(BivoBoardgenSolver::RunSolver(*board));
        // Stops at the first bad board, so that one fault does not repeat for hundreds of lines.
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ShippedBoards,
    ::testing::Values(ShippedList{BivoDifficultyType::EASY, "boards_easy.txt", 400},
                      ShippedList{BivoDifficultyType::MEDIUM, "boards_medium.txt", 400},
                      ShippedList{BivoDifficultyType::HARD, "boards_hard.txt", 400},
                      ShippedList{BivoDifficultyType::EXTREME, "boards_extreme.txt", 300},
                      ShippedList{BivoDifficultyType::INSANE, "boards_insane.txt", 200}));

}  // namespace
}  // namespace bivo
