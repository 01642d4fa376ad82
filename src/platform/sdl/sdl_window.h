#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bivo {

struct SdlWindowOptions {
    std::string title = "Bivo Tents";
    int width = 540;
    int height = 960;
    // A hidden window (screenshots) may fall back on SDL's offscreen driver when there is no
    // display; a visible one only runs offscreen when SDL_VIDEODRIVER=offscreen asks for it
    // (else the game would run on with nothing to show).
    bool hidden = false;
    // Forces the software renderer (always used with the offscreen driver).
    bool software = false;
    // Opens the window hidden, to be placed and shown by Show (the game moves it to where the
    // player left it before the first frame is seen).
    bool showLater = false;
};

// Where a window is and how large, in the desktop's window units.
struct SdlWindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The game window and its renderer: portrait 540 x 960 by default, resizable, high-DPI aware.
// Sizes are in pixels of the drawing surface (which can be larger than the window's own units on
// a high-DPI screen); PixelsPerPoint converts mouse positions.
class SdlWindow {
public:
    // The smallest a window the player sees can be made, half the portrait default, where the
    // settings panel still stands clear of the advert strip (a hidden screenshot window keeps the
    // size it was asked for).
    static constexpr int MIN_WIDTH = 270;
    static constexpr int MIN_HEIGHT = 480;

    // The window, or null after one clear log line (no display and no offscreen driver).
    static std::unique_ptr<SdlWindow> Open(const SdlWindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // The drawing surface's size in pixels.
    SDL_Point OutputSize() const;
    // Pixels per window unit (1 on ordinary screens, 2 on most high-DPI ones).
    SDL_FPoint PixelsPerPoint() const;
    const std::string& RendererName() const { return rendererName_; }
    // Gives the window the game's icon from the resources folder (the picture the desktop shows
    // in the task bar and the window switcher). False, after one log line, when there is none.
    bool SetIcon(const std::filesystem::path& resources);

    // Where the window is now; none while it is minimised (that is not a place to come back to).
    std::optional<SdlWindowPlacement> GetPlacement() const;
    // Moves and sizes the window. A place that no longer lies on any display (a screen was
    // unplugged) keeps its size, made to fit the first display, and is centred on it.
    void Place(const SdlWindowPlacement& placement);
    // A first window taller or wider than the first display's usable room (a 540 x 960 window
    // on a 768-pixel-high laptop screen) is shrunk to fit, keeping its shape, and centred there.
    void FitOnDisplay();
    void Show();

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
};

// The game's icon, icons/bivo-tents.svg in the resources folder, as a size x size picture (free it
// with SDL_FreeSurface), or null after one log line when it is missing or cannot be read.
SDL_Surface* LoadGameIcon(const std::filesystem::path& resources, int size);

// Writes what the renderer drew this frame (before it is presented) as a PNG file. Logs one
// line and returns false when it cannot.
bool SaveScreenshotPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace bivo
