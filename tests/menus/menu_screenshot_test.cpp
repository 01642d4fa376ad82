// The menus drawn offscreen by the SDL backend and read back from their PNG files: the main
// menu in the three languages, a board page with tiles in every state, the daily reward panel,
// and a tour of every menu screen in each language on a phone and on a wide window. The
// pictures stay in $BIVO_MENU_SHOTS_DIR (default: the temporary folder).
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match_screen/match_scene.h"
#include "menu_fixture.h"
#include "menus/menu_scenes.h"
#include "menus/menu_style.h"
#include "menus/select_boards_script.h"
#include "platform/device/engine.h"
#include "platform/headless/test_harness.h"
#include "platform/scene/node.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/ui/button.h"
#include "services/game_manager.h"

namespace bivo {
namespace {

using testing::MenuBoardList;
using testing::MenuTempFolder;
using testing::ReadResourceFile;

std::filesystem::path ResourcesFolder() {
    const char* env = std::getenv("BIVO_RESOURCES_DIR");
    return env != nullptr && *env != '\0' ? std::filesystem::path(env)
                                          : std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR);
}

std::filesystem::path ShotsFolder() {
    const char* env = std::getenv("BIVO_MENU_SHOTS_DIR");
    std::filesystem::path folder = env != nullptr && *env != '\0'
                                       ? std::filesystem::path(env)
                                       : std::filesystem::temp_directory_path() / "bivo-menu-shots";
    std::filesystem::create_directories(folder);
    return folder;
}

struct Rgb {
    int r, g, b;
};

// A PNG read back pixel by pixel.
class Picture {
public:
    explicit Picture(const std::filesystem::path& path) {
        if (SDL_Surface* loaded = IMG_Load(path.string().c_str())) {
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
    Rgb At(int x, int y) const {
        const Uint32 p = static_cast<const Uint32*>(
            surface_->pixels)[std::clamp(y, 0, surface_->h - 1) * (surface_->pitch / 4) +
                              std::clamp(x, 0, surface_->w - 1)];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff)};
    }
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += test(At(x, y)) ? 1 : 0;
            }
        }
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

bool Near(Rgb p, Color c, int tolerance = 10) {
    return std::abs(p.r - static_cast<int>(c.r * 255.0f + 0.5f)) <= tolerance &&
           std::abs(p.g - static_cast<int>(c.g * 255.0f + 0.5f)) <= tolerance &&
           std::abs(p.b - static_cast<int>(c.b * 255.0f + 0.5f)) <= tolerance;
}

// The game on the SDL backend, offscreen, with the menus and the fixture boards.
class MenuScreenshotTest : public ::testing::Test {
protected:
    void Start(const std::string& language, const std::string& ongoing = {},
               const std::string& finished = {}, int width = 540, int height = 960,
               int easyBoards = 30) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SdlBackendOptions options;
        options.window.hidden = true;
        options.window.width = width;
        options.window.height = height;
        options.resources = ResourcesFolder();
        options.steppedClock = true;
        backend_ = SdlBackend::Create(options);
        ASSERT_NE(backend_, nullptr);
        engine_ = std::make_unique<Engine>(*backend_, ResourceLocator(ResourcesFolder()));

        resources_.Set("boards_easy", MenuBoardList(1, easyBoards));
        resources_.Set("boards_medium", MenuBoardList(2, 100));
        resources_.Set("boards_hard", MenuBoardList(3, 30));
        resources_.Set("boards_extreme", MenuBoardList(4, 30));
        resources_.Set("boards_insane", MenuBoardList(5, 30));
        for (const char* lang : {"lang_EN", "lang_PT", "lang_ES"}) {
            resources_.Set(lang, ReadResourceFile(std::string(lang) + ".txt"));
        }
        if (!ongoing.empty()) {
            std::ofstream(data_.Path() / "save_ongoing.txt") << ongoing;
        }
        if (!finished.empty()) {
            std::ofstream(data_.Path() / "save_finished.txt") << finished;
        }
        store_->SetInt(BivoPrefsManager::PREF_EXECUTED_MIGRATION_V1, 1);

