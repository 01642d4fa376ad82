/*
 * Rejects a grid that the solver's masks and index arithmetic could not hold, throwing at the
 * first fault found, in the order size, counts, trees.
 */
#include "solver/solver_input.h"

#include <stdexcept>

#include "platform/core/format.h"

namespace bivo {

void CheckSolverInput(std::int32_t lines, std::int32_t cols,
                      const std::vector<std::int32_t>& treesIndexes,
                      const std::vector<std::int32_t>& linesTentsCount,
                      const std::vector<std::int32_t>& colsTentsCount) {
    if (lines < 0 || cols < 0 || lines > SOLVER_MAX_SIDE || cols > SOLVER_MAX_SIDE) {
        throw std::out_of_range(
            FormatComposite("Board size out of the solver's range: {0} x {1} (at most {2} x {2})",
                            lines, cols, SOLVER_MAX_SIDE));
    }
    if (static_cast<std::int64_t>(linesTentsCount.size()) != lines) {
        throw std::out_of_range(FormatComposite("Board has {0} line counts for {1} lines",
                                                linesTentsCount.size(), lines));
    }
    if (static_cast<std::int64_t>(colsTentsCount.size()) != cols) {
        throw std::out_of_range(FormatComposite("Board has {0} column counts for {1} columns",
                                                colsTentsCount.size(), cols));
    }
    // At most 60 * 60 = 3600. With no lines or no columns it is 0, so any tree fails here, and a
    // caller may divide by cols once a tree has passed. A square listed twice is not rejected.
    const std::int64_t squares = static_cast<std::int64_t>(lines) * cols;
    for (const std::int32_t k : treesIndexes) {
        if (k < 0 || k >= squares) {
            throw std::out_of_range(
                FormatComposite("Tree square outside the board: {0} ({1} x {2})", k, lines, cols));
        }
    }
}

}  // namespace bivo
