// What the match screen's screenshot tests share: where the resources and the pictures are, the
// offscreen SDL backend they draw with, and reading a picture's pixels back.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "match_test_support.h"
#include "platform/device/engine.h"
#include "platform/sdl/sdl_backend.h"

namespace bivo::test {

struct Rgb {
    int r, g, b;
};

// $BIVO_RESOURCES_DIR, else the source tree's resources.
std::filesystem::path ResourcesFolder();
// $BIVO_SCREENSHOT_DIR, else the temporary folder's bivo_match_shots; made if missing.
// A file name of this process's own beside `path`, to write a picture under before it is moved to
// `path` (test programs running side by side share the picture folder).
std::string OwnShotPath(const std::string& path);
std::filesystem::path ShotFolder();
// A hidden software window on the offscreen driver with a stepped clock (same picture every run);
// null when SDL cannot open one.
std::unique_ptr<SdlBackend> CreateOffscreenBackend(int width = 540, int height = 960);
// A PNG read back as 32-bit ARGB (free it with SDL_FreeSurface), or null.
SDL_Surface* LoadShot(const std::filesystem::path& path);
// The colour at (x, y) of an ARGB surface, y from the top.
Rgb PixelOf(const SDL_Surface* shot, int x, int y);

// The match screen on the offscreen backend at the game's 24 frames per second, with a stand-in
// board page to leave to; `shot` holds the picture of the last Shoot.
class OffscreenMatchShotTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts again on a window of that size (before Open).
    void UseWindow(int width, int height);
    // What the screen reaches the game through; the game's stand-in unless a test says otherwise.
    virtual std::unique_ptr<BivoMatchServices> MakeServices();

    // The clock and random source of the backend and the game, for building a match.
    BivoMatchEnvironment MatchEnvironment();
    // Makes the drawn board the current match, opens the screen and runs the given frames (by
    // default long enough for the board to appear and the camera to frame it).
    void Open(const std::vector<std::string>& rows, BivoDifficultyType diff, int boardNum,
              int frames = 24 * 3);
    void Run(int frames);
    BivoMatchScreenScript& Screen();
    void Tap(int line, int col, int times = 1);
    // Runs settleFrames, then draws one more frame into the picture folder and reads it back.
    void Shoot(const std::string& name, int settleFrames = 0);

    FakeGame game;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    std::string path;
    SDL_Surface* shot = nullptr;
};

}  // namespace bivo::test