        BivoServicesEnvironment env;
        env.engine = engine_.get();
        env.resources = &resources_;
        env.dataFolder = data_.Path();
        env.store = store_;
        env.wallClock = &wallClock_;
        env.devicePattern = BivoDatePattern::FromFormat("%Y-%m-%d %H:%M:%S", "C");
        env.deviceLanguage = [language] { return language; };
        env.adNetwork = adNetwork_;
        gameManager_ = BivoGameManager::Create(std::move(env));
        soundManager_ = std::make_unique<BivoSoundManager>(engine_->GetAudio(), engine_->GetClock(),
                                                           engine_->GetResources(),
                                                           gameManager_->prefsManager.get());
        RegisterMenuScenes(*engine_, *gameManager_, *soundManager_);
    }

    void TearDown() override {
        // The screens go before the managers they use.
        engine_.reset();
        soundManager_.reset();
        gameManager_.reset();
        backend_.reset();
    }

    void Run(const char* scene, int frames) {
        engine_->LoadScene(scene);
        for (int i = 0; i < frames; ++i) {
            engine_->RunFrame();
        }
    }

    std::unique_ptr<Picture> Shoot(const std::string& name) {
        const std::filesystem::path path = ShotsFolder() / name;
        // Written and read back under a name of this process's own, then moved into place, so
        // that test programs running side by side never read each other's half-written files.
        const std::filesystem::path own = path.string() + "." + std::to_string(::getpid()) + ".png";
        backend_->RequestScreenshot(backend_->GetPresentCount() + 1, own.string());
        engine_->RunFrame();
        EXPECT_EQ(backend_->GetScreenshotResult(), std::optional<bool>(true)) << path;
        auto picture = std::make_unique<Picture>(own);
        std::error_code ignored;
        std::filesystem::rename(own, path, ignored);
        EXPECT_TRUE(picture->Ok()) << path;
        return picture;
    }

    Node& Find(const std::string& path) {
        Node* node = engine_->GetWorld().FindNode(path);
        if (node == nullptr) {
            throw std::runtime_error("no node " + path);
        }
        return *node;
    }

    std::vector<std::string> CutLabels() { return CutLabelsOf(engine_->GetWorld()); }

    // A point of a UI node in picture pixels: fractions of its rect from its lower-left corner.
    std::pair<int, int> PixelOf(const std::string& path, float fx = 0.5f, float fy = 0.5f) {
        const Rect r = Find(path).GetRectTransform()->canvasRect;
        const Rect canvas = Find("Canvas").GetRectTransform()->canvasRect;
        const float scale = static_cast<float>(engine_->GetScreenWidth()) / canvas.width;
        const float x = (r.x + r.width * fx) * scale;
        const float y = (r.y + r.height * fy) * scale;
        return {static_cast<int>(x), engine_->GetScreenHeight() - 1 - static_cast<int>(y)};
    }

    // Pixels of a node's rect (shrunk by a margin) that hold something other than colour c.
    int CountNot(const Picture& picture, const std::string& path, Color c) {
        const auto [x0, y1] = PixelOf(path, 0.1f, 0.1f);
        const auto [x1, y0] = PixelOf(path, 0.9f, 0.9f);
        return picture.Count(x0, y0, x1, y1, [&](Rgb p) { return !Near(p, c, 30); });
    }

    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<BivoGameManager> gameManager_;
    std::unique_ptr<BivoSoundManager> soundManager_;
    std::unique_ptr<Engine> engine_;
    MenuTempFolder data_;
    InMemoryTextResources resources_;
    ManualWallClock wallClock_{testing::MorningOfTheFirstDay()};
    AdNetworkOptions adNetwork_;
    std::shared_ptr<MemoryKeyValueStore> store_ = std::make_shared<MemoryKeyValueStore>();
};

class MainMenuShotTest : public MenuScreenshotTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(MainMenuShotTest, DrawsTheMenuInTheDeviceLanguage) {
    const std::string language = GetParam();
    Start(language);
    Run("SceneMainMenu", 30);
    auto picture = Shoot("main_menu_" + language + ".png");
    ASSERT_TRUE(picture->Ok());

