// The window, the screenshot and the drawing of a draw list on the software renderer.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "platform/core/log_capture.h"
#include "platform/sdl/sdl_draw_list_renderer.h"
#include "sdl_fixture.h"

namespace bivo {
namespace {

using testing::Blue;
using testing::Green;
using testing::OffscreenWindowTest;
using testing::Red;
using testing::ResourcesFolder;

// Opens windows under different drivers and options, draws on the software renderer and compares
// the pixels and log lines that result. Tests about opening and placing a window create their own,
// because the environment or the options are what they vary, while the drawing tests share the
// fixture's 540 x 960 window. The video driver is picked through an environment variable that
// belongs to the whole process, so a test that changes it puts the old value back for those that
// run after it.
TEST(SdlWindowOpen, NoUsableVideoDriverIsOneClearLine) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied, because the setenv below may make the pointer from getenv invalid.
    const std::string saved = previous != nullptr ? previous : "";
    // Overwrites, unlike the setenv calls with a last argument of 0, since an offscreen driver
    // already set would let the window open.
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    {
        LogCapture log;
        SdlWindowOptions options;
        options.hidden = true;
        EXPECT_EQ(SdlWindow::Open(options), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Cannot open the game window"), std::string::npos);
        EXPECT_NE(log.Lines()[0].find("SDL_VIDEODRIVER=offscreen"), std::string::npos);
    }
    // A variable that was not set is removed again and not left empty, as the two are different to
    // whoever reads it.
    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

// Restores an environment variable when it goes.
class ScopedEnv {
public:
    // A null value removes the variable for the lifetime of the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        // Kept apart from old_, because an empty string there could mean either unset or set to
        // nothing.
        had_ = old != nullptr;
        // Copied before the variable is changed, since changing it may make old invalid.
        old_ = had_ ? old : "";
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::string old_;
    bool had_;
};

TEST(SdlWindowOpen, WithoutADisplayOnlyAHiddenWindowFallsBackOnOffscreen) {
    // With a display present a visible window could open, so the refusal below can be checked only
    // without one.
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
        GTEST_SKIP() << "a display is there";
    }
    // Leaves the choice of driver to SdlWindow::Open. The old value returns when the test ends,
    // whichever way it ends.
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    {
        LogCapture log;
        SdlWindowOptions visible;
        EXPECT_EQ(SdlWindow::Open(visible), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("no display found"), std::string::npos) << log.Lines()[0];
    }
    SdlWindowOptions hidden;
    hidden.hidden = true;
    // The window is a temporary, so it closes again at the end of this statement.
    EXPECT_NE(SdlWindow::Open(hidden), nullptr);
}

using SdlWindowTest = OffscreenWindowTest;

TEST_F(SdlWindowTest, PortraitByDefaultAndTheScreenshotIsWhatWasDrawn) {
    const SDL_Point size = window_->OutputSize();
    EXPECT_EQ(size.x, 540);
    EXPECT_EQ(size.y, 960);
    SDL_SetRenderDrawColor(Renderer(), 0x22, 0x87, 0x49, 255);
    SDL_RenderClear(Renderer());
    SDL_SetRenderDrawColor(Renderer(), 255, 0, 0, 255);
    // Covers x from 10 to 39 and y from 20 to 59. The last pixel inside, (39, 59), and the first
    // one outside, (40, 60), are both checked below, so an image shifted by one pixel fails.
    SDL_Rect box{10, 20, 30, 40};
    SDL_RenderFillRect(Renderer(), &box);

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bivo_shot_" + std::to_string(getpid()) + ".png"))
                                 .string();
    ASSERT_TRUE(SaveScreenshotPng(Renderer(), path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loaded PNG may have another pixel layout. After the conversion a pixel can be compared
    // as 0xAARRGGBB.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    auto at = [&](int x, int y) {
        // The pitch is in bytes and may include padding, so it is divided by 4 to step over rows
        // of 32-bit pixels.
        return static_cast<Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x];
    };
    EXPECT_EQ(at(15, 25), 0xffff0000u);
    EXPECT_EQ(at(5, 5), 0xff228749u);
    EXPECT_EQ(at(39, 59), 0xffff0000u);
    EXPECT_EQ(at(40, 60), 0xff228749u);
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);

