// Sprites, fonts and sounds: what is drawn, what is cached, and what a missing or broken file does.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/core/log_capture.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_svg_cache.h"
#include "platform/sdl/sdl_text_cache.h"
#include "platform/sdl/texture_eviction.h"
#include "sdl_fixture.h"

namespace bivo {
namespace {

using testing::OffscreenWindowTest;
using testing::ResourcesFolder;

// Owns a new folder under the system's temporary directory and removes it with everything inside
// on destruction. The tests declare it before the cache or audio object that reads from it, so
// that object goes first, while its files still exist.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps test processes running at the same time apart, and the counter
        // keeps folders made within one process apart.
        path_ = std::filesystem::temp_directory_path() /
                ("bivo_sdl_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }
    // `name` may hold a subfolder, which is made first. The stream is a temporary that closes at
    // the end of its statement, so the text is in the file before anything reads it.
    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
    static inline int counter_ = 0;
};

TEST(SdlSizeSteps, SmallSizesExactLargerOnesInThreePercentSteps) {
    struct Case {
        int request;
        int expected;
    };
    // The expected values fit steps that double with the size: 2 above 64, 4 above 128, 8 above
    // 256. So 101 goes up to 102, 129 to 132 and 257 to 264. Zero is raised to 1, so no side is
    // empty, and 5000 is capped at 4096.
    const Case cases[] = {{0, 1},     {1, 1},     {15, 15},   {33, 33},   {64, 64},    {65, 66},
                          {101, 102}, {129, 132}, {257, 264}, {263, 264}, {5000, 4096}};
    for (const Case& c : cases) {
        EXPECT_EQ(SvgTextureCache::QuantizeSize(c.request), c.expected) << c.request;
    }
    // Every step is at least the request and at most about 3% larger.
    for (int px = 1; px < 3000; ++px) {
        // The loop ends below the 4096 cap, past which the result is smaller than the request. For
        // 257 the upper limit is 257 + 8 + 1 = 266, and the step is 264.
        const int q = SvgTextureCache::QuantizeSize(px);
        ASSERT_GE(q, px);
        ASSERT_LE(q, px + px / 30 + 1) << px;
    }
}

using SvgCacheTest = OffscreenWindowTest;

TEST_F(SvgCacheTest, RasterisesOncePerSizeStepKeepingTheAspect) {
    SvgTextureCache cache(Renderer(), ResourcesFolder() / "sprites");
    const auto natural = cache.NaturalSize("panel_frame.svg");
    ASSERT_TRUE(natural.has_value());
    EXPECT_FLOAT_EQ(natural->x, 400.0f);
    EXPECT_FLOAT_EQ(natural->y, 500.0f);

    const std::size_t before = cache.RasterCount();
    const auto small = cache.Get("tent_1.svg", 24, 24);
    ASSERT_NE(small.texture, nullptr);
    EXPECT_EQ(small.width, 24);
    EXPECT_EQ(small.height, 24);
    // Same step: the same texture, no new rasterisation.
    const auto again = cache.Get("tent_1.svg", 24, 24);
    EXPECT_EQ(again.texture, small.texture);
    // 257 and 263 pixels fall in the same step (264).
    const auto a = cache.Get("tent_1.svg", 257, 257);
    const auto b = cache.Get("tent_1.svg", 263, 263);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.width, 264);
    EXPECT_EQ(cache.RasterCount() - before, 3u);  // the first natural-size raster + 24 + 264

