// The game's memory over a long stretch of play: the real game (SDL backend, real clock and pacing,
// the main menu first) under random taps, drags and wheel turns pushed into SDL's own event queue,
// for BIVO_SOAK_SECONDS (default 60; the soak is 1200). Reports the resident memory after the
// first minute and at the end, and how much it grew between them. Not part of the test run: it is
// a measurement, recorded in docs/PERFORMANCE.md with its command. Every minute one line on
// stderr gives the resident memory (and how much of it is anonymous memory and how much pages of
// mapped files, such as a software GL driver's code) and the sizes of the picture and text caches,
// to show what grows.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BIVO_SOAK_SECONDS=1200
//   build/release/bench/soak_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/scenes.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_draw_list_renderer.h"
#include "platform/storage/resource_locator.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"
#include "tutorial/tutorial_factory.h"

namespace bivo {
namespace {

// A line of /proc/self/status in megabytes ("VmRSS", "RssAnon", "RssFile"), 0 when absent.
double StatusMegabytes(const char* field) {
    double kilobytes = 0.0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
                kilobytes = std::atof(line + length + 1);
                break;
            }
        }
        std::fclose(f);
    }
    return kilobytes / 1024.0;
}

double ResidentMegabytes() {
    return StatusMegabytes("VmRSS");
}

void ReportMinute(int minute, long frames, SdlDrawListRenderer& renderer) {
    SvgTextureCache& sprites = renderer.Sprites();
    SdlTextCache& texts = renderer.Texts();
    std::fprintf(stderr,
                 "minute %d: %ld frames, resident %.1f MB (%.1f anonymous, %.1f of files), "
                 "pictures %zu (%.1f MB), texts %zu (%.1f MB), fonts %zu\n",
                 minute, frames, ResidentMegabytes(), StatusMegabytes("RssAnon"),
                 StatusMegabytes("RssFile"), sprites.TextureCount(),
                 static_cast<double>(sprites.TextureBytes()) / 1048576.0, texts.TextureCount(),
                 static_cast<double>(texts.TextureBytes()) / 1048576.0, texts.OpenFontCount());
}

void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushMotion(int x, int y, int dx, int dy, bool held) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

void PushWheel(int x, int y, int turns) {
    PushMotion(x, y, 0, 0, false);  // the wheel zooms where the pointer is
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = turns;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

// One random player's gesture at a time: a tap, a drag over a few frames, or a wheel turn.
class RandomPlayer {
public:
    RandomPlayer(int width, int height) : width_(width), height_(height) {}

    void BeforeFrame() {
        if (dragFramesLeft_ > 0) {
            const int nx = std::clamp(x_ + Uniform(-40, 40), 0, width_ - 1);
            const int ny = std::clamp(y_ + Uniform(-40, 40), 0, height_ - 1);
            PushMotion(nx, ny, nx - x_, ny - y_, true);
            x_ = nx;
            y_ = ny;
            if (--dragFramesLeft_ == 0) {
                PushButton(SDL_MOUSEBUTTONUP, x_, y_);
            }
            return;
        }
        if (tapUpNext_) {
            PushButton(SDL_MOUSEBUTTONUP, x_, y_);
            tapUpNext_ = false;
            return;
        }
        if (Uniform(0, 3) != 0) {
            return;  // a pause between gestures
        }
        x_ = Uniform(0, width_ - 1);
        y_ = Uniform(0, height_ - 1);
        const int kind = Uniform(0, 9);
        if (kind < 5) {
            PushMotion(x_, y_, 0, 0, false);
            PushButton(SDL_MOUSEBUTTONDOWN, x_, y_);
            tapUpNext_ = true;
        } else if (kind < 8) {
            PushMotion(x_, y_, 0, 0, false);
            PushButton(SDL_MOUSEBUTTONDOWN, x_, y_);
            dragFramesLeft_ = Uniform(3, 12);
        } else {
            PushWheel(x_, y_, Uniform(0, 1) == 0 ? -1 : 1);
        }
    }

private:
    int Uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }

    int width_;
    int height_;
    std::mt19937 rng_{20270104};
    int x_ = 0;
    int y_ = 0;
    int dragFramesLeft_ = 0;
    bool tapUpNext_ = false;
};

void BM_SoakRandomInput(benchmark::State& state) {
    const char* seconds = std::getenv("BIVO_SOAK_SECONDS");
    const double duration = seconds != nullptr ? std::atof(seconds) : 60.0;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bivo_soak_" + std::to_string(getpid()));
    setenv("BIVO_DATA_DIR", data.c_str(), 1);
    Log::SetSink([](LogLevel, const std::string&) {});
    for (auto _ : state) {
        const std::filesystem::path resources = ResourceLocator::FindResourcesFolder();
        SdlBackendOptions options;
        options.window.width = 540;
        options.window.height = 960;
        options.resources = resources;
        std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options);
        if (backend == nullptr) {
            state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen)");
            return;
        }
        std::unique_ptr<BivoGameManager> gameManager;
        std::unique_ptr<BivoSoundManager> soundManager;
        {
            Engine engine(*backend, ResourceLocator(resources));
            BivoServicesEnvironment environment;
            environment.engine = &engine;
            environment.buildTutorialManager =
                MakeTutorialManagerBuilder(engine.GetClock(), engine.GetResources());
            gameManager = BivoGameManager::Create(std::move(environment));
            soundManager = std::make_unique<BivoSoundManager>(engine.GetAudio(), engine.GetClock(),
                                                              engine.GetResources(),
                                                              gameManager->prefsManager.get());
            RegisterScenes(engine, *gameManager, *soundManager);
            engine.LoadScene("SceneMainMenu");
            backend->GetWindow().Show();
            RandomPlayer player(540, 960);
            double firstMinute = 0.0;
            long frames = 0;
            int minutesReported = 0;
            const double start = engine.GetRealTimeSinceStartup();
            while (engine.GetRealTimeSinceStartup() - start < duration) {
                if ((SDL_GetWindowFlags(backend->GetWindow().Window()) & SDL_WINDOW_MINIMIZED) !=
                    0) {
                    SDL_RestoreWindow(backend->GetWindow().Window());
                }
                player.BeforeFrame();
                engine.RunFrame();
                ++frames;
                const double elapsed = engine.GetRealTimeSinceStartup() - start;
                if (elapsed >= 60.0 * (minutesReported + 1)) {
                    ++minutesReported;
                    if (minutesReported == 1) {
                        firstMinute = ResidentMegabytes();
                    }
                    ReportMinute(minutesReported, frames, backend->GetRenderer());
                }
            }
            const double end = ResidentMegabytes();
            state.counters["frames"] = static_cast<double>(frames);
            state.counters["rss_1min_MB"] = firstMinute;
            state.counters["rss_end_MB"] = end;
            state.counters["growth_pct"] =
                firstMinute > 0.0 ? (end - firstMinute) / firstMinute * 100.0 : 0.0;
        }
        soundManager.reset();
        gameManager.reset();
        backend.reset();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SoakRandomInput)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
