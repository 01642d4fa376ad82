// The gallery drawn offscreen by the SDL backend and read back from its PNG: every layer of the
// sample board, the headers, the widgets and every sprite must be where the scene puts them.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/gallery.h"
#include "app/scenes.h"
#include "platform/core/log_capture.h"
#include "platform/device/engine.h"
#include "platform/scene/node.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/ui/canvas.h"
#include "sdl_fixture.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"

namespace bivo {
namespace {

using testing::Blue;
using testing::Green;
using testing::Red;
using testing::ResourcesFolder;

// A PNG read back as 0xAARRGGBB pixels.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded != nullptr) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_ != nullptr) {
            SDL_FreeSurface(surface_);
        }
    }
    bool Ok() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Uint32 At(int x, int y) const {
        x = std::clamp(x, 0, surface_->w - 1);
        y = std::clamp(y, 0, surface_->h - 1);
        return static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    }
    // Pixels of a box (x0, y0 top-left, in pixels) for which the test holds.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Uint32)>& test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(Height(), y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(Width(), x1); ++x) {
                n += test(At(x, y)) ? 1 : 0;
            }
        }
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

bool Near(Uint32 p, int r, int g, int b, int tolerance = 6) {
    return std::abs(Red(p) - r) <= tolerance && std::abs(Green(p) - g) <= tolerance &&
           std::abs(Blue(p) - b) <= tolerance;
}

struct PixelBox {
    int x0, y0, x1, y1;
};

class GalleryScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SdlBackendOptions options;
        options.window.hidden = true;
        options.resources = ResourcesFolder();
        options.steppedClock = true;
        backend_ = SdlBackend::Create(options);
        ASSERT_NE(backend_, nullptr);
        engine_ = std::make_unique<Engine>(*backend_, ResourceLocator(ResourcesFolder()));
        // The game's managers as the app makes them, on a folder of the test's own.
        dataFolder_ = std::filesystem::temp_directory_path() /
                      ("bivo_gallery_data_" + std::to_string(getpid()));
        BivoServicesEnvironment env;
        env.engine = engine_.get();
        env.dataFolder = dataFolder_;
        env.store = std::make_shared<MemoryKeyValueStore>();
        gameManager_ = BivoGameManager::Create(std::move(env));
        soundManager_ = std::make_unique<BivoSoundManager>(engine_->GetAudio(), engine_->GetClock(),
                                                           engine_->GetResources(),
                                                           gameManager_->prefsManager.get());
        RegisterScenes(*engine_, *gameManager_, *soundManager_);
        engine_->LoadScene(SCENE_GALLERY);
        path_ = (std::filesystem::temp_directory_path() /
                 ("bivo_gallery_" + std::to_string(getpid()) + ".png"))
                    .string();
    }
    void TearDown() override {
        engine_.reset();
        soundManager_.reset();
        gameManager_.reset();
        backend_.reset();
        std::filesystem::remove(path_);
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder_, ignored);
    }

    // Runs frames and writes the last one.
    std::unique_ptr<Picture> Shoot(int frames) {
        backend_->RequestScreenshot(backend_->GetPresentCount() + frames, path_);
        for (int i = 0; i < frames; ++i) {
            engine_->RunFrame();
        }
        EXPECT_EQ(backend_->GetScreenshotResult(), std::optional<bool>(true));
        return std::make_unique<Picture>(path_);
    }

    Node& Find(const std::string& path) {
        Node* node = engine_->GetWorld().FindNode(path);
        if (node == nullptr) {
            throw std::runtime_error("no node " + path);
        }
        return *node;
    }

    // The pixels of one board square, shrunk by a margin (fraction of the square).
    PixelBox Square(int line, int col, float margin = 0.12f) {
        const Vec3 center =
            Find("GalleryBoard/InnerSquare_L" + std::to_string(line) + "_C" + std::to_string(col))
                .GetWorldPosition();
        return WorldBox(center.x, center.y, 0.5f - margin);
    }
    PixelBox WorldBox(float x, float y, float half) {
        const Camera& camera = engine_->GetCamera();
        const Vec2 a = camera.WorldToScreen({x - half, y + half});
        const Vec2 b = camera.WorldToScreen({x + half, y - half});
        const float h = static_cast<float>(engine_->GetScreenHeight());
        return {static_cast<int>(a.x), static_cast<int>(h - a.y), static_cast<int>(b.x),
                static_cast<int>(h - b.y)};
    }
    // The pixels of a UI node's rect.
    PixelBox UiBox(const std::string& path) {
        const Canvas* canvas = Find("Canvas").GetBehaviour<Canvas>();
        const Rect r = Find(path).GetRectTransform()->canvasRect;
        const Vec2 a = canvas->CanvasToScreen({r.x, r.YMax()});
        const Vec2 b = canvas->CanvasToScreen({r.XMax(), r.y});
        const float h = static_cast<float>(engine_->GetScreenHeight());
        return {static_cast<int>(a.x), static_cast<int>(h - a.y), static_cast<int>(b.x),
                static_cast<int>(h - b.y)};
    }
    int Count(const Picture& p, PixelBox box, const std::function<bool(Uint32)>& test) {
        return p.Count(box.x0, box.y0, box.x1, box.y1, test);
    }
    Uint32 Center(const Picture& p, PixelBox box) {
        return p.At((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
    }

    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<BivoGameManager> gameManager_;
    std::unique_ptr<BivoSoundManager> soundManager_;
    std::unique_ptr<Engine> engine_;
    std::string path_;
    std::filesystem::path dataFolder_;
};

const auto IS_BROWN = [](Uint32 p) {
    return Red(p) > 100 && Red(p) > Green(p) + 25 && Blue(p) < 90;
};
const auto IS_WARM = [](Uint32 p) { return Red(p) > 200 && Blue(p) < 120; };
const auto IS_YELLOW = [](Uint32 p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) < 90; };
const auto IS_BALLOON_RED = [](Uint32 p) { return Near(p, 0xe5, 0x48, 0x4d, 12); };

