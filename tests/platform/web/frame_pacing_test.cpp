#include "platform/web/frame_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bivo {
namespace {

// The times at which the pacer runs a frame over `seconds` of animation frames at `refreshHz`,
// each tick off its beat by up to ±jitterMs (a fixed pseudo-random sequence).
std::vector<double> RunFrames(double refreshHz, int gameRate, double seconds, double jitterMs) {
    FramePacer pacer;
    std::vector<double> frames;
    const double tickMs = 1000.0 / refreshHz;
    uint32_t random = 12345u;
    for (int tick = 0; tick * tickMs < seconds * 1000.0; ++tick) {
        random = random * 1664525u + 1013904223u;
        const double jitter = ((random >> 8) / double(1u << 24) * 2.0 - 1.0) * jitterMs;
        const double now = tick * tickMs + jitter;
        if (pacer.ShouldRun(now, 1000.0 / gameRate)) {
            frames.push_back(now);
        }
    }
    return frames;
}

struct PacingCase {
    double refreshHz;
    int gameRate;
};

class FramePacingTest : public ::testing::TestWithParam<PacingCase> {};

// Over ten seconds the game runs its own number of frames, and no frame comes more than one
// tick after it was due.
TEST_P(FramePacingTest, KeepsTheGameRateAtEveryRefreshRate) {
    const auto [refreshHz, gameRate] = GetParam();
    const double seconds = 10.0;
    const std::vector<double> frames = RunFrames(refreshHz, gameRate, seconds, 1.0);
    const double expected = std::min<double>(gameRate, refreshHz) * seconds;
    EXPECT_NEAR(double(frames.size()), expected, 1.0)
        << refreshHz << " Hz, " << gameRate << " a second";
    const double frameMs = 1000.0 / std::min<double>(gameRate, refreshHz);
    const double tickMs = 1000.0 / refreshHz;
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_LT(frames[i] - frames[i - 1], frameMs + tickMs + 2.0) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(RefreshRates, FramePacingTest,
                         ::testing::Values(PacingCase{60, 24}, PacingCase{90, 24},
                                           PacingCase{120, 24}, PacingCase{144, 24},
                                           PacingCase{30, 24}, PacingCase{60, 60},
                                           PacingCase{144, 60}, PacingCase{50, 24}));

TEST(FramePacing, AfterAPauseTheMissedFramesAreNotRunAtOnce) {
    FramePacer pacer;
    const double tickMs = 1000.0 / 60.0;
    const double frameMs = 1000.0 / 24.0;
    double now = 0.0;
    for (int i = 0; i < 60; ++i, now += tickMs) {
        pacer.ShouldRun(now, frameMs);
    }
    // The tab was hidden for five seconds: the first tick back runs a frame, and the next ones
    // keep the usual pace.
    now += 5000.0;
    EXPECT_TRUE(pacer.ShouldRun(now, frameMs));
    int frames = 0;
    for (int i = 1; i <= 30; ++i) {
        frames += pacer.ShouldRun(now + i * tickMs, frameMs) ? 1 : 0;
    }
    EXPECT_EQ(frames, 12);  // half a second at 24 a second
}

}  // namespace
}  // namespace bivo
