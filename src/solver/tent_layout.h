#pragma once

#include <cstdint>
#include <vector>

namespace bivo {

// True when the tents obey every rule of the puzzle on a lines x cols grid: each line and column
// holds its count of tents, no two tents touch (not even diagonally), no tent stands on a tree,
// and tents and trees pair one to one, each tent orthogonally next to its own tree.
// Squares are given as indexes line x cols + col; an index outside the grid makes it false.
bool IsTentLayoutValid(std::int32_t lines, std::int32_t cols,
                       const std::vector<std::int32_t>& treesIndexes,
                       const std::vector<std::int32_t>& linesTentsCount,
                       const std::vector<std::int32_t>& colsTentsCount,
                       const std::vector<std::int32_t>& tentsIndexes);

}  // namespace bivo
