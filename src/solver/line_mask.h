#pragma once

#include <bit>
#include <cstdint>

namespace bivo {

// Bit arithmetic on one line (or column) of the grid held as a mask: bit i is square i.
namespace line_mask {

inline constexpr std::uint64_t EVEN_BITS = 0x5555555555555555ull;

inline std::uint64_t Bit(std::int32_t i) {
    return std::uint64_t{1} << static_cast<unsigned>(i);
}

// The number of set bits. The baseline x86-64 the packages are built for has no popcount
// instruction, and std::popcount there becomes a call into the compiler's support library, a
// table walk byte by byte; this counts the same inline. Elsewhere (popcount built in, the web
// build, ARM) std::popcount is the instruction.
inline std::int32_t CountBits(std::uint64_t bits) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    bits -= (bits >> 1) & 0x5555555555555555ull;
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<std::int32_t>((bits * 0x0101010101010101ull) >> 56);
#else
    return std::popcount(bits);
#endif
}

// The squares at an even distance from the start of their run of set bits. Within a run of length
// n they are the squares of the densest placement of non-touching tents, (n - 1) / 2 + 1 of them.
// Adding a run's lowest bit clears the whole run; this marks at once every run that starts on an
// even bit, and each run then keeps the bits of its own parity.
inline std::uint64_t EvenOffsetsInRuns(std::uint64_t runs) {
    const std::uint64_t starts = runs & ~(runs << 1);
    const std::uint64_t evenStartRuns = runs & ~(runs + (starts & EVEN_BITS));
    return (evenStartRuns & EVEN_BITS) | (runs & ~evenStartRuns & ~EVEN_BITS);
}

// The sum of (n - 1) / 2 + 1 over every run of set bits: the most tents the runs can hold.
inline std::int32_t MaxTentsInRuns(std::uint64_t runs) {
    return CountBits(EvenOffsetsInRuns(runs));
}

// The bits i - 1, i and i + 1 (those from 0 to 63).
inline std::uint64_t Window3(std::int32_t i) {
    std::uint64_t window = 0;
    for (std::int32_t b = i - 1; b <= i + 1; ++b) {
        if (b >= 0 && b < 64) {
            window |= Bit(b);
        }
    }
    return window;
}

// Each bit spread to itself and its two neighbours.
inline std::uint64_t Spread3(std::uint64_t bits) {
    return bits | (bits << 1) | (bits >> 1);
}

// Bits set in at least two of the four masks.
inline std::uint64_t AtLeastTwoOf(std::uint64_t a, std::uint64_t b, std::uint64_t c,
                                  std::uint64_t d) {
    return (a & b) | (c & d) | ((a | b) & (c | d));
}

}  // namespace line_mask
}  // namespace bivo