    // A 4:5 panel asked to fill 200 x 100 is rasterised wide enough for the width: never smaller
    // than what is drawn in either direction.
    const auto panel = cache.Get("panel_frame.svg", 200, 100);
    ASSERT_NE(panel.texture, nullptr);
    // Filling a width of 200 at 4:5 takes a height of 250, while fitting inside the box would give
    // only 80 x 100. The ratio check leaves a little room for rounding to whole pixels and size
    // steps.
    EXPECT_GE(panel.width, 200);
    EXPECT_GE(panel.height, 100);
    EXPECT_NEAR(static_cast<float>(panel.width) / panel.height, 0.8f, 0.02f);
}

TEST_F(SvgCacheTest, OverTheBudgetTheLeastRecentlyDrawnTexturesGoFirst) {
    SvgTextureCache cache(Renderer(), ResourcesFolder() / "sprites");
    // Three pictures of the same size, each drawn in a frame of its own.
    const char* const pictures[] = {"tent_1.svg", "tent_2.svg", "tent_3.svg"};
    // EndFrame after each picture gives the three different ages, tent_1 the oldest; drawn in one
    // frame, none would be older than another.
    for (const char* picture : pictures) {
        ASSERT_NE(cache.Get(picture, 100, 100).texture, nullptr) << picture;
        cache.EndFrame();
    }
    ASSERT_EQ(cache.TextureCount(), 3u);
    const std::size_t one = cache.TextureBytes() / 3;

    // Drawn this frame: tent_3 again. Over a budget of 2.8 textures the cache drops down to
    // three quarters of it (2.1): only the oldest texture goes.
    cache.Get("tent_3.svg", 100, 100);
    cache.SetBudgetBytes(one * 28 / 10);
    cache.EndFrame();
    EXPECT_EQ(cache.TextureCount(), 2u);
    EXPECT_EQ(cache.TextureBytes(), 2 * one);
    // The raster count tells a cached picture from a dropped one. The two kept pictures are asked
    // for first, since tent_1 raises the count and would hide whether they did.
    const std::size_t rasters = cache.RasterCount();
    cache.Get("tent_2.svg", 100, 100);
    cache.Get("tent_3.svg", 100, 100);
    EXPECT_EQ(cache.RasterCount(), rasters);  // both kept
    cache.Get("tent_1.svg", 100, 100);
    EXPECT_GT(cache.RasterCount(), rasters);  // dropped: drawn again
    cache.EndFrame();

    // What was drawn this frame stays, however small the budget.
    cache.Get("tent_2.svg", 100, 100);
    // A budget of zero asks for everything to go, yet tent_2 was drawn since the last EndFrame and
    // survives. tent_1 and tent_3 were last drawn a frame earlier and are dropped.
    cache.SetBudgetBytes(0);
    cache.EndFrame();
    EXPECT_EQ(cache.TextureCount(), 1u);
    EXPECT_EQ(cache.TextureBytes(), one);
}

// Well under their budgets, both caches let go of what was not drawn for a minute of frames (a
// screen left long ago, a clock's old texts) and keep what is drawn, however long ago it came.
TEST_F(SvgCacheTest, WhatIsNotDrawnForAMinuteOfFramesGoesWhateverTheBudget) {
    SvgTextureCache pictures(Renderer(), ResourcesFolder() / "sprites");
    SdlTextCache texts(Renderer(), SdlFontSettings{});
    ASSERT_NE(pictures.Get("tent_2.svg", 100, 100).texture, nullptr);  // the screen left
    ASSERT_NE(texts.Get("00:01", 20, false).texture, nullptr);         // the clock a second ago
    std::uint64_t frame = 0;
    // Drawn every frame: the board's tent and the counter.
    auto drawFrame = [&] {
        ASSERT_NE(pictures.Get("tent_1.svg", 100, 100).texture, nullptr);
        ASSERT_NE(texts.Get("Tents 12", 20, false).texture, nullptr);
        pictures.EndFrame();
        texts.EndFrame();
        ++frame;
    };
    // The first stretch stops one sweep interval short of the limit and the second runs two
    // intervals past it, which allows for a cache that does not drop idle entries on the exact
    // frame.
    while (frame < MAX_IDLE_FRAMES - IDLE_SWEEP_FRAMES) {
        drawFrame();
    }
    EXPECT_EQ(pictures.TextureCount(), 2u);  // not yet a minute
    EXPECT_EQ(texts.TextureCount(), 2u);
    const std::size_t rasters = pictures.RasterCount();
    while (frame < MAX_IDLE_FRAMES + 2 * IDLE_SWEEP_FRAMES) {
        drawFrame();
    }
    EXPECT_EQ(pictures.TextureCount(), 1u);
    EXPECT_EQ(texts.TextureCount(), 1u);
    // The texture count alone would not show this: a tent dropped and drawn again in the next
    // frame would also leave one texture, but it would raise the raster count.
    EXPECT_EQ(pictures.RasterCount(), rasters);  // the tent drawn all along was kept
    // Back on the screen left: drawn again.
    EXPECT_NE(pictures.Get("tent_2.svg", 100, 100).texture, nullptr);
    // Exactly one more: only the 100-pixel raster is made again, not the natural-size one that a
    // picture's first use costs.
    EXPECT_EQ(pictures.RasterCount(), rasters + 1);
}

TEST_F(SvgCacheTest, MissingOrBrokenPictureLogsOneLineAndDrawsNothing) {
    TempFolder folder;
    folder.Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"");
    folder.Write("not_svg.svg", "just words");
    folder.Write("empty.svg", "");
    folder.Write("no_size.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>");
    folder.Write("zero.svg", "<svg width=\"0\" height=\"0\" viewBox=\"0 0 0 0\"></svg>");
    // Starts with the first four bytes of the PNG signature and then goes wrong. The hex escape
    // ends at P because P is not a hex digit.
    folder.Write("bad.png", "\x89PNG but not really");
    SvgTextureCache cache(Renderer(), folder.Path());
    for (const std::string name : {"missing.svg", "broken.svg", "not_svg.svg", "empty.svg",
                                   "no_size.svg", "zero.svg", "bad.png"}) {
        // A fresh capture for each name makes the count below per picture. Four requests, three
        // for a texture and one for the size, may log only one line, so the failure has to be
        // remembered.
        LogCapture log;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cache.Get(name, 32, 32).texture, nullptr) << name;
        }
        EXPECT_FALSE(cache.NaturalSize(name).has_value());
        ASSERT_EQ(log.Lines().size(), 1u) << name;
        EXPECT_NE(log.Lines()[0].find(name), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(SvgCacheTest, PngPicturesAreScaledToTheSizeAsked) {
    TempFolder folder;
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(red, (folder.Path() / "red.png").c_str()), 0);
    SDL_FreeSurface(red);
    SvgTextureCache cache(Renderer(), folder.Path());
    ASSERT_TRUE(cache.NaturalSize("red.png").has_value());
    EXPECT_FLOAT_EQ(cache.NaturalSize("red.png")->x, 8.0f);
    const auto big = cache.Get("red.png", 32, 16);
    ASSERT_NE(big.texture, nullptr);
    EXPECT_EQ(big.width, 32);
    EXPECT_EQ(big.height, 16);
    SDL_SetRenderDrawColor(Renderer(), 0, 0, 0, 255);
    SDL_RenderClear(Renderer());
    SDL_Rect box{0, 0, 32, 16};
    SDL_RenderCopy(Renderer(), big.texture, nullptr, &box);
    // The middle of the box is away from edges that scaling may blend. The point at x = 40 lies
    // right of the 32-pixel box and still shows the black background.
    EXPECT_EQ(PixelAt(16, 8), 0xffff0000u);
    EXPECT_EQ(PixelAt(40, 8), 0xff000000u);
}

