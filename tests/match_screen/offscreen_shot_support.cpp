#include "offscreen_shot_support.h"

#include <SDL2/SDL_image.h>

#include <cstdlib>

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

std::unique_ptr<SdlBackend> CreateOffscreenBackend() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlBackendOptions options;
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
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return shot;
}

Rgb PixelOf(const SDL_Surface* shot, int x, int y) {
    const Uint32 v = static_cast<const Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x];
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}

}  // namespace bivo::test