TEST_F(GalleryScreenshotTest, BoardLayersHeadersAndWidgetsAreDrawnWhereTheSceneHasThem) {
    const auto picture = Shoot(30);
    ASSERT_TRUE(picture->Ok());
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);

    // Squares: unknown and grass backgrounds in their exact colours.
    EXPECT_TRUE(Near(Center(*picture, Square(0, 0)), 0x22, 0x87, 0x49, 2));
    EXPECT_TRUE(Near(Center(*picture, Square(1, 0)), 0x27, 0xd1, 0x69, 2));
    EXPECT_TRUE(Near(Center(*picture, Square(3, 5)), 0x27, 0xd1, 0x69, 2));
    // Trees: a trunk in each tree square; none in an unknown square.
    for (auto [line, col] : {std::pair{0, 1}, {1, 4}, {3, 0}, {3, 3}, {5, 2}, {5, 5}}) {
        EXPECT_GT(Count(*picture, Square(line, col, 0.0f), IS_BROWN), 8) << line << "," << col;
    }
    EXPECT_EQ(Count(*picture, Square(0, 0, 0.0f), IS_BROWN), 0);
    // Tents: warm canvas in tent squares; the unknown and grass squares have none.
    for (auto [line, col] : {std::pair{0, 2}, {0, 4}, {1, 2}, {2, 3}}) {
        EXPECT_GT(Count(*picture, Square(line, col), IS_WARM), 40) << line << "," << col;
    }
    EXPECT_EQ(Count(*picture, Square(0, 0), IS_WARM), 0);
    EXPECT_EQ(Count(*picture, Square(1, 0), IS_WARM), 0);
    // The link of the tree at (0, 1) points right, into its tent: yellow in the right half only.
    const PixelBox linked = Square(0, 1, 0.0f);
    const int mid = (linked.x0 + linked.x1) / 2;
    EXPECT_GT(Count(*picture, {mid, linked.y0, linked.x1, linked.y1}, IS_YELLOW), 30);
    EXPECT_EQ(Count(*picture, {linked.x0, linked.y0, mid - 3, linked.y1}, IS_YELLOW), 0);
    // The tree at (3, 3) links upwards: yellow in its upper half.
    const PixelBox up = Square(3, 3, 0.0f);
    const int upMid = (up.y0 + up.y1) / 2;
    EXPECT_GT(Count(*picture, {up.x0, up.y0, up.x1, upMid}, IS_YELLOW), 30);
    EXPECT_EQ(Count(*picture, {up.x0, upMid + 3, up.x1, up.y1}, IS_YELLOW), 0);
    // The touching tents carry the red balloon; the lone tent at (0, 4) does not.
    EXPECT_GT(Count(*picture, Square(1, 2, 0.0f), IS_BALLOON_RED), 30);
    EXPECT_EQ(Count(*picture, Square(0, 4, 0.0f), IS_BALLOON_RED), 0);

    // Headers: the count of row 0 in pale green, the over-full row 1 in light red.
    const Vec3 row0 = Find("GalleryBoard/HeaderRow_0").GetWorldPosition();
    const Vec3 row1 = Find("GalleryBoard/HeaderRow_1").GetWorldPosition();
    const auto paleGreen = [](Uint32 p) { return Near(p, 192, 255, 190, 20); };
    const auto lightRed = [](Uint32 p) { return Near(p, 255, 135, 135, 20); };
    EXPECT_GT(Count(*picture, WorldBox(row0.x, row0.y, 0.4f), paleGreen), 20);
    EXPECT_EQ(Count(*picture, WorldBox(row0.x, row0.y, 0.4f), lightRed), 0);
    EXPECT_GT(Count(*picture, WorldBox(row1.x, row1.y, 0.4f), lightRed), 20);

    // Widgets: labels in dark ink; buttons in their looks; the slider filled to 0.7.
    const std::string w = "Canvas/PageBoard/Widgets/";
    const auto ink = [](Uint32 p) { return Red(p) < 110 && Green(p) < 130 && Blue(p) < 120; };
    EXPECT_GT(Count(*picture, UiBox(w + "Label"), ink), 100);
    EXPECT_GT(Count(*picture, UiBox(w + "LabelBold"), ink), 100);
    const auto edge = [&](const std::string& name) {
        const PixelBox b = UiBox(w + name);
        return picture->At(b.x0 + 12, (b.y0 + b.y1) / 2);
    };
    EXPECT_TRUE(Near(edge("ButtonNormal"), 0x3f, 0xae, 0x5a, 3));
    EXPECT_TRUE(
        Near(edge("ButtonPressed"), 0x3f * 200 / 255, 0xae * 200 / 255, 0x5a * 200 / 255, 3));
    // Disabled: half see-through over the light panel, so lighter than the normal face.
    EXPECT_GT(Green(edge("ButtonDisabled")), Green(edge("ButtonNormal")) + 10);
    const auto white = [](Uint32 p) { return Red(p) > 240 && Green(p) > 240 && Blue(p) > 240; };
    EXPECT_GT(Count(*picture, UiBox(w + "ButtonNormal"), white), 60);  // its text
    for (const char* icon : {"Round_icon_undo", "Round_icon_settings", "Round_icon_zoom_in"}) {
        const PixelBox b = UiBox(w + icon);
        EXPECT_TRUE(Near(picture->At(b.x0 + 8, (b.y0 + b.y1) / 2), 0x2e, 0x8b, 0x57, 4)) << icon;
        EXPECT_GT(Count(*picture, b, white), 40) << icon;
    }
    const PixelBox slider = UiBox(w + "OpacitySlider");
    const int sy = (slider.y0 + slider.y1) / 2;
    const int sw = slider.x1 - slider.x0;
    EXPECT_TRUE(Near(picture->At(slider.x0 + sw / 5, sy), 0x3f, 0xae, 0x5a, 3));
    EXPECT_TRUE(Near(picture->At(slider.x0 + sw * 19 / 20, sy), 200, 200, 190, 3));
    // The opacity group at 0.7: its face is 70% of its colour over the panel.
    const PixelBox group = UiBox(w + "OpacityGroup");
    const Uint32 face = picture->At(group.x1 - 15, (group.y0 + group.y1) / 2);
    EXPECT_TRUE(Near(face, static_cast<int>(0x2e * 0.7 + 0xf4 * 0.3),
                     static_cast<int>(0x8b * 0.7 + 0xf1 * 0.3),
                     static_cast<int>(0x57 * 0.7 + 0xe8 * 0.3), 5));
    // The text field: white with its grey placeholder.
    const PixelBox input = UiBox(w + "TextInput");
    EXPECT_TRUE(white(picture->At(input.x1 - 10, (input.y0 + input.y1) / 2)));
    EXPECT_GT(Count(*picture, input, [](Uint32 p) { return Red(p) < 200 && Red(p) > 60; }), 50);
    // One button per sound clip, in the grid.
    const std::vector<std::string> clips = ListGallerySounds(*engine_);
    for (const std::string& clip : clips) {
        const std::string name = w + "SoundGrid/Sound_" + clip.substr(clip.find('/') + 1);
        EXPECT_GT(Count(*picture, UiBox(name), white), 40) << name;
    }
}

