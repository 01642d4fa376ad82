/*
 * Opens the game window with its renderer, fits it to the displays, and loads the icon and writes
 * screenshots through two free functions. Open is the way to get an SdlWindow, and it hands one
 * out only when both window and renderer exist, so the other methods use them without null checks.
 * A window opened hidden can be moved by Place or FitOnDisplay before Show reveals it. The object
 * holds one count on SDL's video and event subsystems, given back when it is destroyed.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL2/SDL_image.h>

#include <algorithm>

#include "platform/core/log.h"

namespace bivo {

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowOptions& options) {
    // Textures are filtered linearly when scaled. The two touch hints stop SDL from reporting one
    // press as both mouse and touch, and the last one delivers Android's back button as a key
    // event instead of leaving the app.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot open the game window: ") + SDL_GetError() +
                   " (no display? run with SDL_VIDEODRIVER=offscreen to draw without one)");
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver != nullptr && SDL_strcmp(driver, "offscreen") == 0;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // SDL may settle on the offscreen driver by itself when it finds no display. That is accepted
    // for a hidden window, or when the variable names that driver.
    if (offscreen && !options.hidden && (asked == nullptr || SDL_strcmp(asked, "offscreen") != 0)) {
        Log::Error(
            "Cannot open the game window: no display found (SDL_VIDEODRIVER=offscreen with "
            "--screenshot draws without one)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Without a display (the offscreen driver) the software renderer draws the same pixels on
    // every machine; its window surface is then kept in memory, not copied through a GL
    // texture.
    const bool software = options.software || offscreen;
    if (software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden || options.showLater ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window->window_ == nullptr) {
        Log::Error(std::string("Cannot open the game window: ") + SDL_GetError());
        // window_ is still null here, so the destructor will not give the subsystems back; it has
        // to be done by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    if (!options.hidden) {
        SDL_SetWindowMinimumSize(window->window_, MIN_WIDTH, MIN_HEIGHT);
    }
    if (!software) {
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED);
    }
    // Reached both when software drawing was chosen and when no accelerated renderer could be
    // made.
    if (window->renderer_ == nullptr) {
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->renderer_ == nullptr) {
        Log::Error(std::string("Cannot draw in the game window: ") + SDL_GetError());
        // No SDL_QuitSubSystem here: window_ is set, so the destructor destroys the window and
        // gives the subsystems back. A second call would unbalance SDL's count.
        return nullptr;
    }
    // Applies to filled shapes and lines; textures carry their own blend mode.
    SDL_SetRenderDrawBlendMode(window->renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(window->renderer_, &info) == 0 && info.name != nullptr) {
        window->rendererName_ = info.name;
    }
    return window;
}

// The renderer goes before the window it draws into. Its textures go with it, so whatever owns
// textures must be destroyed earlier.
SdlWindow::~SdlWindow() {
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

std::optional<SdlWindowPlacement> SdlWindow::GetPlacement() const {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
        return std::nullopt;
    }
    SdlWindowPlacement placement;
    SDL_GetWindowPosition(window_, &placement.x, &placement.y);
    SDL_GetWindowSize(window_, &placement.width, &placement.height);
    return placement;
}

void SdlWindow::Place(const SdlWindowPlacement& placement) {
    // Enough of the window must be on a display to take hold of it again.
    constexpr int GRIP = 64;
    const SDL_Rect wanted{placement.x, placement.y, placement.width, placement.height};
    bool onDisplay = false;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays && !onDisplay; ++i) {
        SDL_Rect bounds;
        SDL_Rect common;
        // The order matters: common is read only after the intersection has filled it. On a
        // 1920-wide display at 0, a 540-wide window at x = 1880 shows 40 pixels, under the grip,
        // and is centred; at x = 1800 it shows 120 and may stay.
        onDisplay = SDL_GetDisplayBounds(i, &bounds) == 0 &&
                    SDL_IntersectRect(&wanted, &bounds, &common) == SDL_TRUE && common.w >= GRIP &&
                    common.h >= GRIP;
    }
    int width = placement.width;
    int height = placement.height;
    SDL_Rect usable;
    if (displays > 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
        // Each side is cut by itself, so the shape can change: 540 x 960 in a room of 1366 x 720
        // becomes 540 x 720.
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    // The size comes first because centring works from the window's current size.
    SDL_SetWindowSize(window_, width, height);
    if (onDisplay) {
        SDL_SetWindowPosition(window_, placement.x, placement.y);
    } else {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(0));
    }
}

void SdlWindow::FitOnDisplay() {
    SDL_Rect usable;
    if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayUsableBounds(0, &usable) != 0 ||
        usable.w <= 0 || usable.h <= 0) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // A window that already fits is left alone, so this method never enlarges one.
    if (width <= 0 || height <= 0 || (width <= usable.w && height <= usable.h)) {
        return;
    }
    // The tighter side sets the scale for both. For 540 x 960 in 1366 x 720 that is min(2.53,
    // 0.75) = 0.75, giving 405 x 720.
    const double scale =
        std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
    SDL_SetWindowSize(window_, std::max(1, static_cast<int>(width * scale)),
                      std::max(1, static_cast<int>(height * scale)));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(0));
}

void SdlWindow::Show() {
    SDL_ShowWindow(window_);
}

SDL_Point SdlWindow::OutputSize() const {
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    return size;
}

// A window 540 units wide with 1080 pixels of output gives 2. The axes are worked out separately,
// and a window without size gives 1 so nothing divides by zero.
SDL_FPoint SdlWindow::PixelsPerPoint() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const SDL_Point out = OutputSize();
    if (w <= 0 || h <= 0) {
        return SDL_FPoint{1, 1};
    }
    return SDL_FPoint{static_cast<float>(out.x) / w, static_cast<float>(out.y) / h};
}

bool SdlWindow::SetIcon(const std::filesystem::path& resources) {
    SDL_Surface* icon = LoadGameIcon(resources, 128);
    if (icon == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_FreeSurface(icon);
    return true;
}

SDL_Surface* LoadGameIcon(const std::filesystem::path& resources, int size) {
    const std::filesystem::path path = resources / "icons" / "bivo-tents.svg";
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr) {
        Log::Warning("Window icon not found: " + path.string());
        return nullptr;
    }
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(in, size, size);
    // The SVG loader leaves the stream open, so it is closed here whether or not loading worked.
    SDL_RWclose(in);
    if (icon == nullptr) {
        Log::Warning("Window icon could not be read: " + path.string() + " (" + IMG_GetError() +
                     ")");
    }
    return icon;
}

bool SaveScreenshotPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    // Call this before presenting, because the back buffer's contents are not defined afterwards.
    // The format asked for matches the surface, so the pixels can be written straight into it.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0;
    if (ok) {
        // The window has no see-through pixels: whatever was drawn is shown opaque.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        for (int y = 0; y < h; ++y) {
            // The pitch is in bytes and a row may be padded, so rows are stepped in bytes and not
            // as w pixels.
            Uint32* row = reinterpret_cast<Uint32*>(
                reinterpret_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < w; ++x) {
                // In ARGB8888 alpha is the top byte: 0x00336699 becomes 0xff336699, with the
                // colour unchanged.
                row[x] |= 0xff000000u;
            }
        }
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!ok) {
        Log::Error("Screenshot failed: " + path + " (" + SDL_GetError() + ")");
    } else {
        Log::Info("Screenshot written: " + path);
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace bivo