    // The calm green background at the bottom corners.
    EXPECT_TRUE(Near(picture->At(4, 955), menu_style::BACKGROUND_BAND));
    // Every difficulty button in its colour, near the top of its face.
    const std::pair<const char*, BivoDifficultyType> buttons[] = {
        {"ButtonEasy", BivoDifficultyType::EASY},
        {"ButtonMedium", BivoDifficultyType::MEDIUM},
        {"ButtonHard", BivoDifficultyType::HARD},
        {"ButtonExtreme", BivoDifficultyType::EXTREME},
        {"ButtonInsane", BivoDifficultyType::INSANE}};
    for (const auto& [name, diff] : buttons) {
        const std::string path = std::string("Canvas/DifficultyButtons/") + name;
        const auto [x, y] = PixelOf(path, 0.65f, 0.72f);
        EXPECT_TRUE(Near(picture->At(x, y), menu_style::DifficultyColor(diff))) << name;
        // Its name is written on it in white.
        const std::string label = path + "/" + menu_style::DifficultyNameKey(diff);
        EXPECT_GT(CountNot(*picture, label, menu_style::DifficultyColor(diff)), 40) << name;
    }
    // The title, the hint line, the coin count and the sound button are drawn.
    EXPECT_GT(CountNot(*picture, "Canvas/TitleArea/MenuTitleGame", menu_style::BACKGROUND), 400);
    EXPECT_GT(
        CountNot(*picture, "Canvas/DifficultyButtons/MenuChooseDifficulty", menu_style::BACKGROUND),
        100);
    const auto [sx, sy] = PixelOf("Canvas/TopBar/ButtonSoundOn", 0.5f, 0.9f);
    EXPECT_TRUE(Near(picture->At(sx, sy), menu_style::SOUND_ON_BUTTON, 16));
    EXPECT_GT(CountNot(*picture, "Canvas/TopBar/CoinsBox/ImageCoin", menu_style::BACKGROUND), 200);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainMenuShotTest, ::testing::Values("en", "pt", "es"));

TEST_F(MenuScreenshotTest, LanguagesWriteDifferentTexts) {
    // The same screen in two languages differs where the words are and nowhere else.
    Start("en");
    Run("SceneMainMenu", 30);
    auto english = Shoot("main_menu_compare_en.png");
    gameManager_->translationManager->SetLanguageAndLoad(BivoLanguageType::PT);
    auto portuguese = Shoot("main_menu_compare_pt.png");
    const auto [x0, y1] = PixelOf("Canvas/DifficultyButtons/MenuChooseDifficulty", 0.0f, 0.0f);
    const auto [x1, y0] = PixelOf("Canvas/DifficultyButtons/MenuChooseDifficulty", 1.0f, 1.0f);
    int differing = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb a = english->At(x, y);
            const Rgb b = portuguese->At(x, y);
            differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 100);
    const auto [cx, cy] = PixelOf("Canvas/TopBar/ButtonSoundOn", 0.5f, 0.5f);
    EXPECT_EQ(english->At(cx, cy).g, portuguese->At(cx, cy).g);
}

TEST_F(MenuScreenshotTest, BoardPageShowsEveryTileState) {
    const std::string squares(25, '0');
    Start("en", "2;2;42;" + squares + ";00000;;;\n2;4;30;" + squares + ";00000;;;\n",
          "2;3;75;;;\n2;4;3725;;;\n2;6;4000;;;\n2;7;61;;;\n");
    Run("SceneMainMenu", 3);
    gameManager_->selectedDiff = BivoDifficultyType::MEDIUM;
    Run("SceneSelBoards", 12);
    auto picture = Shoot("board_page_mixed.png");
    ASSERT_TRUE(picture->Ok());

    const auto tile = [](int n) { return "Canvas/BoardsContainer/BoardElem_" + std::to_string(n); };
    const Color yellowStar = Color::FromBytes(0xff, 0xcf, 0x3f);
    const Color wood = Color::FromBytes(0xb8, 0x78, 0x3f);
    const auto count = [&](const std::string& path, Color c) {
        const auto [x0, y1] = PixelOf(path, 0.0f, 0.0f);
        const auto [x1, y0] = PixelOf(path, 1.0f, 1.0f);
        return picture->Count(x0, y0, x1, y1, [&](Rgb p) { return Near(p, c, 24); });
    };
    // Board 1: the number only. Board 2: in progress on a plate. Board 3: star and time.
    // The tiles take the difficulty's colour, as its button on the main menu.
    EXPECT_GT(count(tile(1), menu_style::DifficultyColor(BivoDifficultyType::MEDIUM)), 3000);
    EXPECT_EQ(count(tile(1), wood), 0);
    EXPECT_EQ(count(tile(1) + "/ImageStar", yellowStar), 0);
    EXPECT_GT(count(tile(2) + "/ImageWood", wood), 300);
    EXPECT_EQ(count(tile(2) + "/ImageStar", yellowStar), 0);
    EXPECT_GT(count(tile(3) + "/ImageStar", yellowStar), 300);
    EXPECT_GT(count(tile(3) + "/ImageWood", wood), 100);
    // The number of every tile is written in white.
    for (int n : {1, 2, 3, 4, 10, 20}) {
        EXPECT_GT(count(tile(n) + "/TextBoardNum", Color::White()), 30) << n;
    }
    // The tutorial board on the EASY page carries its word on the plate.
    gameManager_->selectedDiff = BivoDifficultyType::EASY;
    Run("SceneSelBoards", 12);
    auto easy = Shoot("board_page_easy.png");
    ASSERT_TRUE(easy->Ok());
    {
        const auto [x0, y1] = PixelOf(tile(1) + "/ImageWood", 0.0f, 0.0f);
        const auto [x1, y0] = PixelOf(tile(1) + "/ImageWood", 1.0f, 1.0f);
        EXPECT_GT(easy->Count(x0, y0, x1, y1, [&](Rgb p) { return Near(p, wood, 24); }), 300);
        EXPECT_GT(easy->Count(x0, y0, x1, y1, [&](Rgb p) { return Near(p, Color::White(), 40); }),
                  40);
    }
    // Page buttons: only the next one on the first page.
    EXPECT_FALSE(Find("Canvas/BottomBar/ButtonPrevPage").IsActiveInHierarchy());
    const auto [nx, ny] = PixelOf("Canvas/BottomBar/ButtonNextPage", 0.5f, 0.93f);
    EXPECT_TRUE(Near(picture->At(nx, ny), Color::White(), 16));
}