TEST_F(GalleryScreenshotTest, SpritesPageShowsEveryPictureOnItsTile) {
    engine_->RunFrame();
    BivoGalleryScript* gallery = engine_->GetWorld().FindBehaviour<BivoGalleryScript>();
    ASSERT_NE(gallery, nullptr);
    gallery->ShowPage(1);
    const auto picture = Shoot(2);
    ASSERT_TRUE(picture->Ok());
    const std::vector<std::string> sprites = ListGallerySprites(*engine_);
    EXPECT_GE(sprites.size(), 30u);
    const Uint32 tile = 0xff247045u;
    for (const std::string& sprite : sprites) {
        const std::string cell = "Canvas/PageSprites/SpriteGrid/" + GallerySpriteTileName(sprite);
        const PixelBox box = UiBox(cell + "/Picture");
        const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
        const int drawn = Count(*picture, box, [&](Uint32 p) { return (p | 0xff000000u) != tile; });
        // Thin pictures (the link arrow) cover less; every one covers something.
        EXPECT_GT(drawn, area / 30) << sprite;
        // The name under it.
        EXPECT_GT(Count(*picture, UiBox(cell + "/Name"),
                        [](Uint32 p) { return Red(p) > 200 && Green(p) > 200; }),
                  5)
            << sprite;
    }
    // The world board is hidden on this page: no unknown-square colour anywhere in its place.
    EXPECT_EQ(Count(*picture, Square(0, 0), [](Uint32 p) { return Near(p, 0x22, 0x87, 0x49, 1); }),
              0);
}

