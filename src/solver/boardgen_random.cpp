#include "solver/boardgen_random.h"

namespace bivo {

namespace {

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

std::uint64_t BivoBoardgenRandom::Mix(std::uint64_t value) {
    std::uint64_t z = value + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t BivoBoardgenRandom::AttemptSeed(std::uint64_t runSeed, std::int32_t diffNum,
                                              std::int32_t boardNum, std::uint64_t attempt) {
    std::uint64_t h = Mix(runSeed);
    h = Mix(h ^ static_cast<std::uint32_t>(diffNum));
    h = Mix(h ^ static_cast<std::uint32_t>(boardNum));
    return Mix(h ^ attempt);
}

void BivoBoardgenRandom::Reseed(std::uint64_t seed) {
    std::uint64_t s = seed;
    for (auto& word : state_) {
        s += 0x9e3779b97f4a7c15ull;
        word = Mix(s);
    }
}

std::uint64_t BivoBoardgenRandom::NextBits() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int BivoBoardgenRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(NextBits() % span));
}

float BivoBoardgenRandom::Value() {
    return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace bivo