TEST_F(MenuScreenshotTest, BoardPagesFirstFrameShowsItsTiles) {
    Start("en");
    Run("SceneMainMenu", 3);
    gameManager_->selectedDiff = BivoDifficultyType::HARD;
    // The page is built at the end of this frame; the shot is of the next, its first.
    Run("SceneSelBoards", 1);
    auto picture = Shoot("board_page_first_frame.png");
    ASSERT_TRUE(picture->Ok());
    const std::string first = "Canvas/BoardsContainer/BoardElem_1";
    ASSERT_NE(engine_->GetWorld().FindNode(first), nullptr)
        << "the tiles are made before the first frame is drawn";
    const auto [x0, y1] = PixelOf(first, 0.0f, 0.0f);
    const auto [x1, y0] = PixelOf(first, 1.0f, 1.0f);
    const Color hard = menu_style::DifficultyColor(BivoDifficultyType::HARD);
    EXPECT_GT(picture->Count(x0, y0, x1, y1, [&](Rgb p) { return Near(p, hard, 24); }), 3000);
    EXPECT_GT(CountNot(*picture, first + "/TextBoardNum", hard), 30) << "with its number";
}

TEST_F(MenuScreenshotTest, StarFliesToTheWonTile) {
    Start("en", {}, "2;3;80;;;\n");
    Run("SceneMainMenu", 3);
    BivoGameManager& gm = *gameManager_;
    gm.selectedDiff = BivoDifficultyType::MEDIUM;
    gm.lastFinishedMatchBoardDiff = BivoDifficultyType::MEDIUM;
    gm.lastFinishedMatchBoardNum = 3;
    gm.isPendingAnimateStarToBoardNum = 3;
    Run("SceneSelBoards", 2 + 3 + 19);  // tiles at once, two waits of 0.05 s, 0.8 s of flight
    ASSERT_TRUE(Find("Canvas/BigStarMatchEndAnim").IsActiveInHierarchy());
    auto picture = Shoot("board_page_star_flight.png");
    ASSERT_TRUE(picture->Ok());
    // The big star is drawn where it is now: its gold fills the middle of its rect.
    const Color gold = Color::FromBytes(0xff, 0xc5, 0x3a);
    const auto [x0, y1] = PixelOf("Canvas/BigStarMatchEndAnim", 0.35f, 0.35f);
    const auto [x1, y0] = PixelOf("Canvas/BigStarMatchEndAnim", 0.65f, 0.65f);
    const int area = (x1 - x0) * (y1 - y0);
    ASSERT_GT(area, 0);
    EXPECT_GT(picture->Count(x0, y0, x1, y1, [&](Rgb p) { return Near(p, gold, 30); }), area / 3);
    // The tile's own star waits, transparent, until the big one lands.
    const Color yellowStar = Color::FromBytes(0xff, 0xcf, 0x3f);
    const auto [sx0, sy1] = PixelOf("Canvas/BoardsContainer/BoardElem_3/ImageStar", 0.3f, 0.3f);
    const auto [sx1, sy0] = PixelOf("Canvas/BoardsContainer/BoardElem_3/ImageStar", 0.7f, 0.7f);
    EXPECT_EQ(picture->Count(sx0, sy0, sx1, sy1, [&](Rgb p) { return Near(p, yellowStar, 12); }),
              0);
}