TEST_F(GalleryScreenshotTest, EveryPageDrawsWithoutAWarningAndTheBigBoardFillsTheScreen) {
    engine_->RunFrame();
    BivoGalleryScript* gallery = engine_->GetWorld().FindBehaviour<BivoGalleryScript>();
    ASSERT_NE(gallery, nullptr);
    LogCapture log;
    for (int page = 0; page < BivoGalleryScript::PAGE_COUNT; ++page) {
        gallery->ShowPage(page);
        const auto picture = Shoot(2);
        ASSERT_TRUE(picture->Ok()) << page;
        if (page == 2) {
            // 33 columns of squares across the width: unknown or grass squares all along a row
            // through the middle of the board, at least one per column.
            const int middle =
                960 - static_cast<int>(engine_->GetCamera().WorldToScreen({0.0f, 0.0f}).y);
            int squares = 0;
            for (int x = 0; x < 540; ++x) {
                const Uint32 p = picture->At(x, middle);
                squares += Near(p, 0x22, 0x87, 0x49, 2) || Near(p, 0x27, 0xd1, 0x69, 2) ? 1 : 0;
            }
            EXPECT_GT(squares, 33 * 6);
        }
    }
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("Sprite"), std::string::npos) << line;
        EXPECT_EQ(line.find("Font"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace bivo
