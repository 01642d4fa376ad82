/*
 * Derives attempt seeds and fractional values from the SplitMix64 mixing step.
 */
#include "solver/boardgen_random.h"

namespace bivo {

std::uint64_t BivoBoardgenRandom::AttemptSeed(std::uint64_t runSeed, std::int32_t diffNum,
                                              std::int32_t boardNum, std::uint64_t attempt) {
    std::uint64_t h = Mix(runSeed + GOLDEN_GAMMA);
    h = Mix(h ^ static_cast<std::uint32_t>(diffNum)) + GOLDEN_GAMMA;
    h = Mix(h ^ static_cast<std::uint32_t>(boardNum)) + GOLDEN_GAMMA;
    return Mix(h ^ attempt);
}

float BivoBoardgenRandom::Value() {
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
    // rounds to 1.
    return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace bivo
