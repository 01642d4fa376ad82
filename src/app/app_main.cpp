/*
 * Turns the command line into one run of the game and an exit code. RunBivoTents parses the
 * options, refuses combinations that make no sense together, and hands over to a run without a
 * window or one with it; the latter is either normal play or a scripted screenshot. Both build the
 * backend first, then the holder of the game objects, then the engine, and only then fill the
 * holder and open the first scene. Destruction goes the other way, so the engine never outlives
 * what it uses. The exit code is 0 for success, 1 for a failure while starting or running, and 2
 * for a request that cannot be met.
 */
#include "app/app_main.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/board_option.h"
#include "app/gallery.h"
#include "app/scenes.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/storage/resource_locator.h"
#include "services/debug_options.h"
#include "services/game_manager.h"
#include "services/scene_names.h"
#include "services/sound_manager.h"
#include "tutorial/tutorial_factory.h"

namespace bivo {
namespace {

// The command line as parsed. An empty string means the option was not given, and an empty
// screenshot is also what tells normal play from a screenshot run.
struct AppOptions {
    std::string scene;
    std::string screenshot;
    // Read by headless and screenshot runs; normal play goes on until the game ends.
    int frames = 1;
    bool headless = false;
    int width = 540;
    int height = 960;
    std::string font;
    std::string fontBold;
    int galleryPage = 0;
    std::string board;
    // Still plain text here; RunBivoTents turns each entry into a ScriptedClick before anything is
    // opened.
    std::vector<std::string> clicks;
    // --width or --height was given: that size wins over the one the window had last time.
    bool sizeGiven = false;
};

// A scripted click of --click: the left button goes down at the start of frame `frame` (1 = the
// first) at (x, y) in window units and comes up one frame later.
struct ScriptedClick {
    int frame = 0;
    int x = 0;
    int y = 0;
};

// "FRAME:X:Y" as a click, or none when the text is not three whole numbers (a frame from 1).
std::optional<ScriptedClick> ParseClick(const std::string& text) {
    ScriptedClick click;
    char colon1 = 0;
    char colon2 = 0;
    std::istringstream in(text);
    // "3:270:480" gives frame 3, x 270, y 480, while "3:270" fails at the second colon. Reading
    // with >> skips blanks, so spaces around the colons are accepted. There is no upper limit: a
    // point outside the window passes.
    if (!(in >> click.frame >> colon1 >> click.x >> colon2 >> click.y) || colon1 != ':' ||
        colon2 != ':' || click.frame < 1 || click.x < 0 || click.y < 0) {
        return std::nullopt;
    }
    in >> std::ws;
    // Rejects leftovers such as the x in "3:10:20x". Only eof is asked, because skipping blanks at
    // the end of the text can set the fail bit on a good click.
    if (!in.eof()) {
        return std::nullopt;
    }
    return click;
}

// The game's two long-lived objects, made once right after the engine and handed to the scenes.
// Declared before the engine, so that the engine's screens, which use both, are destroyed first.
struct GameObjects {
    std::unique_ptr<BivoGameManager> gameManager;
    // Is given a plain pointer to the preferences that the game manager owns, so it is declared
    // second and thereby destroyed first.
    std::unique_ptr<BivoSoundManager> soundManager;

