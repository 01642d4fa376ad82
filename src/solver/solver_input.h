#pragma once

#include <cstdint>
#include <vector>

namespace bivo {

// The largest number of lines or columns the solver takes: a whole line or column of the grid is
// kept as one 64-bit mask, with room for the carries and shifts of the block arithmetic.
inline constexpr std::int32_t SOLVER_MAX_SIDE = 60;

// Checks that the arrays describe a grid the solver can work on: a size from 0 to
// SOLVER_MAX_SIDE, one count per line and per column, and every tree on a square of the grid.
// Fails with std::out_of_range naming the fault.
void CheckSolverInput(std::int32_t lines, std::int32_t cols,
                      const std::vector<std::int32_t>& treesIndexes,
                      const std::vector<std::int32_t>& linesTentsCount,
                      const std::vector<std::int32_t>& colsTentsCount);

}  // namespace bivo
