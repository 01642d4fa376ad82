// The rules that read a row's or a column's count of tents.

#include "solver/deduction_rules.h"

namespace bivo::deduction_rules {
namespace {

// The scan order settles which instance is shown when several lines qualify.
constexpr BivoSolverAxis COLUMNS_THEN_ROWS[] = {BivoSolverAxis::VERT, BivoSolverAxis::HORIZ};
constexpr BivoSolverAxis ROWS_THEN_COLUMNS[] = {BivoSolverAxis::HORIZ, BivoSolverAxis::VERT};

// Calls visit(start, length) for each run of undecided squares along a row or column.
template <typename Visit>
void ForEachRun(const BivoDeductionGrid& grid, BivoSolverAxis axis, std::int32_t index,
                Visit visit) {
    const std::int32_t length = grid.LengthOf(axis);
    std::int32_t i = 0;
    while (i < length) {
        std::int32_t end = i;
        while (end < length) {
            const SquarePos square = BivoDeductionGrid::Along(axis, index, end);
            if (!grid.IsUnknown(square.line, square.col)) {
                break;
            }
            ++end;
        }
        // A decided square where a run would start gives end == i, and no empty run is reported.
        if (end > i) {
            visit(i, end - i);
        }
        // The square at end is already known not to be undecided, so the scan resumes after it.
        // Undecided squares at 1, 2 and 4 of a line of five give visit(1, 2) and visit(4, 1).
        i = end + 1;
    }
}

// A line whose free squares can hold exactly the tents it still needs (at least one), read from
// the solver's line masks.
bool IsFullyConstrained(const BivoDeductionGrid& grid, BivoSolverAxis axis, std::int32_t index) {
    // Without the test for a missing tent, a finished line with no free squares would pass as 0 ==
    // 0.
    const std::int32_t missing = grid.Match().GetNumberOfMissingTents(axis, index);
    return missing > 0 && grid.Match().GetNumberOfPossibleTentBlocks(axis, index) == missing;
}

// A line that holds all its tents and still has undecided squares.
bool IsCompleteButOpen(const BivoDeductionGrid& grid, BivoSolverAxis axis, std::int32_t index) {
    return grid.Match().GetNumberOfMissingTents(axis, index) == 0 &&
           grid.Match().GetNumberOfPossibleTentBlocks(axis, index) > 0;
}

// The first row or column, columns first, that the test accepts and for which build decides at
// least one square; the step carries the line's count.
template <typename Accept, typename Build>
std::optional<BivoDeductionData> FindFirstLine(const BivoDeductionGrid& grid,
                                               BivoDeductionRuleType rule, Accept accept,
                                               Build build) {
    for (const BivoSolverAxis axis : COLUMNS_THEN_ROWS) {
        for (std::int32_t index = 0; index < grid.CountOf(axis); ++index) {
            if (!accept(axis, index)) {
                continue;
            }
            // Each candidate line starts from a fresh step, so nothing from a rejected line
            // carries over.
            BivoDeductionData step;
            step.rule = rule;
            build(step, axis, index);
            // An accepted line may still decide nothing, for instance when its runs are all of the
            // length the rule skips; the search then goes on to the next line.
            if (!step.decided.empty()) {
                step.premiseLines.push_back(grid.CountLine(axis, index));
                return step;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<BivoDeductionData> FindLineHasAllTents(const BivoDeductionGrid& grid) {
    return FindFirstLine(
        grid, BivoDeductionRuleType::LINE_HAS_ALL_TENTS,
        [&](BivoSolverAxis axis, std::int32_t index) {
            return IsCompleteButOpen(grid, axis, index);
        },
        [&](BivoDeductionData& step, BivoSolverAxis axis, std::int32_t index) {
            // With no tent missing, the whole line is settled in one step, across all its runs.
            ForEachRun(grid, axis, index, [&](std::int32_t start, std::int32_t length) {
                for (std::int32_t i = start; i < start + length; ++i) {
                    step.decided.push_back(
                        {BivoDeductionGrid::Along(axis, index, i), BivoSquareState::GRASS});
                }
            });
            step.premiseSquares = grid.TentsOfLine(axis, index);
        });
}

// When the missing tents equal the most the line can hold, each run must hold its own maximum. An
// odd run does that in one way only, with tents on its first, third and so on to its last square.
std::optional<BivoDeductionData> FindRunsHoldExactly(const BivoDeductionGrid& grid) {
    return FindFirstLine(
        grid, BivoDeductionRuleType::RUNS_HOLD_EXACTLY,
        [&](BivoSolverAxis axis, std::int32_t index) {
            return IsFullyConstrained(grid, axis, index);
        },
        [&](BivoDeductionData& step, BivoSolverAxis axis, std::int32_t index) {
            ForEachRun(grid, axis, index, [&](std::int32_t start, std::int32_t length) {
                // A run of 5 must hold 3 tents and becomes tent, grass, tent, grass, tent. A run
                // of 4 holds 2 in several ways, such as squares 0 and 2 or 1 and 3, so the
                // condition skips even runs.
                for (std::int32_t i = 0; length % 2 == 1 && i < length; ++i) {
                    step.decided.push_back(
                        {BivoDeductionGrid::Along(axis, index, start + i),
                         i % 2 == 0 ? BivoSquareState::TENT : BivoSquareState::GRASS});
                }
            });
            step.premiseSquares = grid.TentsOfLine(axis, index);
        });
}

// Premises: the squares of the pairs whose sides it decides.
std::optional<BivoDeductionData> FindPairsTouchSides(const BivoDeductionGrid& grid) {
    // In a line filled to its maximum, an even run splits into pairs of neighbouring squares with
    // exactly one tent each. Whichever square of a pair takes the tent, it touches both squares
    // beside that pair in each adjacent line, so those must be grass.
    return FindFirstLine(
        grid, BivoDeductionRuleType::PAIRS_TOUCH_SIDES,
        [&](BivoSolverAxis axis, std::int32_t index) {
            return IsFullyConstrained(grid, axis, index);
        },
        [&](BivoDeductionData& step, BivoSolverAxis axis, std::int32_t index) {
            ForEachRun(grid, axis, index, [&](std::int32_t start, std::int32_t length) {
                if (length % 2 != 0) {
                    return;
                }
                // Remembers the size before this run, so that the run becomes a premise only if it
                // decided something itself, not because an earlier run of the line did.
                const std::size_t before = step.decided.size();
                for (const std::int32_t side : {index - 1, index + 1}) {
                    // Only squares level with the run are certain: one beyond its end would touch
                    // the end square alone, which may stay without a tent. On a border line one
                    // side lies off the board, where IsUnknown is false.
                    for (std::int32_t i = start; i < start + length; ++i) {
                        const SquarePos square = BivoDeductionGrid::Along(axis, side, i);
                        if (grid.IsUnknown(square.line, square.col)) {
                            step.decided.push_back({square, BivoSquareState::GRASS});
                        }
                    }
                }
                for (std::int32_t i = start; step.decided.size() > before && i < start + length;
                     ++i) {
                    step.premiseSquares.push_back(BivoDeductionGrid::Along(axis, index, i));
                }
            });
        });
}

// Tries a tent on each undecided square in turn and looks at the lines on either side. If the
// squares left there could no longer hold the missing tents, the tried square must be grass; one
// square is decided per step.
std::optional<BivoDeductionData> FindWouldStarveNextLine(const BivoDeductionGrid& grid) {
    for (const BivoSolverAxis axis : ROWS_THEN_COLUMNS) {
        for (std::int32_t index = 0; index < grid.CountOf(axis); ++index) {
            for (std::int32_t along = 0; along < grid.LengthOf(axis); ++along) {
                const SquarePos square = BivoDeductionGrid::Along(axis, index, along);
                if (!grid.IsUnknown(square.line, square.col)) {
                    continue;
                }
                for (const std::int32_t other : {index - 1, index + 1}) {
                    if (other < 0 || other >= grid.CountOf(axis)) {
                        continue;
                    }
                    // The solver's line masks answer this at once; the full figures only for
                    // the step found.
                    const BivoSolverMatch& match = grid.Match();
                    // Suppose the other line misses 2 tents and its free squares are 0 to 3. A
                    // tent at along 1 rules out 0 to 2, leaving room for 1, which is fewer than 2,
                    // so the square is grass. A line missing no tent never passes this test.
                    if (match.GetNumberOfBlocksSkippingSquaresAdjacentTo(axis, other, along) >=
                        match.GetNumberOfMissingTents(axis, other)) {
                        continue;
                    }
                    // Passing along makes the figures show the line as the tried tent would leave
                    // it, so its room falls short of the tents missing.
                    const BivoDeductionLineCount count = grid.CountLine(axis, other, along);
                    BivoDeductionData step;
                    step.rule = BivoDeductionRuleType::WOULD_STARVE_NEXT_LINE;
                    step.decided.push_back({square, BivoSquareState::GRASS});
                    // The premises are the undecided squares that the tried tent would rule out.
                    // At either end of the line, i may fall off the board, and IsUnknown then
                    // leaves that square out.
                    for (std::int32_t i = along - 1; i <= along + 1; ++i) {
                        const SquarePos near = BivoDeductionGrid::Along(axis, other, i);
                        if (grid.IsUnknown(near.line, near.col)) {
                            step.premiseSquares.push_back(near);
                        }
                    }
                    step.premiseLines.push_back(count);
                    return step;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace bivo::deduction_rules
