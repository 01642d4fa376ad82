#pragma once

#include <cstdint>
#include <random>

namespace bivo {

// A source of pseudo-random numbers, injectable so that tests and seeded tools can pin choices.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniformly chosen integer in [minInclusive, maxExclusive); minInclusive when the range is
    // empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A uniformly chosen float in [0, 1].
    virtual float Value() = 0;
};

class SeededRandom : public RandomSource {
public:
    SeededRandom() : engine_(std::random_device{}()) {}
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

    int Range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
        return dist(engine_);
    }
    float Value() override {
        std::uniform_real_distribution<float> dist(0.0f, 1.0f);
        return dist(engine_);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace bivo