TEST_F(MenuScreenshotTest, RatePanelAfterEnoughWins) {
    Start("es", {}, "2;1;61;;;\n2;2;62;;;\n2;3;63;;;\n2;4;64;;;\n");
    Run("SceneMainMenu", 3);
    BivoGameManager& gm = *gameManager_;
    for (int i = 0; i < 4; ++i) {
        gm.prefsManager->IncrementNumberOfMatchesFinished(BivoDifficultyType::MEDIUM);
    }
    gm.selectedDiff = BivoDifficultyType::MEDIUM;
    gm.lastFinishedMatchBoardDiff = BivoDifficultyType::MEDIUM;
    gm.lastFinishedMatchBoardNum = 4;
    gm.isPendingAnimateStarToBoardNum = 4;
    Run("SceneSelBoards", 24 * 3);
    const std::string panel = "Canvas/ContainerPanels/PanelRateTheGame";
    ASSERT_TRUE(Find(panel).IsActiveInHierarchy());
    auto picture = Shoot("rate_panel_es.png");
    ASSERT_TRUE(picture->Ok());
    const auto [yx, yy] = PixelOf(panel + "/ButtonRateYes", 0.5f, 0.85f);
    EXPECT_TRUE(Near(picture->At(yx, yy), menu_style::GREEN_BUTTON, 16));
    const auto [lx, ly] = PixelOf(panel + "/ButtonRateLater", 0.5f, 0.85f);
    EXPECT_TRUE(Near(picture->At(lx, ly), menu_style::GREY_BUTTON, 16));
    EXPECT_GT(CountNot(*picture, panel + "/RateTitle", menu_style::PANEL), 100);
    EXPECT_GT(CountNot(*picture, panel + "/ImageStars", menu_style::PANEL), 1000);
}

TEST_F(MenuScreenshotTest, DailyRewardPanelWithTheMascot) {
    adNetwork_.rewardedLoadDelaySeconds = 1000.0;  // the video is still on its way
    Start("en");
    Run("SceneMainMenu", 24);  // the first day starts counting
    wallClock_.AdvanceHours(25.0);
    Run("SceneMainMenu", 24 * 3);
    ASSERT_TRUE(Find("Canvas/ContainerPanels/PanelDailyReward/BeaverBubble").IsActiveInHierarchy());
    auto picture = Shoot("daily_reward_panel.png");
    ASSERT_TRUE(picture->Ok());

    const std::string panel = "Canvas/ContainerPanels/PanelDailyReward";
    // The cream card, the green collect button and the loading variant of the video area.
    const auto [px, py] = PixelOf(panel, 0.5f, 0.985f);
    EXPECT_TRUE(Near(picture->At(px, py), menu_style::PANEL, 16));
    const auto [cx, cy] = PixelOf(panel + "/ButtonCollect", 0.5f, 0.85f);
    EXPECT_TRUE(Near(picture->At(cx, cy), menu_style::GREEN_BUTTON, 16));
    EXPECT_TRUE(Find(panel + "/VideoBlockLoadingVideo").IsActiveInHierarchy());
    // The beaver (brown fur) and its bubble (white) are drawn.
    const Color fur = Color::FromBytes(0xa8, 0x68, 0x3a);
    const auto [bx0, by1] = PixelOf(panel + "/Beaver", 0.0f, 0.0f);
    const auto [bx1, by0] = PixelOf(panel + "/Beaver", 1.0f, 1.0f);
    EXPECT_GT(picture->Count(bx0, by0, bx1, by1, [&](Rgb p) { return Near(p, fur, 20); }), 500);
    EXPECT_GT(CountNot(*picture, panel + "/BeaverBubble/DailyRewardBubble", Color::White()), 50);
    // Behind the dimming layer the menu is darker than its own green.
    const Rgb behind = picture->At(4, 955);
    EXPECT_LT(behind.g, 100);
}

}  // namespace
}  // namespace bivo

