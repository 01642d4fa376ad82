// The five shipped clips are valid 16-bit PCM WAV files that the audio channel can play: the header
// matches the data, the clip is neither silent nor clipped, it starts and ends softly, and no note
// inside it stops on a jump (a tick).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace bivo {
namespace {

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Where the clip jumps: a note cut off mid-swing shows as a lone spike in the second difference
// (the change of slope from one sample to the next) that towers over the smooth signal around it.
// Smooth tones, however high, change slope gradually, so their spikes stay within a few times the
// neighbourhood's level; a one-sample jump stands 6 to 70 times above it. Returns the seconds of
// the worst spike above `ratio`, or a negative number when there is none.
double FindDiscontinuity(const std::vector<double>& x, double ratio) {
    constexpr std::size_t HALF_WINDOW = 48;  // about 1 ms either side
    constexpr std::size_t GUARD = 2;         // a jump spreads over two second differences
    constexpr double FLOOR = 0.0005;         // near silence, a spike this small is inaudible
    if (x.size() < 2 * HALF_WINDOW + 8) {
        return -1.0;
    }
    std::vector<double> d2(x.size(), 0.0);
    for (std::size_t i = 1; i + 1 < x.size(); ++i) {
        d2[i] = x[i + 1] - 2.0 * x[i] + x[i - 1];
    }
    std::vector<double> sumSquares(d2.size() + 1, 0.0);
    for (std::size_t i = 0; i < d2.size(); ++i) {
        sumSquares[i + 1] = sumSquares[i] + d2[i] * d2[i];
    }
    double worst = ratio;
    double worstAt = -1.0;
    for (std::size_t i = HALF_WINDOW + GUARD; i + HALF_WINDOW + GUARD < d2.size(); ++i) {
        const double around = sumSquares[i + HALF_WINDOW + 1] - sumSquares[i - HALF_WINDOW] -
                              (sumSquares[i + GUARD + 1] - sumSquares[i - GUARD]);
        const double rms =
            std::sqrt(std::max(0.0, around) / static_cast<double>(2 * (HALF_WINDOW - GUARD)));
        const double spike = std::fabs(d2[i]) / (rms + FLOOR);
        if (spike > worst) {
            worst = spike;
            worstAt = static_cast<double>(i) / 44100.0;
        }
    }
    return worstAt;
}

TEST(SoundFiles, TheDetectorFindsANoteCutOffMidSwing) {
    // A decaying 392 Hz tone cut at 0.22 s, with a second tone going on: the tick the wrong-answer
    // clip once had.
    std::vector<double> clip(44100 / 2, 0.0);
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        clip[i] = 0.2 * std::sin(2.0 * 3.14159265 * 311.0 * t) * std::min(1.0, t / 0.005);
        if (t < 0.22) {
            clip[i] += 0.3 * std::exp(-t / 0.12) * std::sin(2.0 * 3.14159265 * 392.0 * t);
        }
    }
    EXPECT_NEAR(FindDiscontinuity(clip, 5.0), 0.22, 0.001);
    // The same tones with a 15 ms release: nothing found.
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        if (t >= 0.205 && t < 0.22) {
            const double fade = 0.5 + 0.5 * std::cos(3.14159265 * (t - 0.205) / 0.015);
            clip[i] = 0.2 * std::sin(2.0 * 3.14159265 * 311.0 * t) +
                      fade * 0.3 * std::exp(-t / 0.12) * std::sin(2.0 * 3.14159265 * 392.0 * t);
        }
    }
    EXPECT_LT(FindDiscontinuity(clip, 5.0), 0.0);
}

TEST(SoundFiles, FiveValidShortClips) {
    struct Case {
        const char* name;
        double minSeconds;
        double maxSeconds;
    };
    const Case cases[] = {
        {"button_press", 0.03, 0.3}, {"square_openclose", 0.05, 0.4}, {"square_tent", 0.05, 0.5},
        {"wrong_answer", 0.1, 0.8},  {"win_game", 1.0, 3.0},  // a little tune, not a beep
    };
    const std::filesystem::path folder =
        std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR) / "Sounds";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ifstream in(folder / (std::string(c.name) + ".wav"), std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(U16(b, 20), 1);  // PCM
        const std::uint16_t channels = U16(b, 22);
        const std::uint32_t rate = U32(b, 24);
        const std::uint16_t bits = U16(b, 34);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(rate, 44100u);
        EXPECT_EQ(U32(b, 28), rate * channels * bits / 8);
        ASSERT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        const std::uint32_t dataBytes = U32(b, 40);
        ASSERT_EQ(dataBytes, b.size() - 44);
        const std::size_t count = dataBytes / 2;
        const double seconds = static_cast<double>(count) / rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        double peak = 0.0;
        std::vector<double> samples(count);
        for (std::size_t i = 0; i < count; ++i) {
            samples[i] = static_cast<std::int16_t>(U16(b, 44 + 2 * i)) / 32768.0;
            peak = std::max(peak, std::fabs(samples[i]));
        }
        EXPECT_GT(peak, 0.2);                         // audible
        EXPECT_LT(peak, 0.95);                        // headroom, no clipping
        EXPECT_LT(std::fabs(samples.front()), 0.05);  // no click at the start
        EXPECT_LT(std::fabs(samples.back()), 0.01);   // nor at the end
        EXPECT_LT(FindDiscontinuity(samples, 5.0), 0.0) << "a tick at that second";
    }
}

}  // namespace
}  // namespace bivo
