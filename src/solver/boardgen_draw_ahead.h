#pragma once

#include <array>
#include <cstdint>

#include "solver/boardgen_random.h"

namespace bivo {

// The numbers of a BivoBoardgenRandom sequence, mixed ahead in blocks. Each number of SplitMix64
// depends only on its position, so a block of them is computed without one waiting for the other,
// while the fill that reads them only moves a position forward: the same numbers in the same
// order as drawing them one by one, without the long chain of multiplications between two draws.
class BivoBoardgenDrawAhead {
public:
    static constexpr std::uint32_t BLOCK = 128;

    // Starts where the sequence of the given position (BivoBoardgenRandom::GetState) stands.
    explicit BivoBoardgenDrawAhead(std::uint64_t state)
        : base_(state - BLOCK * BivoBoardgenRandom::GOLDEN_GAMMA) {}

    // The high 32 bits of the next number.
    std::uint32_t NextHigh() {
        if (next_ == BLOCK) {
            Refill();
        }
        return high_[next_++];
    }
    // The next number scaled to [0, span), as BivoBoardgenRandom::Range(0, span) gives it.
    std::int32_t Range(std::int32_t span) {
        return static_cast<std::int32_t>(
            (static_cast<std::uint64_t>(NextHigh()) * static_cast<std::uint64_t>(span)) >> 32);
    }
    // Passes over count numbers.
    void Skip(std::uint64_t count) {
        if (count <= BLOCK - next_) {
            next_ += static_cast<std::uint32_t>(count);
            return;
        }
        base_ = State() + (count - BLOCK) * BivoBoardgenRandom::GOLDEN_GAMMA;
        next_ = BLOCK;
    }
    // The position of the sequence after the numbers taken so far.
    std::uint64_t State() const { return base_ + next_ * BivoBoardgenRandom::GOLDEN_GAMMA; }

private:
    void Refill() {
        base_ = State();
        next_ = 0;
        std::uint64_t position = base_;
        for (std::uint32_t i = 0; i < BLOCK; ++i) {
            position += BivoBoardgenRandom::GOLDEN_GAMMA;
            high_[i] = static_cast<std::uint32_t>(BivoBoardgenRandom::Mix(position) >> 32);
        }
    }

    // high_[i] is the number at position base_ + (i + 1) steps; next_ the first one not taken.
    std::uint64_t base_;
    std::uint32_t next_ = BLOCK;
    std::array<std::uint32_t, BLOCK> high_{};
};

}  // namespace bivo
