#pragma once

#include <cstdint>

#include "platform/core/random.h"

namespace bivo {

// The board generator's random numbers: a small, fast generator (xoshiro256**) whose sequence is
// fixed by its seed on every compiler and standard library, so that a seed names one board list.
class BivoBoardgenRandom : public RandomSource {
public:
    explicit BivoBoardgenRandom(std::uint64_t seed = 0) { Reseed(seed); }

    void Reseed(std::uint64_t seed);
    std::uint64_t NextBits();

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) override;
    // Uniform in [0, 1).
    float Value() override;

    // One 64-bit mixing step (splitmix64), used to spread seeds.
    static std::uint64_t Mix(std::uint64_t value);
    // The seed of one attempt at one board: every board and attempt draws its own numbers, so the
    // boards of a run are the same however the attempts are spread over threads.
    static std::uint64_t AttemptSeed(std::uint64_t runSeed, std::int32_t diffNum,
                                     std::int32_t boardNum, std::uint64_t attempt);

private:
    std::uint64_t state_[4] = {0, 0, 0, 0};
};

}  // namespace bivo