TEST_F(SvgCacheTest, EveryShippedSpriteRasterisesWithSomethingVisible) {
    SvgTextureCache cache(Renderer(), ResourcesFolder() / "sprites");
    int count = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(ResourcesFolder() / "sprites")) {
        if (entry.path().extension() != ".svg") {
            continue;
        }
        const std::string name =
            std::filesystem::relative(entry.path(), ResourcesFolder() / "sprites").string();
        LogCapture log;
        ASSERT_TRUE(cache.NaturalSize(name).has_value()) << name;
        // Draw it at 48 pixels on black and require some covered pixels.
        SDL_SetRenderDrawColor(Renderer(), 0, 0, 0, 255);
        SDL_RenderClear(Renderer());
        const auto tex = cache.Get(name, 48, 48);
        ASSERT_NE(tex.texture, nullptr) << name;
        SDL_Rect box{0, 0, tex.width, tex.height};
        SDL_RenderCopy(Renderer(), tex.texture, nullptr, &box);
        int lit = 0;
        for (int y = 0; y < tex.height; y += 2) {
            for (int x = 0; x < tex.width; x += 2) {
                // Alpha is masked off because the cleared background reads as 0xff000000, which is
                // not zero. Testing every second pixel both ways makes 576 samples for a 48 x 48
                // texture.
                lit += (PixelAt(x, y) & 0xffffff) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 10) << name;
        EXPECT_TRUE(log.Lines().empty()) << name;
        ++count;
    }
    // Without a lower limit the test would pass on an empty sprites folder, since the loop would
    // check nothing.
    EXPECT_GE(count, 30);
}

using TextCacheTest = OffscreenWindowTest;

TEST_F(TextCacheTest, BoldIsWiderWrapsAtSpacesAndCachesPerStyle) {
    SdlTextCache texts(Renderer(), SdlFontSettings{});
    const SDL_Point regular = texts.Measure("Tents and trees", 20, false);
    const SDL_Point bold = texts.Measure("Tents and trees", 20, true);
    const SDL_Point tagged = texts.Measure("<b>Tents and trees</b>", 20, false);
    EXPECT_GT(regular.x, 0);
    EXPECT_GT(bold.x, regular.x);
    EXPECT_EQ(tagged.x, bold.x);
    EXPECT_EQ(regular.y, texts.LineSkip(20, false));

    const SDL_Point firstTwo = texts.Measure("Tents and", 20, false);
    // One pixel more than "Tents and" leaves no room for "trees", which goes to a second line. The
    // width returned is the longest line's, without the space at the break.
    const SDL_Point wrapped = texts.Measure("Tents and trees", 20, false, firstTwo.x + 1);
    EXPECT_EQ(wrapped.x, firstTwo.x);
    EXPECT_EQ(wrapped.y, 2 * regular.y);
    // A word longer than the width stands alone on its line.
    EXPECT_EQ(texts.Measure("Tents and trees", 20, false, 5).y, 3 * regular.y);
    EXPECT_EQ(texts.Measure("one\ntwo\n\nfour", 20, false).y, 4 * regular.y);

    const auto a = texts.Get("Hello", 20, false);
    const auto b = texts.Get("Hello", 20, false);
    const auto c = texts.Get("Hello", 20, true);
    ASSERT_NE(a.texture, nullptr);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_NE(a.texture, c.texture);
    EXPECT_EQ(texts.RenderCount(), 2u);
    EXPECT_EQ(texts.Get("", 20, false).texture, nullptr);
}