    // Throws when the game manager cannot start (the game then stops with the reason).
    void Create(Engine& engine) {
        BivoServicesEnvironment environment;
        environment.engine = &engine;
        environment.buildTutorialManager =
            MakeTutorialManagerBuilder(engine.GetClock(), engine.GetResources());
        // The debug switch is read once, here, so it must be set before the game objects are
        // created.
        environment.adNetwork.servesRewardedVideos =
            BivoDebugOptions::AreRewardedVideosSwitchedOn();
        // The environment is moved away and must not be used after this. If Create throws, no
        // sound manager is made and RunBivoTents reports the reason.
        gameManager = BivoGameManager::Create(std::move(environment));
        soundManager = std::make_unique<BivoSoundManager>(engine.GetAudio(), engine.GetClock(),
                                                          engine.GetResources(),
                                                          gameManager->prefsManager.get());
    }
};

// The window opens where the player left it, at the size it had (unless the command line asks
// for a size), and its place is kept in the settings when the game ends.
void PlaceWindowAsLastTime(BivoGameManager& gameManager, SdlWindow& window,
                           const AppOptions& options) {
    BivoPrefsManager* prefs = gameManager.prefsManager.get();
    // Missing preferences are treated like a first start: there is no last placement.
    const std::optional<BivoWindowPlacement> last =
        prefs != nullptr ? prefs->GetWindowPlacement() : std::nullopt;
    if (last.has_value()) {
        SdlWindowPlacement placement{last->x, last->y, last->width, last->height};
        // Giving one of the two options replaces both sizes: --width 600 alone opens at 600 x 960,
        // the default height, at the old position.
        if (options.sizeGiven) {
            placement.width = options.width;
            placement.height = options.height;
        }
        window.Place(placement);
    } else if (!options.sizeGiven) {
        // With nothing remembered and no size asked for, the window is fitted to the display. A
        // size from the command line is left as the window was created.
        window.FitOnDisplay();
    }
    // Shown only after it has been placed, so the player does not see it jump or change size.
    window.Show();
}

// Must run while both the window and the preferences still exist, so RunWindow calls it before
// returning. When the window reports no placement, the stored one stays as it was.
void KeepWindowPlacement(BivoGameManager& gameManager, SdlWindow& window) {
    const std::optional<SdlWindowPlacement> now = window.GetPlacement();
    if (now.has_value() && gameManager.prefsManager != nullptr) {
        gameManager.prefsManager->SetWindowPlacement({now->x, now->y, now->width, now->height});
    }
}

// Registers the scenes, picks the one to open and asks for it. False (after one log line) when
// the scene is not registered.
bool LoadFirstScene(Engine& engine, GameObjects& game, const AppOptions& options) {
    // Has to come before either way of opening a scene, since both rely on the registered ones.
    RegisterScenes(engine, *game.gameManager, *game.soundManager, options.galleryPage);
    if (!options.board.empty()) {
        // A board named on the command line opens straight into its match.
        const std::optional<std::string> error =
            OpenBoardFromCommandLine(engine, *game.gameManager, options.board);
        // A value here is the text of what went wrong; none means the board is opening.
        if (error.has_value()) {
            Log::Error(*error);
        }
        return !error.has_value();
    }
    const std::string name = options.scene.empty() ? SCENE_MAIN_MENU : options.scene;
    // Checked before loading, so a mistyped --scene ends with a log line and exit code 2.
    if (!engine.GetWorld().HasScene(name)) {
        Log::Error("Scene not registered: " + name);
        return false;
    }
    engine.LoadScene(name);
    return true;
}

int RunHeadless(const AppOptions& options, const std::filesystem::path& resources) {
    // The order of these three declarations sets the order of destruction: engine, game objects,
    // backend.
    HeadlessBackend backend(options.width, options.height);
    GameObjects game;
    Engine engine(backend, ResourceLocator(resources));
    game.Create(engine);
    if (!LoadFirstScene(engine, game, options)) {
        return 2;
    }
    // Stops early if the game asks to quit. Without --frames this is a single frame.
    for (int i = 0; i < options.frames && !backend.IsQuitRequested(); ++i) {
        engine.RunFrame();
    }
    Log::Info("Ran " + std::to_string(options.frames) + " frames of " +
              engine.GetActiveSceneName() + " without a window");
    return 0;
}

int RunWindow(const AppOptions& options, const std::vector<ScriptedClick>& clicks,
              const std::filesystem::path& resources) {
    SdlBackendOptions sdl;
    sdl.window.width = options.width;
    sdl.window.height = options.height;
    // Exactly one of these two flags is set: a screenshot window stays hidden, while a window for
    // play is shown later by PlaceWindowAsLastTime.
    sdl.window.hidden = !options.screenshot.empty();
    sdl.window.showLater = options.screenshot.empty();
    sdl.resources = resources;
    // The paths are set only when given, so the backend's own defaults stay in force otherwise.
    if (!options.font.empty()) {
        sdl.fonts.regularPath = options.font;
    }
    if (!options.fontBold.empty()) {
        sdl.fonts.boldPath = options.fontBold;
    }
    sdl.steppedClock = !options.screenshot.empty();
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(sdl);
    // No window could be made. This returns before any game object exists, so there is nothing
    // else to undo.
    if (backend == nullptr) {
        return 1;
    }
    GameObjects game;
    Engine engine(*backend, ResourceLocator(resources));
    game.Create(engine);
    if (!LoadFirstScene(engine, game, options)) {
        return 2;
    }
    if (options.screenshot.empty()) {
        // Needs the preferences, so it can come only after the game objects are created. If Run
        // throws, the placement is not stored and the earlier one remains.
        PlaceWindowAsLastTime(*game.gameManager, backend->GetWindow(), options);
        engine.Run();
        KeepWindowPlacement(*game.gameManager, backend->GetWindow());
        return 0;
    }
    // Asked for before the loop, because the picture wanted is that of frame number
    // options.frames, which is the loop's last.
    backend->RequestScreenshot(options.frames, options.screenshot);
    for (int i = 0; i < options.frames && !backend->IsQuitRequested(); ++i) {
        const int frame = i + 1;
        for (const ScriptedClick& click : clicks) {
            // Pushed before the frame runs, so that frame sees it. A click at frame 3 presses
            // before the third frame and releases before the fourth; it therefore needs --frames 4
            // or more to be complete.
            if (click.frame == frame || click.frame + 1 == frame) {
                backend->PushMouseButton(click.x, click.y, click.frame == frame);
            }
        }
        engine.RunFrame();
    }
    // Three outcomes: no value when the wanted frame was never reached, false when writing the
    // picture failed, true when it was written.
    const std::optional<bool> written = backend->GetScreenshotResult();
    if (!written.has_value()) {
        Log::Error("Screenshot not written: the game quit before frame " +
                   std::to_string(options.frames));
        return 1;
    }
    return *written ? 0 : 1;
}

}  // namespace

int RunBivoTents(int argc, char** argv) {
    AppOptions options;
    CLI::App app{"Bivo Tents: place a tent beside every tree."};
    app.add_option("--scene", options.scene, "Scene to open (default: SceneMainMenu)");
    app.add_option("--screenshot", options.screenshot,
                   "Draw --frames frames, write the last one to this PNG file and exit");
    // The parser itself turns down values outside the range, so the frame loops run at least once
    // unless the game quits.
    app.add_option("--frames", options.frames, "Frames to run for --screenshot or --headless")
        ->check(CLI::Range(1, 1000000));
    app.add_flag("--headless", options.headless, "Run --frames frames without a window and exit");
    app.add_option("--width", options.width, "Window width")->check(CLI::Range(100, 8192));
    app.add_option("--height", options.height, "Window height")->check(CLI::Range(100, 8192));
    app.add_option("--gallery-page", options.galleryPage,
                   "Page SceneGallery opens on (0 widgets, 1 sprites, 2 a 33 x 33 board)")
        ->check(CLI::Range(0, BivoGalleryScript::PAGE_COUNT - 1));
    app.add_option("--board", options.board,
                   "Open a board directly: DIFF:N, a difficulty and a board number (EASY:5)");
    app.add_option("--click", options.clicks,
                   "With --screenshot: click at window point X,Y on frame FRAME (FRAME:X:Y; "
                   "may be repeated)");
    app.add_option("--font", options.font, "Font file of the regular face");
    app.add_option("--font-bold", options.fontBold, "Font file of the bold face");
    app.set_version_flag("--version", std::string("bivo-tents ") + BIVO_VERSION,
                         "Print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library reports --help and --version through this exception too. exit prints the
        // text and returns 0 for those; every other code becomes 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    // Counts the options rather than comparing values, so --width 540 counts as given although it
    // equals the default.
    options.sizeGiven = app.count("--width") > 0 || app.count("--height") > 0;
    // Requests that would otherwise be quietly dropped (and a window left open for good).
    if (app.count("--screenshot") > 0 && options.screenshot.empty()) {
        Log::Error("--screenshot wants the name of the PNG file to write");
        return 2;
    }
    if (app.count("--frames") > 0 && !options.headless && options.screenshot.empty()) {
        Log::Error(
            "--frames counts the frames of a --screenshot or --headless run: add one of them");
        return 2;
    }
    if (!options.board.empty() && !options.scene.empty()) {
        Log::Error("--board opens the board's own screen: leave out --scene");
        return 2;
    }
    // RunHeadless does not look at the screenshot name, so the pair would end without a picture.
    if (options.headless && !options.screenshot.empty()) {
        Log::Error(
            "--screenshot needs a window: leave out --headless (SDL_VIDEODRIVER=offscreen "
            "draws without a display)");
        return 2;
    }
    std::vector<ScriptedClick> clicks;
    // All clicks are parsed before a window or engine exists, and the first bad one ends the
    // program.
    for (const std::string& text : options.clicks) {
        const std::optional<ScriptedClick> click = ParseClick(text);
        if (!click.has_value()) {
            Log::Error("--click wants FRAME:X:Y (whole numbers, frames from 1), not " + text);
            return 2;
        }
        clicks.push_back(*click);
    }
    if (!clicks.empty() && options.screenshot.empty()) {
        Log::Error("--click scripts a --screenshot run: add --screenshot FILE --frames N");
        return 2;
    }
    const std::filesystem::path resources = ResourceLocator::FindResourcesFolder();
    Log::Dev("Resources: " + resources.string());
    try {
        // Only headless is decided here; RunWindow tells play from a screenshot by itself.
        return options.headless ? RunHeadless(options, resources)
                                : RunWindow(options, clicks, resources);
    } catch (const std::exception& e) {
        // The runner's local objects are already destroyed at this point, so the window is closed
        // before the reason is logged.
        Log::Error(std::string("The game stopped: ") + e.what());
        return 1;
    }
}

}  // namespace bivo
