// On every shipped board, the next deduction, asked again and again from an empty marking and done
// each time, reaches the stored answer; and every step it takes agrees with that answer. The walk
// asks the finder that never reads the answer, so the answer only checks it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/board_raw.h"
#include "model/grid.h"
#include "solver/boardgen_solver.h"
#include "solver/deduction_finder.h"
#include "solver_test_util.h"

namespace bivo {
namespace {

// Under the sanitizers every board takes ten times as long: there every tenth board of each list
// runs (every board of every list runs in the release build).
#ifdef BIVO_SANITIZED_TESTS
constexpr std::size_t BOARD_STRIDE = 10;
#else
constexpr std::size_t BOARD_STRIDE = 1;
#endif

struct StepsOnList {
    const char* fileName;
};

class DeductionOnShippedBoards : public ::testing::TestWithParam<StepsOnList> {};

TEST_P(DeductionOnShippedBoards, StepsFromAnEmptyMarkingReachTheAnswer) {
    const std::vector<std::string> lines = ReadShippedList(GetParam().fileName);
    ASSERT_FALSE(lines.empty()) << GetParam().fileName;
    for (std::size_t i = 0; i < lines.size(); i += BOARD_STRIDE) {
        SCOPED_TRACE(std::string(GetParam().fileName) + " line " + std::to_string(i + 1));
        const auto board = BivoStaticBoardRaw::BuildFromTextLine(lines[i], true);
        // A shipped board is one the solver accepts; a board it refused would have no walk.
        ASSERT_TRUE(BivoBoardgenSolver::RunSolver(*board));
        BivoGrid<bool> answer(board->lines, board->cols, false);
        BivoGrid<bool> tree(board->lines, board->cols, false);
        for (const std::int32_t k : *board->tentsAnswerIndexes) {
            answer(k / board->cols, k % board->cols) = true;
        }
        for (const std::int32_t k : *board->treesIndexes) {
            tree(k / board->cols, k % board->cols) = true;
        }
        BivoGrid<BivoSquareState> marking(board->lines, board->cols, BivoSquareState::UNKNOWN);
        std::int32_t undecided = board->lines * board->cols - board->numTrees;
        while (undecided > 0) {
            const auto step = BivoDeductionFinder::FindNextDeduction(*board, marking);
            ASSERT_TRUE(step.has_value()) << undecided << " squares left undecided";
            ASSERT_FALSE(step->decided.empty());
            for (const auto& [square, state] : step->decided) {
                const SquarePos s = square;
                ASSERT_FALSE(tree(s.line, s.col));
                ASSERT_EQ(marking(s.line, s.col), BivoSquareState::UNKNOWN)
                    << BivoDeductionRuleTypeMethods::GetStringOfType(step->rule);
                ASSERT_EQ(state == BivoSquareState::TENT, answer(s.line, s.col))
                    << BivoDeductionRuleTypeMethods::GetStringOfType(step->rule) << " at " << s.line
                    << "," << s.col;
                marking(s.line, s.col) = state;
                --undecided;
            }
        }
        EXPECT_FALSE(BivoDeductionFinder::BuildNextStep(*board, marking, false).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, DeductionOnShippedBoards,
                         ::testing::Values(StepsOnList{"boards_easy.txt"},
                                           StepsOnList{"boards_medium.txt"},
                                           StepsOnList{"boards_hard.txt"},
                                           StepsOnList{"boards_extreme.txt"},
                                           StepsOnList{"boards_insane.txt"}),
                         [](const ::testing::TestParamInfo<StepsOnList>& info) {
                             std::string name = info.param.fileName;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace bivo