TEST_F(TextCacheTest, ZoomingThroughEverySizeKeepsFontsAndTexturesBounded) {
    SdlTextCache texts(Renderer(), SdlFontSettings{});
    const std::size_t budget = 8u * 1024u * 1024u;  // more than one frame draws
    texts.SetBudgetBytes(budget);
    const SDL_Point firstWidth = texts.Measure("Tents 12", 10, false);
    std::set<int> sizes;
    // A long zoom in and out: every frame draws a count and a bold title at a new size.
    for (int frame = 0; frame < 240; ++frame) {
        // The size climbs from 10 to 248 over frames 0 to 119 and starts again at 10 in frame 120,
        // so the second half asks again for sizes used long before.
        const int pixels = 10 + (frame * 2) % 240;
        sizes.insert(SdlTextCache::QuantizeSize(pixels));
        ASSERT_NE(texts.Get("Tents 12", pixels, false).texture, nullptr) << pixels;
        ASSERT_NE(texts.Get("<b>Trees</b>", pixels, false, 4 * pixels).texture, nullptr) << pixels;
        texts.EndFrame();
        ASSERT_LE(texts.OpenFontCount(), SdlTextCache::MAX_OPEN_FONTS) << frame;
        ASSERT_LE(texts.TextureBytes(), budget) << frame;
    }
    ASSERT_GT(sizes.size(), 2 * SdlTextCache::MAX_OPEN_FONTS);  // fonts were closed
    // A font closed long ago opens again and measures as it did.
    const SDL_Point again = texts.Measure("Tents 12", 10, false);
    EXPECT_EQ(again.x, firstWidth.x);
    EXPECT_EQ(again.y, firstWidth.y);
    EXPECT_NE(texts.Get("Tents 12", 10, false).texture, nullptr);
}

TEST_F(TextCacheTest, LineHeightPicksTheFontSize) {
    SdlTextCache texts(Renderer(), SdlFontSettings{});
    for (float line : {12.0f, 23.0f, 40.0f, 90.0f}) {
        // Whole font sizes cannot hit every height exactly, so the check below allows about 2.6
        // pixels at 12 and 9.6 at 90. A size of 0 would mean that no font could be read.
        const int size = texts.SizeForLineHeight(line, false);
        ASSERT_GT(size, 0);
        // Within a size step of the asked line height.
        EXPECT_NEAR(texts.LineSkip(size, false), line, line * 0.09f + 1.5f) << line;
    }
}

TEST_F(TextCacheTest, AnUnreadableFontGivesWayToTheDefaultFontWithOneLogLine) {
    SdlFontSettings fonts;
    fonts.boldPath = "/nonexistent/Bold.ttf";
    fonts.regularPath = "/nonexistent/Regular.ttf";
    SdlTextCache texts(Renderer(), fonts);
    LogCapture log;
    EXPECT_TRUE(texts.HasAnyFont());
    for (const bool bold : {false, true}) {
        EXPECT_NE(texts.Get("Tents", 20, bold).texture, nullptr) << bold;
        EXPECT_NE(texts.Get("Tents", 30, bold).texture, nullptr) << bold;
    }
    // Each face falls back to its own default: were both drawn with the regular font alone, the
    // two widths would be equal.
    EXPECT_GT(texts.Measure("Tents", 20, true).x, texts.Measure("Tents", 20, false).x);
    ASSERT_EQ(log.Lines().size(), 2u);  // one per face
    EXPECT_NE(log.Lines()[1].find("/nonexistent/Bold.ttf"), std::string::npos);
    EXPECT_NE(log.Lines()[1].find("drawing with " + SdlFontSettings{}.boldPath), std::string::npos);
}