    // Starts after the successful save, so the count covers the failing one alone.
    LogCapture log;
    EXPECT_FALSE(SaveScreenshotPng(Renderer(), "/nonexistent/folder/shot.png"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SdlWindowTest, AFirstWindowTallerThanTheDisplayIsShrunkToFitKeepingItsShape) {
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    // A display that holds 540 x 960 gives nothing to shrink.
    if (usable.h >= 960 && usable.w >= 540) {
        GTEST_SKIP() << "the display holds the whole window";
    }
    window_->FitOnDisplay();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_->Window(), &width, &height);
    EXPECT_LE(width, usable.w);
    EXPECT_LE(height, usable.h);
    // The shape is 0.5625. On a usable area of 1024 x 768 the height decides: 768 high gives 432
    // wide.
    EXPECT_NEAR(static_cast<double>(width) / height, 540.0 / 960.0, 0.01) << "still portrait";
    EXPECT_GE(height, usable.h - 1) << "as large as the display allows";

    // A window that fits is left as it is.
    SDL_SetWindowSize(window_->Window(), 300, 400);
    window_->FitOnDisplay();
    SDL_GetWindowSize(window_->Window(), &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 400);
}

TEST(SdlWindowPlace, APlaceTooSmallToUseOpensAtTheSmallestPlayableSize) {
    // A settings file edited by hand (or a window squeezed to nothing) must not bring the game
    // back as a 1 x 1 window that the player cannot see or take hold of.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlWindowOptions options;
    options.showLater = true;
    options.software = true;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(options);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // A width of -1 means that no exact value is expected: 2000 may be wider than the display, so
    // only the lower limit is checked. The height of 2 in that row is raised to the minimum on its
    // own.
    const struct {
        SdlWindowPlacement placement;
        int width;
        int height;
    } cases[] = {
        {{100, 100, 1, 1}, SdlWindow::MIN_WIDTH, SdlWindow::MIN_HEIGHT},
        {{0, 0, 2000, 2}, -1, SdlWindow::MIN_HEIGHT},
        {{0, 0, 300, 500}, 300, 500},
    };
    for (const auto& c : cases) {
        // The same window is placed again for each case, so a size must not depend on the one
        // before it.
        window->Place(c.placement);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->Window(), &width, &height);
        if (c.width > 0) {
            EXPECT_EQ(width, c.width) << c.placement.width << "x" << c.placement.height;
        } else {
            EXPECT_GE(width, SdlWindow::MIN_WIDTH);
        }
        EXPECT_EQ(height, c.height) << c.placement.width << "x" << c.placement.height;
    }
}

using DrawListTest = OffscreenWindowTest;

TEST_F(DrawListTest, ItemsAreDrawnInOrderWithTintOpacityAndMirroring) {
    SdlDrawListRenderer renderer(Renderer(), ResourcesFolder() / "sprites", SdlFontSettings{});
    // The items hold pointers to these strings, so the strings must outlive both calls of Draw.
    const std::string square = "square_bkg.svg";
    const std::string arrow = "link_arrow.svg";
    const std::string text = "<b>88</b>";
    DrawList list;
    list.clearColor = Color::FromBytes(0, 0, 0);
    // The returned reference is good only until the next add, because push_back may move the
    // items. Each item is therefore completed before another is added.
    auto add = [&](DrawKind kind, float cx, float cy, float w, float h, Color color) -> DrawItem& {
        DrawItem item;
        item.kind = kind;
        item.centerX = cx;
        item.centerY = cy;
        item.width = w;
        item.height = h;
        item.color = color;
        list.items.push_back(item);
        return list.items.back();
    };
    // A white square tinted unknown-green, then a red rectangle on top of its right half.
    add(DrawKind::Sprite, 100, 100, 100, 100, Color::FromBytes(0x22, 0x87, 0x49)).sprite = &square;
    // Reaches from x 110 to 150, while the square reaches from 50 to 150. That leaves x 70 green
    // and x 140 red, and red there also proves that later items lie on top.
    add(DrawKind::SolidRect, 130, 100, 40, 100, Color::FromBytes(255, 0, 0));
    // Half-transparent white rectangle over black.
    add(DrawKind::SolidRect, 300, 100, 50, 50, Color{1, 1, 1, 0.5f});
    // The link arrow points right; mirrored it points left.
    add(DrawKind::Sprite, 100, 300, 100, 100, Color::White()).sprite = &arrow;
    // Same sprite, size and height as the arrow before it, so only the mirroring can swap the lit
    // and dark sides.
    DrawItem& mirrored = add(DrawKind::Sprite, 300, 300, 100, 100, Color::White());
    mirrored.sprite = &arrow;
    mirrored.flipX = true;
    // Turned 90 degrees clockwise it points down.
    DrawItem& turned = add(DrawKind::Sprite, 100, 500, 100, 100, Color::White());
    turned.sprite = &arrow;
    turned.angleDegrees = 90;
    // A yellow label left-aligned in a box.
    DrawItem& label = add(DrawKind::Text, 350, 500, 200, 60, Color{1, 1, 0, 1});
    label.text = &text;
    label.fontPixels = 50;
    label.alignH = TextAlignH::Left;
    // Far outside the window: skipped.
    add(DrawKind::SolidRect, -500, -500, 10, 10, Color::White());
    renderer.Draw(list);

    // The sprite is white, so multiplying it by the tint gives exactly the tint, 0x228749.
    EXPECT_EQ(PixelAt(70, 100), 0xff228749u);
    EXPECT_EQ(PixelAt(140, 100), 0xffff0000u);
    // Half of 255 over black is 127.5. The tolerance allows for either rounding of the opacity and
    // the blend.
    EXPECT_NEAR(Red(PixelAt(300, 100)), 128, 2);
    // Arrow: tip region right of centre is lit, left of centre is not; mirrored the other way.
    EXPECT_GT(Red(PixelAt(140, 300)), 200);
    EXPECT_LT(Red(PixelAt(60, 300)), 20);
    EXPECT_GT(Red(PixelAt(260, 300)), 200);
    EXPECT_LT(Red(PixelAt(340, 300)), 20);
    // The turned arrow is centred at y 500. Lit at 540 and dark at 460 means that it points down,
    // since y grows downwards here.
    EXPECT_GT(Red(PixelAt(100, 540)), 200);
    EXPECT_LT(Red(PixelAt(100, 460)), 20);
    // Some yellow glyph pixels in the left part of the label box, none in its right part.
    int yellow = 0;
    int rightSide = 0;
    // The label's box is centred at (350, 500) and measures 200 x 60, so the scan covers x 250 to
    // 449 and y 470 to 529.
    for (int y = 470; y < 530; ++y) {
        for (int x = 250; x < 450; ++x) {
            const Uint32 p = PixelAt(x, y);
            // Strict limits count solid yellow only and leave out the dim pixels at the edges of
            // the glyphs.
            const bool lit = Red(p) > 200 && Green(p) > 200 && Blue(p) < 60;
            yellow += lit ? 1 : 0;
            // Two digits of 50 pixels end before x 360 when they start at the left edge. Centred
            // or right-aligned text would reach past it.
            rightSide += lit && x > 360 ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 200);
    EXPECT_EQ(rightSide, 0);
    EXPECT_EQ(renderer.LastStats().culled, 1);
    EXPECT_EQ(renderer.LastStats().texts, 1);

    // Drawing the same list again rasterises nothing new.
    const std::size_t rasters = renderer.Sprites().RasterCount();
    const std::size_t texts = renderer.Texts().RenderCount();
    renderer.Draw(list);
    EXPECT_EQ(renderer.Sprites().RasterCount(), rasters);
    EXPECT_EQ(renderer.Texts().RenderCount(), texts);
}

TEST_F(DrawListTest, MissingSpriteDrawsNothingAndLogsOnce) {
    SdlDrawListRenderer renderer(Renderer(), ResourcesFolder() / "sprites", SdlFontSettings{});
    const std::string missing = "no_such_picture.svg";
    DrawList list;
    // Not black, so a missing sprite drawn as a black box would show. The bytes 10, 20 and 30 read
    // back as 0a, 14 and 1e.
    list.clearColor = Color::FromBytes(10, 20, 30);
    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.sprite = &missing;
    item.centerX = 50;
    item.centerY = 50;
    item.width = 40;
    item.height = 40;
    list.items.push_back(item);
    LogCapture log;
    renderer.Draw(list);
    // The second Draw asks for the same missing picture and must stay silent.
    renderer.Draw(list);
    EXPECT_EQ(PixelAt(50, 50), 0xff0a141eu);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The window's icon is the same drawing the desktop's icon theme gets: square at every size the
// packages install, see-through in its rounded corners, the board's green and the grass squares
// inside.
TEST(GameIcon, ShippedIconAtEveryInstalledSize) {
    for (const int size : {48, 64, 128, 256, 512}) {
        // Adds the size to a failure message, as the checks below look the same for each round.
        SCOPED_TRACE(size);
        SDL_Surface* loaded = LoadGameIcon(ResourcesFolder(), size);
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* icon = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->w, size);
        EXPECT_EQ(icon->h, size);
        // Takes fractions of the icon, so the same spots are tested at each size. For 48 pixels,
        // (0.5, 0.15) becomes 23.5 and 7.05, cut to pixel (23, 7).
        auto pixel = [&](double fx, double fy) {
            const int x = static_cast<int>(fx * (size - 1));
            const int y = static_cast<int>(fy * (size - 1));
            return static_cast<const Uint32*>(icon->pixels)[y * icon->pitch / 4 + x];
        };
        // The top byte is the alpha, and 0 means fully see-through.
        EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "corner";
        EXPECT_EQ(pixel(0.5, 0.15), 0xff228749u) << "board green above the squares";
        // The mask leaves the alpha out, so this spot is compared by colour alone.
        EXPECT_EQ(pixel(0.1, 0.66) & 0xffffffu, 0x27d169u) << "grass square";
        SDL_FreeSurface(icon);
    }
}

TEST(GameIcon, MissingIconIsOneLineAndNoPicture) {
    LogCapture log;
    // This folder is not created by the test, so the icon cannot be found and the answer must be
    // null.
    EXPECT_EQ(LoadGameIcon(std::filesystem::temp_directory_path() / "bivo_no_resources_here", 64),
              nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    // The line must name the icon's path within the resources, which tells the reader what to look
    // for.
    EXPECT_NE(log.Lines()[0].find("icons/bivo-tents.svg"), std::string::npos);
}

}  // namespace
}  // namespace bivo
