// The five shipped clips are valid 16-bit PCM WAV files that the audio channel can play: the header
// matches the data, the clip is neither silent nor clipped, and it starts and ends softly.
#include <gtest/gtest.h>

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
    }
}

}  // namespace
}  // namespace bivo