TEST_F(TextCacheTest, NoReadableFontAtAllIsToldAndDrawsNothing) {
    TempFolder folder;
    folder.Write("broken.ttf", "not a font");
    SdlFontSettings fonts;
    fonts.regularPath = (folder.Path() / "broken.ttf").string();
    fonts.boldPath = "/nonexistent/Bold.ttf";
    fonts.defaultRegularPath = "/nonexistent/Default.ttf";
    fonts.defaultBoldPath = "/nonexistent/DefaultBold.ttf";
    SdlTextCache texts(Renderer(), fonts);
    std::string tried;
    EXPECT_FALSE(texts.HasAnyFont(&tried));
    // The paths are listed in the order tried, each face's own path followed by its default,
    // regular before bold.
    EXPECT_EQ(tried, fonts.regularPath +
                         ", /nonexistent/Default.ttf, /nonexistent/Bold.ttf, "
                         "/nonexistent/DefaultBold.ttf");
    LogCapture log;
    // This text uses both faces. The calls after it, at another size and for a line height, must
    // not report either face a second time.
    EXPECT_EQ(texts.Get("a <b>b</b>", 20, false).texture, nullptr);
    EXPECT_EQ(texts.Get("Bold", 30, true).texture, nullptr);
    EXPECT_EQ(texts.SizeForLineHeight(20.0f, false), 0);
    ASSERT_EQ(log.Lines().size(), 2u);  // one per face, once
    EXPECT_EQ(log.Lines()[0].rfind("No font could be read for the regular face: ", 0), 0u);
}

TEST(SdlAudioTest, MissingAndBrokenClipsLogOnceAndPlayNothing) {
    // Set before SdlAudio opens the device, so the test needs no sound card. The last argument of
    // 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempFolder folder;
    folder.Write("Sounds/broken.wav", "RIFF....not a wave");
    SdlAudio audio(folder.Path());
    ASSERT_TRUE(audio.IsOpen());
    const int channel = audio.AllocateChannel();
    ASSERT_GE(channel, 0);
    for (const std::string name : {"Sounds/missing", "Sounds/broken"}) {
        LogCapture log;
        EXPECT_EQ(audio.LoadClip(name), nullptr);
        EXPECT_EQ(audio.LoadClip(name), nullptr);
        // A clip that failed to load is null, and Play takes it without starting anything on the
        // channel. This third load must not log either.
        audio.Play(channel, audio.LoadClip(name));
        EXPECT_FALSE(audio.IsPlaying(channel));
        ASSERT_EQ(log.Lines().size(), 1u) << name;
        EXPECT_NE(log.Lines()[0].find(name), std::string::npos) << log.Lines()[0];
    }
}

TEST(SdlAudioTest, AClipPlaysOnItsChannelAndANewOneCutsItOff) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempFolder folder;
    // A one-second silent 16-bit mono wave.
    SDL_AudioSpec spec{};
    const int rate = 22050;
    std::string wav = "RIFF";
    // Wave files store numbers with the lowest byte first. Shifting the bytes out one by one gives
    // that order whatever the machine's own order is.
    auto u32 = [&](Uint32 v) {
        for (int i = 0; i < 4; ++i)
            wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](Uint16 v) {
        wav += static_cast<char>(v & 0xff);
        wav += static_cast<char>(v >> 8);
    };
    // One second is 22050 samples of 2 bytes, 44100 in all. The RIFF size counts everything after
    // its own field: 4 for "WAVE", 24 for the format chunk and 8 for the data chunk's header, 36
    // together, plus the samples.
    const Uint32 dataBytes = rate * 2;
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    // The format chunk's 16 bytes are, in order: format 1 for PCM, one channel, samples per
    // second, bytes per second, bytes per sample frame and bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    wav += std::string(dataBytes, '\0');
    (void)spec;
    folder.Write("Sounds/hum.wav", wav);
    SdlAudio audio(folder.Path());
    ASSERT_TRUE(audio.IsOpen());
    Mix_Chunk* clip = audio.LoadClip("Sounds/hum");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(audio.LoadClip("Sounds/hum"), clip);
    const int first = audio.AllocateChannel();
    const int second = audio.AllocateChannel();
    EXPECT_NE(first, second);
    // Silence still counts as playing. The clip's full second gives the checks below time to run
    // before it ends by itself.
    audio.Play(first, clip);
    EXPECT_TRUE(audio.IsPlaying(first));
    EXPECT_FALSE(audio.IsPlaying(second));
    audio.Play(first, clip);  // restarts on the same channel, still one clip there
    EXPECT_TRUE(audio.IsPlaying(first));
    audio.Stop(first);
    EXPECT_FALSE(audio.IsPlaying(first));
}

}  // namespace
}  // namespace bivo
