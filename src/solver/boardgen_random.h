#pragma once

#include <cstdint>

#include "platform/core/random.h"

namespace bivo {

// The board generator's random numbers: SplitMix64, a counter-based generator whose sequence is
// fixed by its seed on every compiler and standard library, so that a seed names one board list.
// Every Range call uses exactly one 64-bit draw, and Skip(k) jumps over k draws at once, which
// lets the generator pass over the squares that cannot take a tree without drawing for each.
class BivoBoardgenRandom final : public RandomSource {
public:
    explicit BivoBoardgenRandom(std::uint64_t seed = 0) { Reseed(seed); }

    void Reseed(std::uint64_t seed) { state_ = seed; }
    std::uint64_t NextBits() {
        state_ += GOLDEN_GAMMA;
        return Mix(state_);
    }
    // The same as k draws whose results are thrown away.
    void Skip(std::uint64_t draws) { state_ += draws * GOLDEN_GAMMA; }

    // The position in the sequence, for loops that keep it in a register: draw k after the
    // position p is Mix(p + k * GOLDEN_GAMMA) for k = 1, 2, ...
    std::uint64_t GetState() const { return state_; }
    void SetState(std::uint64_t state) { state_ = state; }
    // A draw scaled to [0, span), as Range does it.
    static std::uint64_t Scale(std::uint64_t bits, std::uint64_t span) {
        return ((bits >> 32) * span) >> 32;
    }
    static constexpr std::uint64_t GOLDEN_GAMMA = 0x9e3779b97f4a7c15ull;

    // Uniform in [minInclusive, maxExclusive) (the high 32 bits of one draw, scaled to the
    // range); minInclusive, and no draw, when the range is empty.
    int Range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        const std::uint64_t span =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        const std::uint64_t scaled = Scale(NextBits(), span);
        return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                                static_cast<std::int64_t>(scaled));
    }
    // Uniform in [0, 1).
    float Value() override;

    // The output function of SplitMix64, also used to spread seeds.
    static std::uint64_t Mix(std::uint64_t value) {
        value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
        value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
        return value ^ (value >> 31);
    }
    // The seed of one attempt at one board: every board and attempt draws its own numbers, so the
    // boards of a run are the same however the attempts are spread over threads.
    static std::uint64_t AttemptSeed(std::uint64_t runSeed, std::int32_t diffNum,
                                     std::int32_t boardNum, std::uint64_t attempt);

private:
    std::uint64_t state_ = 0;
};

}  // namespace bivo