namespace bivo {
namespace {

struct TourCase {
    const char* language;
    int width;
    int height;
};

// Every menu screen and panel as a newcomer meets them, in each language, on a phone and on a
// wide desktop window: nothing cut, every control on the screen, the page line centred.
class MenuTourTest : public MenuScreenshotTest, public ::testing::WithParamInterface<TourCase> {
protected:
    void ShootAndCheck(const std::string& screen) {
        const TourCase& c = GetParam();
        Shoot(screen + "_" + c.language + "_" + std::to_string(c.width) + "x" +
              std::to_string(c.height) + ".png");
        EXPECT_EQ(CutLabels(), std::vector<std::string>{}) << screen;
        // Every button shown lies wholly on the screen.
        const Rect canvas = Find("Canvas").GetRectTransform()->canvasRect;
        const auto visit = [&](auto& self, const Node& node, const std::string& path) -> void {
            if (!node.IsActiveSelf()) {
                return;
            }
            if (node.GetBehaviour<Button>() != nullptr && node.GetRectTransform() != nullptr) {
                const Rect r = node.GetRectTransform()->canvasRect;
                EXPECT_TRUE(r.x >= canvas.x - 0.5f && r.y >= canvas.y - 0.5f &&
                            r.x + r.width <= canvas.x + canvas.width + 0.5f &&
                            r.y + r.height <= canvas.y + canvas.height + 0.5f)
                    << screen << ": " << path;
            }
            for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
                self(self, node.GetChild(i), path + "/" + node.GetChild(i).GetName());
            }
        };
        visit(visit, Find("Canvas"), "Canvas");
    }

    float CentreX(const std::string& path) {
        return Find(path).GetRectTransform()->canvasRect.Center().x;
    }
    float CentreY(const std::string& path) {
        return Find(path).GetRectTransform()->canvasRect.Center().y;
    }

