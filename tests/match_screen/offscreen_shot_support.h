// What the match screen's screenshot tests share: where the resources and the pictures are, the
// offscreen SDL backend they draw with, and reading a picture's pixels back.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>

#include "platform/sdl/sdl_backend.h"

namespace bivo::test {

struct Rgb {
    int r, g, b;
};

// $BIVO_RESOURCES_DIR, else the source tree's resources.
std::filesystem::path ResourcesFolder();
// $BIVO_SCREENSHOT_DIR, else the temporary folder's bivo_match_shots; made if missing.
std::filesystem::path ShotFolder();
// A hidden software window on the offscreen driver with a stepped clock (same picture every run);
// null when SDL cannot open one.
std::unique_ptr<SdlBackend> CreateOffscreenBackend();
// A PNG read back as 32-bit ARGB (free it with SDL_FreeSurface), or null.
SDL_Surface* LoadShot(const std::filesystem::path& path);
// The colour at (x, y) of an ARGB surface, y from the top.
Rgb PixelOf(const SDL_Surface* shot, int x, int y);

}  // namespace bivo::test
