/*
 * Checks line_mask::CountBits against a plain loop over the 64 bits, on chosen masks such as none,
 * all and the top bit alone, and then on 1000 seeded random ones.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "solver/boardgen_random.h"
#include "solver/line_mask.h"

namespace bivo {
namespace {

std::int32_t CountBitByBit(std::uint64_t bits) {
    std::int32_t count = 0;
    for (int i = 0; i < 64; ++i) {
        // The shift binds tighter than the mask, so this adds bit i alone.
        count += static_cast<std::int32_t>(bits >> i & 1);
    }
    return count;
}

TEST(LineMask, CountBitsCountsEveryBit) {
    for (const std::uint64_t bits :
         {0ull, 1ull, 1ull << 63, ~0ull, 0x5555555555555555ull, 0xaaaaaaaaaaaaaaaaull,
          0x00000001ffffffffull, 0x8000000000000001ull, 0x0123456789abcdefull}) {
        EXPECT_EQ(line_mask::CountBits(bits), CountBitByBit(bits)) << std::hex << bits;
    }
    BivoBoardgenRandom random(4);
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t bits = random.NextBits();
        ASSERT_EQ(line_mask::CountBits(bits), CountBitByBit(bits)) << std::hex << bits;
    }
}

}  // namespace
}  // namespace bivo