    // The line height a label is drawn with, as a share of the size it asks for.
    float DrawnShare(const std::string& path) {
        const TextRenderer& text = *Find(path).GetText();
        const float scale = static_cast<float>(engine_->GetScreenWidth()) /
                            Find("Canvas").GetRectTransform()->canvasRect.width;
        return text.fit.fontPixels / (text.size * scale);
    }
};

TEST_P(MenuTourTest, EveryMenuScreenReadsWell) {
    const TourCase& c = GetParam();
    const std::string squares(25, '0');
    adNetwork_.rewardedLoadDelaySeconds = 0.5;  // the daily video is ready when the panel opens
    Start(c.language, "2;2;42;" + squares + ";00000;;;\n2;25;42;" + squares + ";00000;;;\n",
          "2;1;61;;;\n2;3;75;;;\n2;4;3725;;;\n2;5;64;;;\n", c.width, c.height);
    Run("SceneMainMenu", 24);
    ShootAndCheck("tour_main_menu");
    BivoGameManager& gm = *gameManager_;

    const std::string bar = "Canvas/BottomBar/";
    const float middle = CentreX("Canvas");
    for (int d = 0; d < 5; ++d) {
        gm.selectedDiff = static_cast<BivoDifficultyType>(d);
        Run("SceneSelBoards", 12);
        ShootAndCheck("tour_page_" + menu_style::DifficultyNameKey(gm.selectedDiff));
        if (gm.selectedDiff == BivoDifficultyType::MEDIUM) {
            // The in-progress word on board 2 is drawn inside its plate on at most two lines,
            // never below 26 canvas units (a long word such as "Em andamento" takes two lines
            // instead of shrinking to a sliver).
            const Node& word = Find("Canvas/BoardsContainer/BoardElem_2/SelBoardsInProgress");
            ASSERT_TRUE(word.IsActiveInHierarchy());
            const TextRenderer& text = *word.GetText();
            const float scale = static_cast<float>(engine_->GetScreenWidth()) /
                                Find("Canvas").GetRectTransform()->canvasRect.width;
            const Rect box = word.GetRectTransform()->canvasRect;
            const Vec2 drawn = engine_->MeasureTextBlock(text.text, text.fit.fontPixels, text.bold,
                                                         box.width * scale);
            EXPECT_FALSE(text.fit.cut);
            EXPECT_LE(drawn.y, text.fit.fontPixels * 2.5f) << "two lines at most";
            EXPECT_LE(drawn.y, box.height * scale + 0.5f) << "inside the plate";
            EXPECT_GE(text.fit.fontPixels / scale, 26.0f) << "legible";
        }
        // The title is centred above the boards, clear of the coin box.
        EXPECT_NEAR(CentreX("Canvas/TopBar/TextDifficultyName"), middle, 0.5f);
        const Rect title = Find("Canvas/TopBar/TextDifficultyName").GetRectTransform()->canvasRect;
        EXPECT_LT(title.x + title.width,
                  Find("Canvas/TopBar/CoinsBox").GetRectTransform()->canvasRect.x);
    }
    // A middle page: both arrows, one on each side of the range, on one line centred on the
    // screen.
    gm.selectedDiff = BivoDifficultyType::MEDIUM;
    gm.prefsManager->SetMiddleElementBoardNumber(40, BivoDifficultyType::MEDIUM);
    Run("SceneSelBoards", 12);
    ShootAndCheck("tour_page_middle");
    ASSERT_TRUE(Find(bar + "ButtonPrevPage").IsActiveInHierarchy());
    ASSERT_TRUE(Find(bar + "ButtonNextPage").IsActiveInHierarchy());
    EXPECT_NEAR(CentreX(bar + "ButtonPrevPage") + CentreX(bar + "ButtonNextPage"), 2.0f * middle,
                0.5f);
    EXPECT_NEAR(CentreX(bar + "TextPageRange"), middle, 0.5f);
    EXPECT_NEAR(CentreY(bar + "ButtonPrevPage"), CentreY(bar + "TextPageRange"), 0.5f);
    EXPECT_NEAR(CentreY(bar + "ButtonNextPage"), CentreY(bar + "TextPageRange"), 0.5f);
    const int tiles =
        engine_->GetWorld().FindBehaviour<BivoSelectBoardsScript>()->countOfInstantiatedBoards;
    const int first = 40 - tiles / 2 + 1;
    EXPECT_EQ(Find(bar + "TextPageRange").GetText()->text,
              std::to_string(first) + "\xE2\x80\x93" + std::to_string(first + tiles - 1));

    gm.ShowToast(gm.translationManager->GetPhraseStorePageNotOpened());
    Run("SceneSelBoards", 12);
    ShootAndCheck("tour_page_toast");
    // Home while the toast runs: the main menu keeps it for the rest of its time, clear of the
    // difficulty buttons.
    Run("SceneMainMenu", 12);
    ASSERT_TRUE(Find("Canvas/Toast").IsActiveInHierarchy());
    EXPECT_EQ(Find("Canvas/Toast/Text").GetText()->text,
              gm.translationManager->GetPhraseStorePageNotOpened());
    ShootAndCheck("tour_main_menu_toast");
    const Rect toast = Find("Canvas/Toast").GetRectTransform()->canvasRect;
    const Rect insane =
        Find("Canvas/DifficultyButtons/ButtonInsane").GetRectTransform()->canvasRect;
    const Rect canvasRect = Find("Canvas").GetRectTransform()->canvasRect;
    EXPECT_LE(toast.y + toast.height, insane.y) << "below the last button";
    EXPECT_GE(toast.y, canvasRect.y) << "on the screen";
    EXPECT_NEAR(toast.Center().x, middle, 0.5f);
    gm.selectedDiff = BivoDifficultyType::MEDIUM;  // the menu chose EASY again

    for (int i = 0; i < 4; ++i) {
        gm.prefsManager->IncrementNumberOfMatchesFinished(BivoDifficultyType::MEDIUM);
    }
    gm.lastFinishedMatchBoardDiff = BivoDifficultyType::MEDIUM;
    gm.lastFinishedMatchBoardNum = 5;
    gm.isPendingAnimateStarToBoardNum = 5;
    Run("SceneSelBoards", 24 * 2 + 12);  // tiles, the star's flight, the prompt
    ASSERT_TRUE(Find("Canvas/ContainerPanels/PanelRateTheGame").IsActiveInHierarchy());
    ShootAndCheck("tour_rate");

    // The daily reward with its video offer: two full-sized lines, the coins on the second.
    wallClock_.AdvanceHours(25.0);
    Run("SceneMainMenu", 24 * 2);
    const std::string panel = "Canvas/ContainerPanels/PanelDailyReward/";
    ASSERT_TRUE(Find(panel + "VideoBlockHasVideo").IsActiveInHierarchy());
    ShootAndCheck("tour_daily_video");
    const std::string offer = panel + "VideoBlockHasVideo/WatchVideoText";
    EXPECT_GE(DrawnShare(offer), 0.95f);
    const std::string& words = Find(offer).GetText()->text;
    ASSERT_NE(words.find('\n'), std::string::npos);
    EXPECT_NE(words.substr(words.find('\n')).find('9'), std::string::npos) << words;

    gm.prefsManager->SetHasWatchedVideoForExtraDailyRewardNow();
    for (int i = 0; i < 30; ++i) {  // the video area is looked at again every second
        engine_->RunFrame();
    }
    ASSERT_TRUE(Find(panel + "VideoBlockNoVideo").IsActiveInHierarchy());
    ShootAndCheck("tour_daily_novideo");
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuTourTest,
                         ::testing::Values(TourCase{"en", 540, 960}, TourCase{"pt", 540, 960},
                                           TourCase{"es", 540, 960}, TourCase{"en", 1280, 720},
                                           TourCase{"pt", 1280, 720}, TourCase{"es", 1280, 720},
                                           TourCase{"en", 360, 640}, TourCase{"pt", 360, 640},
                                           TourCase{"es", 360, 640}));

}  // namespace
}  // namespace bivo

