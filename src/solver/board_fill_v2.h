#pragma once

#include <cstdint>
#include <vector>

#include "model/types.h"
#include "platform/core/random.h"

namespace bivo {

// The fill of generator version 2. Each tree goes on a square drawn in one draw from all the
// squares that take one (empty, with a neighbour a tent may go on), its tent in the first free
// direction from a drawn start, as in version 1. A fill that runs out of such squares before its
// last tree takes back its last few trees and goes on, instead of starting again from an empty
// grid: at the largest sizes nearly every fill gets stuck a few trees from the end.
class BivoBoardFillV2 {
public:
    // Take-backs a fill may make before it gives up (the generator then starts a new fill).
    static constexpr std::int32_t MAX_TAKE_BACKS = 4000;
    // A take-back removes 1 ... TAKE_BACK_SPAN trees, drawn.
    static constexpr std::int32_t TAKE_BACK_SPAN = 8;

    // Places numTrees trees and their tents on an empty n x n grid (n at most 62), in placement
    // order; false if it gave up.
    static bool Fill(RandomSource& random, std::int32_t n, std::int32_t numTrees,
                     std::vector<SquarePos>& trees, std::vector<SquarePos>& tents);
};

}  // namespace bivo
