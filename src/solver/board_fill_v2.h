#pragma once

#include <cstdint>
#include <vector>

#include "model/types.h"
#include "platform/core/random.h"

namespace bivo {

// The fill of generator version 2. Each tree goes on a square drawn in one draw from all the
// squares that take one (empty, with a neighbour a tent may go on), its tent in the first free
// direction from a drawn start, as in version 1. A fill that runs out of such squares before its
// last tree takes back one pair drawn from all of them and goes on, instead of starting again
// from an empty grid: at the largest sizes nearly every fill gets stuck a few trees from the end,
// where taking back only the last trees would leave the same crowded grid (at 33 x 33 a fill
// takes back about 70 pairs, at most a few hundred).
class BivoBoardFillV2 {
public:
    // Take-backs a fill may make before it gives up (the generator then starts a new fill).
    static constexpr std::int32_t MAX_TAKE_BACKS = 4000;

    // Places numTrees trees and their tents on an empty n x n grid (n at most 62), in placement
    // order; false if it gave up.
    static bool Fill(RandomSource& random, std::int32_t n, std::int32_t numTrees,
                     std::vector<SquarePos>& trees, std::vector<SquarePos>& tents);
};

}  // namespace bivo