namespace bivo {
namespace {

// The daily screen (a streak of three days, a past day solved later, today open) and the
// statistics page, in each language, on a phone and on a wide window.
TEST_P(MenuTourTest, DailyScreenAndStatisticsReadWell) {
    const TourCase& c = GetParam();
    Start(c.language, {}, "2;1;61;;;\n2;3;75;;;\n2;4;3725;;;\n3;2;640;;;\n", c.width, c.height);
    BivoGameManager& gm = *gameManager_;
    for (int i = 0; i < 6; ++i) {
        gm.prefsManager->IncrementNumberOfMatchesFinished(BivoDifficultyType::MEDIUM);
    }
    const BivoCalendarDate today =
        BivoCalendarDate::FromUnixSeconds(gm.prefsManager->GetWallClock().Now());
    BivoSaveManager& saves = *gm.saveManager;
    for (int d = 3; d >= 1; --d) {
        saves.SaveDailyResult(today.AddDays(-d), 100 + d, today.AddDays(-d));
    }
    saves.SaveDailyResult(today.AddDays(-6), 300, today);
    Run("SceneMainMenu", 24);
    ShootAndCheck("tour_main_menu_daily");
    EXPECT_EQ(Find("Canvas/DailyRow/ButtonDaily/TextDailyDate").GetText()->text,
              gm.translationManager->GetDateText(today));

    Run("SceneDaily", 12);
    ShootAndCheck("tour_daily");
    const std::string column = "Canvas/Column/";
    EXPECT_EQ(Find(column + "Streaks/StreakCurrent/Value").GetText()->text, "3");
    EXPECT_EQ(Find(column + "Streaks/StreakLongest/Value").GetText()->text, "3");
    EXPECT_TRUE(Find(column + "ChosenDay/ButtonPlay").IsActiveInHierarchy());

    // Today's board on the match screen: its date names it.
    RegisterMatchScene(*engine_, *gameManager_, *soundManager_);
    Find(column + "ChosenDay/ButtonPlay").GetBehaviour<Button>()->onClick.Raise();
    for (int i = 0; i < 24 * 3; ++i) {
        engine_->RunFrame();
    }
    ASSERT_EQ(engine_->GetActiveSceneName(), "SceneMatch");
    ShootAndCheck("tour_daily_match");

    Run("SceneStatistics", 12);
    ShootAndCheck("tour_statistics");
    EXPECT_EQ(Find("Canvas/Column/Row2/Solved").GetText()->text, "3");
    EXPECT_EQ(Find("Canvas/Column/Row2/Solved").GetText()->text, "3");
    EXPECT_EQ(Find("Canvas/Column/Row2/Best").GetText()->text, "01:01");
    EXPECT_EQ(Find("Canvas/Column/Row2/Median").GetText()->text, "01:15");
    EXPECT_EQ(Find("Canvas/Column/Row2/Wins").GetText()->text, "6");
    EXPECT_EQ(Find("Canvas/Column/Daily/DailySolved/Value").GetText()->text, "4");
}

}  // namespace
}  // namespace bivo

namespace bivo {
namespace {

// Every EASY board solved: the tile after board 400 offers more boards, then shows the next one
// being made.
TEST_P(MenuTourTest, MoreBoardsTileReadsWell) {
    const TourCase& c = GetParam();
    std::string finished;
    for (int b = 2; b <= 400; ++b) {
        finished += "1;" + std::to_string(b) + ";90;;;\n";
    }
    Start(c.language, {}, finished, c.width, c.height, 400);
    Run("SceneMainMenu", 12);
    gameManager_->selectedDiff = BivoDifficultyType::EASY;
    gameManager_->prefsManager->SetMiddleElementBoardNumber(400, BivoDifficultyType::EASY);
    Run("SceneSelBoards", 12);
    auto& page = *engine_->GetWorld().FindBehaviour<BivoSelectBoardsScript>();
    ASSERT_NE(page.GetVisibleBoardElemByBoardNum(400), nullptr);
    ShootAndCheck("tour_more_boards");
    page.HandleClickMoreBoards();
    engine_->RunFrame();
    ShootAndCheck("tour_more_boards_making");
}

}  // namespace
}  // namespace bivo
