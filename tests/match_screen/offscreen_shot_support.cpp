/*
 * Runs the match screen in a hidden SDL window so that tests can play it and check real pixels.
 * The fixture builds the backend first and the engine on top of it, and releases them in the
 * opposite order. Open puts a match in the game and loads the scene that shows it, Tap and Run
 * move the game on frame by frame, and Shoot saves one frame as a PNG and loads it back for
 * PixelOf.
 */
#include "offscreen_shot_support.h"

#include <SDL2/SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "match_screen/match_screen_layout.h"
#include "match_screen/match_screen_script.h"

namespace bivo::test {

std::filesystem::path ResourcesFolder() {
    const char* env = std::getenv("BIVO_RESOURCES_DIR");
    return env != nullptr && *env != '\0' ? std::filesystem::path(env)
                                          : std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR);
}

std::filesystem::path ShotFolder() {
    const char* env = std::getenv("BIVO_SCREENSHOT_DIR");
    std::filesystem::path dir = env != nullptr && *env != '\0'
                                    ? std::filesystem::path(env)
                                    : std::filesystem::temp_directory_path() / "bivo_match_shots";
    std::filesystem::create_directories(dir);
    return dir;
}

// The process id keeps the names apart, and the ending stays .png: "a.png" in process 42 becomes
// "a.png.42.png".
std::string OwnShotPath(const std::string& path) {
    return path + "." + std::to_string(::getpid()) + ".png";
}

std::unique_ptr<SdlBackend> CreateOffscreenBackend(int width, int height) {
    // The last argument 0 keeps a driver already chosen in the environment. Both must be set
    // before the backend is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlBackendOptions options;
    options.window.width = width;
    options.window.height = height;
    options.window.hidden = true;
    options.window.software = true;
    options.resources = ResourcesFolder();
    options.steppedClock = true;
    return SdlBackend::Create(options);
}

SDL_Surface* LoadShot(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded == nullptr) {
        return nullptr;
    }
    // PixelOf reads four bytes per pixel in ARGB order, so the picture is converted whatever
    // format the PNG loaded as.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return shot;
}

Rgb PixelOf(const SDL_Surface* shot, int x, int y) {
    // The pitch is a row's length in bytes, so pitch / 4 steps one row down even when rows are
    // padded. The caller keeps x and y inside the picture.
    const Uint32 v = static_cast<const Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x];
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}

void OffscreenMatchShotTest::SetUp() {
    UseWindow(540, 960);
}

void OffscreenMatchShotTest::UseWindow(int width, int height) {
    engine.reset();
    backend.reset();
    backend = CreateOffscreenBackend(width, height);
    ASSERT_NE(backend, nullptr);
    engine = std::make_unique<Engine>(*backend, ResourceLocator(ResourcesFolder()));
    engine->GetSystem().SetTargetFrameRate(24);
    // MakeServices is called when the scene is built, so each new screen gets its own services and
    // a derived fixture's override is used.
    engine->RegisterScene("SceneMatch",
                          [this](Scene& scene) { BuildSceneMatch(scene, MakeServices(), 5); });
    engine->RegisterScene("SceneSelBoards", [](Scene& scene) { scene.CreateRoot("Sel"); });
}

void OffscreenMatchShotTest::TearDown() {
    if (shot != nullptr) {
        SDL_FreeSurface(shot);
    }
    engine.reset();
    backend.reset();
}

std::unique_ptr<BivoMatchServices> OffscreenMatchShotTest::MakeServices() {
    return std::make_unique<FakeMatchServices>(game);
}

BivoMatchEnvironment OffscreenMatchShotTest::MatchEnvironment() {
    BivoMatchEnvironment env;
    env.clock = &backend->GetClock();
    env.random = &game.random;
    return env;
}

void OffscreenMatchShotTest::Open(const std::vector<std::string>& rows, BivoDifficultyType diff,
                                  int boardNum, int frames) {
    // A screen already open keeps its match until the new screen replaces it at the end of the
    // next frame.
    auto previous = std::move(game.match);
    game.match =
        BivoCurrentMatch::BuildFromStatic(MatchBoard(rows, diff, boardNum), 0, MatchEnvironment());
    engine->LoadScene("SceneMatch");
    Run(1);
    previous.reset();
    // One frame has already run, so the default 72 is 1 + 71. At least one frame runs even when
    // fewer are asked for.
    Run(frames - 1);
}

void OffscreenMatchShotTest::Run(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine->RunFrame();
    }
}

BivoMatchScreenScript& OffscreenMatchShotTest::Screen() {
    return *engine->GetWorld().FindBehaviour<BivoMatchScreenScript>();
}

void OffscreenMatchShotTest::Tap(int line, int col, int times) {
    for (int i = 0; i < times; ++i) {
        Screen().HandleClickAtLineCol(line, col);
        Run(2);
    }
}

void OffscreenMatchShotTest::Shoot(const std::string& name, int settleFrames) {
    Run(settleFrames);
    path = (ShotFolder() / name).string();
    // Written and read back under a name of this process's own, then moved into place: test
    // programs running side by side (ctest -j, several builds) share the folder and must never
    // read each other's half-written pictures.
    const std::string own = OwnShotPath(path);
    // Asks for the very next frame presented: after 80 presents this names the 81st, which the
    // single Run below draws.
    backend->RequestScreenshot(backend->GetPresentCount() + 1, own);
    Run(1);
    ASSERT_EQ(backend->GetScreenshotResult(), std::optional<bool>(true));
    if (shot != nullptr) {
        SDL_FreeSurface(shot);
    }
    shot = LoadShot(own);
    // The pixels are already in memory, so a failed move does not fail the test.
    std::error_code ignored;
    std::filesystem::rename(own, path, ignored);
    ASSERT_NE(shot, nullptr);
}

}  // namespace bivo::test
