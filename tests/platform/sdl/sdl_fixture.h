#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/sdl_window.h"

namespace bivo::testing {

// Resources of the source tree (tests run with BIVO_RESOURCES_DIR pointing there).
inline std::filesystem::path ResourcesFolder() {
    const char* env = std::getenv("BIVO_RESOURCES_DIR");
    return env != nullptr && *env != '\0' ? std::filesystem::path(env)
                                          : std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR);
}

// A hidden offscreen window with the software renderer, the same as the screenshot command uses.
class OffscreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SdlWindowOptions options;
        options.hidden = true;
        options.software = true;
        window_ = SdlWindow::Open(options);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override { window_.reset(); }

    SDL_Renderer* Renderer() const { return window_->Renderer(); }

    // The pixel at (x, y) of what was drawn, as 0xAARRGGBB.
    Uint32 PixelAt(int x, int y) const {
        Uint32 pixel = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel;
    }

    std::unique_ptr<SdlWindow> window_;
};

inline int Red(Uint32 p) {
    return (p >> 16) & 0xff;
}
inline int Green(Uint32 p) {
    return (p >> 8) & 0xff;
}
inline int Blue(Uint32 p) {
    return p & 0xff;
}

}  // namespace bivo::testing
