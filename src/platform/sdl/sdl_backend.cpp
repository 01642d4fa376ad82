/*
 * Runs the game's frames on SDL2. BeginFrame waits out a minimised window, advances the clock and
 * turns the queued SDL events into calls on Input; Present draws and, on the requested frame,
 * saves a picture; EndFrame sleeps until the next beat and leaves its frame rate for the next
 * BeginFrame to step by. Wishes to quit, from the window, SIGHUP or the game, all end in quit_.
 * Nearly everything needs the window, so the constructor stops early without one and IsUsable has
 * to be asked before the first frame.
 */
#include "platform/sdl/sdl_backend.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/program_path.h"
#include "platform/device/input.h"
#include "platform/storage/data_folder.h"

namespace bivo {
namespace {

// A closed terminal (SIGHUP) ends the game as SIGTERM does, through the same quit and save: the
// handler only raises the flag, the frame loop reads it. A browser page has no terminal.
std::atomic<bool> hangUpReceived{false};

#ifndef __EMSCRIPTEN__
// Runs in signal context, where allocating, locking or logging is not allowed; storing to a
// lock-free atomic is.
void OnHangUp(int) {
    hangUpReceived = true;
}
#endif

void EndOnHangUpLikeTerminate() {
#ifndef __EMSCRIPTEN__
    // The empty braces also zero sa_flags. Without SA_RESTART a blocking system call may be cut
    // short by the signal.
    struct sigaction action {};
    action.sa_handler = OnHangUp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
#endif
}

// A frame never counts as longer than this: after a pause (a dragged window, a breakpoint)
// animations jump a little instead of all the way.
constexpr double MAX_FRAME_SECONDS = 1.0 / 3.0;

// Keycodes follow the keyboard layout, not the physical place of a key. A key without a meaning
// here gives nullopt, and HandleEvent drops it.
std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // the + key without Shift on most layouts
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        case SDLK_g:
            return Key::G;
        case SDLK_h:
            return Key::H;
        case SDLK_n:
            return Key::N;
        case SDLK_q:
            return Key::Q;
        case SDLK_s:
            return Key::S;
        case SDLK_t:
            return Key::T;
        case SDLK_w:
            return Key::W;
        case SDLK_y:
            return Key::Y;
        case SDLK_z:
            return Key::Z;
        default:
            return std::nullopt;
    }
}

// The numbering differs from SDL's, where the middle button is 2 and the right one 3. Other
// buttons, such as those on the side, give -1 and are dropped by HandleEvent.
int MouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// A stepped clock stands still within a frame, while the real one moves between two calls. The
// real one uses steady_clock, so setting the system time does not shift it.
double SdlFrameClock::GetRealTimeSinceStartup() const {
    if (stepped_) {
        return steppedNow_;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// A negative frameStart_ means there is no earlier frame to measure from: at the start, or after
// Resume. The stepped clock then adds nothing, so at 60 frames a second its first frame stands at
// 0 and its third at 2/60. In real time a gap of 0.02 seconds counts in full and one of 5 seconds
// as 1/3, but only in the delta: GetRealTimeSinceStartup still moves on by the whole 5 seconds.
void SdlFrameClock::NextFrame(double stepSeconds) {
    if (stepped_) {
        if (frameStart_ >= 0.0) {
            steppedNow_ += stepSeconds;
        }
        delta_ = stepSeconds;
        frameStart_ = steppedNow_;
        return;
    }
    const double now = GetRealTimeSinceStartup();
    // The first frame counts as one frame of the default rate, so animations move from the start.
    delta_ =
        frameStart_ < 0.0 ? stepSeconds : std::clamp(now - frameStart_, 0.0, MAX_FRAME_SECONDS);
    frameStart_ = now;
}

void SdlAudioChannel::PlayClip(const std::string& resourcePath) {
    audio_.Play(channel_, audio_.LoadClip(resourcePath));
}

void SdlAudioChannel::SetVolume(float volume) {
    // Mix_Volume takes channel -1 to mean all channels, so a channel that could not be allocated
    // must not reach it.
    if (audio_.IsOpen() && channel_ >= 0) {
        // The clamp also keeps negative values out, which Mix_Volume would read as a question and
        // not as a volume. With MIX_MAX_VOLUME at 128, 0.5 becomes 64.
        Mix_Volume(channel_,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SdlBackend::UsePreferencesPathAsDataFolder() {
    // With no variable naming the data folder, SDL's preferences path is the platform's place
    // for it (a phone's or a browser's app storage; on a desktop without a home folder none).
    SetPlatformDataFolderSource([]() -> std::filesystem::path {
        // SDL creates the folder if needed and hands over the string, which is copied into the
        // path before SDL_free. An empty path stands for no folder.
        char* path = SDL_GetPrefPath("", "bivo-tents");
        if (path == nullptr) {
            return {};
        }
        std::filesystem::path folder(path);
        SDL_free(path);
        return folder;
    });
}

// The window must be tested first: without one the constructor never made the renderer that the
// font test uses.
bool SdlBackend::IsUsable() const {
    if (window_ == nullptr) {
        return false;
    }
    std::string tried;
    if (!renderer_->Texts().HasAnyFont(&tried)) {
        // Without any font the game would show no text at all.
        Log::Error("No font can be read (tried " + tried +
                   "): install fonts-dejavu-core or name a font with --font or BIVO_FONT");
        return false;
    }
    return true;
}

// The order follows who borrows from whom: the renderer draws with the window's SDL renderer, and
// the channel holds a reference to the audio. If the window fails to open, all the later pointers
// stay null.
SdlBackend::SdlBackend(const SdlBackendOptions& options) : clock_(options.steppedClock) {
    EndOnHangUpLikeTerminate();
    window_ = SdlWindow::Open(options.window);
    if (window_ == nullptr) {
        return;
    }
    window_->SetIcon(options.resources);
    renderer_ = std::make_unique<SdlDrawListRenderer>(window_->Renderer(),
                                                      options.resources / "sprites", options.fonts);
    // GetAudio and GetSdlAudio dereference these two pointers, so both count on sdlAudio being on.
    if (options.sdlAudio) {
        audio_ = std::make_unique<SdlAudio>(options.resources);
        channel_ = std::make_unique<SdlAudioChannel>(*audio_);
    }
    // Text events only while a text field has the focus (SDL starts them by default).
    SDL_StopTextInput();
    Log::Dev("SDL backend: driver " + std::string(SDL_GetCurrentVideoDriver()) + ", renderer " +
             window_->RendererName());
}

// Borrowers go before what they borrow: the channel before the audio, the renderer before the
// window whose SDL renderer it uses.
SdlBackend::~SdlBackend() {
    channel_.reset();
    audio_.reset();
    renderer_.reset();
    window_.reset();
}

// Present compares the number for equality with its own count, so a frame that has already been
// presented is never taken. A new request replaces a waiting one and clears the earlier result.
void SdlBackend::RequestScreenshot(int frameNumber, std::string path) {
    screenshotFrame_ = frameNumber;
    screenshotPath_ = std::move(path);
    screenshotResult_.reset();
}

// Mouse positions come in window points from the top, so they are scaled to pixels and then
// flipped. With 2 pixels per point and a surface 1600 pixels high, (100, 50) becomes (200, 1500).
Vec2 SdlBackend::WindowPointToScreen(float x, float y) const {
    const SDL_FPoint ppp = window_->PixelsPerPoint();
    const SDL_Point out = window_->OutputSize();
    return Vec2{x * ppp.x, static_cast<float>(out.y) - y * ppp.y};
}

// SDL gives finger positions as fractions of the window, so no points-to-pixels factor is needed.
// On a surface of 800 by 1600, (0.25, 0.25) becomes (200, 1200).
Vec2 SdlBackend::FingerToScreen(float x, float y) const {
    const SDL_Point out = window_->OutputSize();
    return Vec2{x * static_cast<float>(out.x), (1.0f - y) * static_cast<float>(out.y)};
}

// Gives each touch a small number of its own, counted up and not reused, even when SDL uses an id
// again. Only a finger going down may create one; a move or lift of an unknown finger gets -1 and
// is ignored by HandleEvent.
int SdlBackend::FingerId(SDL_FingerID id, bool create) {
    auto found = fingers_.find(id);
    if (found != fingers_.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    const int ours = nextFingerId_++;
    fingers_[id] = ours;
    return ours;
}

void SdlBackend::HandleEvent(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Stays set until ConsumeWentToBackground reads it, so the frame still learns of it if
            // the window is back by then.
            wentToBackground_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Two flags with different lives: minimised_ holds frames back in WaitWhileMinimised
            // and falls when the window returns, while wentToBackground_ waits to be consumed.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                wentToBackground_ = true;
                minimised_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN ||
                       event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                minimised_ = false;
            }
            break;
        case SDL_FINGERDOWN:
            input.FeedFingerDown(FingerId(event.tfinger.fingerId, true),
                                 FingerToScreen(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION: {
            const int id = FingerId(event.tfinger.fingerId, false);
            if (id >= 0) {
                input.FeedFingerMove(id, FingerToScreen(event.tfinger.x, event.tfinger.y));
            }
            break;
        }
        case SDL_FINGERUP: {
            const int id = FingerId(event.tfinger.fingerId, false);
            if (id >= 0) {
                input.FeedFingerUp(id, FingerToScreen(event.tfinger.x, event.tfinger.y));
                // Forgotten after the lift, so the next touch with this SDL id gets a new number.
                fingers_.erase(event.tfinger.fingerId);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // A mouse event that SDL made from a touch would count the finger twice, once as a
            // touch and once as the mouse.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.FeedMouseMove(WindowPointToScreen(static_cast<float>(event.motion.x),
                                                        static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = MouseButtonFromSdl(event.button.button);
            if (event.button.which != SDL_TOUCH_MOUSEID && button >= 0) {
                input.FeedMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                                      WindowPointToScreen(static_cast<float>(event.button.x),
                                                          static_cast<float>(event.button.y)));
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            float delta = event.wheel.preciseY;
            // With flipped ("natural") scrolling SDL reports the opposite sign; negating it gives
            // one direction for both settings.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                delta = -delta;
            }
            input.FeedWheel(delta);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<Key> key = KeyFromSdl(event.key.keysym.sym);
            if (!key) {
                break;
            }
            // Held keys repeat only where a repeat means something (deleting, moving, zooming).
            const bool repeatable = *key == Key::Backspace || *key == Key::Left ||
                                    *key == Key::Right || *key == Key::Up || *key == Key::Down ||
                                    *key == Key::W || *key == Key::A || *key == Key::S ||
                                    *key == Key::D || *key == Key::Plus || *key == Key::Minus;
            // A repeat while the key's last press still waits for its frame is dropped: a slow
            // frame must not leave the view moving on after the key is let go.
            if (event.type == SDL_KEYDOWN && event.key.repeat != 0 &&
                (!repeatable || input.HasPendingKeyDown(*key))) {
                break;
            }
            // SDL sends no key-up between repeats. Feeding a release first lets the FeedKey below
            // arrive as a new press.
            if (event.type == SDL_KEYDOWN && event.key.repeat != 0) {
                input.FeedKey(*key, false);
            }
            // Keys typed into a text field are text, not commands.
            if (SDL_IsTextInputActive() == SDL_TRUE && *key != Key::Back && *key != Key::Return &&
                *key != Key::Backspace && *key != Key::Tab &&
                (event.key.keysym.mod & KMOD_CTRL) == 0) {
                // W alone ends here, as its letter comes through SDL_TEXTINPUT, while Ctrl+W goes
                // on as a command.
                break;
            }
            const KeyModifiers modifiers{(event.key.keysym.mod & KMOD_CTRL) != 0,
                                         (event.key.keysym.mod & KMOD_SHIFT) != 0};
            input.FeedKey(*key, event.type == SDL_KEYDOWN, modifiers);
            break;
        }
        case SDL_TEXTINPUT:
            input.FeedText(event.text.text);
            break;
        default:
            break;
    }
}

// The event is left for BeginFrame to poll, so it takes the same path as a real move, including
// the change from window points to pixels. The zeroed "which" field is not SDL_TOUCH_MOUSEID, so
// HandleEvent accepts it.
void SdlBackend::PushMouseMove(int x, int y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window_->Window());
    motion.motion.x = x;
    motion.motion.y = y;
    if (SDL_PushEvent(&motion) < 0) {
        Log::Warning(std::string("Scripted mouse move not queued: ") + SDL_GetError());
    }
}

// The move is queued ahead of the button, so the pointer is already at the point when the press or
// release arrives. If the move cannot be queued, the button is not pushed either.
void SdlBackend::PushMouseButton(int x, int y, bool down) {
    const Uint32 windowId = SDL_GetWindowID(window_->Window());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_Event button{};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.windowID = windowId;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = x;
    button.button.y = y;
    if (SDL_PushEvent(&motion) < 0 || SDL_PushEvent(&button) < 0) {
        Log::Warning(std::string("Scripted click not queued: ") + SDL_GetError());
    }
}

void SdlBackend::WaitWhileMinimised(Input& input) {
#ifndef __EMSCRIPTEN__
    // The frame that saw the window go has run (and saved the board); now nothing runs, draws or
    // counts until the window is back. A browser stops a hidden page's frames by itself.
    if (!minimised_ || clock_.IsStepped()) {
        return;
    }
    SDL_Event event;
    while (minimised_ && !quit_) {
        quit_ = quit_ || hangUpReceived;
        // The timeout matters as much as the events: it lets the loop look at hangUpReceived and
        // at the window's flags when SDL reports nothing. A SIGHUP is so noticed within about a
        // second.
        if (SDL_WaitEventTimeout(&event, 500) != 0) {
            // Goes through the usual handler, which is what clears minimised_ or sets quit_ and
            // thereby ends the loop.
            HandleEvent(event, input);
        } else if ((SDL_GetWindowFlags(window_->Window()) & SDL_WINDOW_MINIMIZED) == 0 &&
                   (SDL_GetWindowFlags(window_->Window()) & SDL_WINDOW_HIDDEN) == 0) {
            minimised_ = false;  // back without telling (some window managers)
        }
    }
    // Without this the first frame back would count the time spent waiting, up to the longest
    // frame allowed.
    clock_.Resume();
#else
    (void)input;
#endif
}

// The wait comes before the clock, so that its Resume already holds for this frame. The step is
// one frame at the rate last given to EndFrame, or 1/60 second before the first EndFrame.
void SdlBackend::BeginFrame(Input& input) {
    WaitWhileMinimised(input);
    clock_.NextFrame(1.0 / std::max(1, lastTargetFrameRate_));
    SDL_Event event;
    // Empties the whole queue, so a scripted press and release pushed between two frames arrive in
    // the same frame.
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event, input);
    }
    if (hangUpReceived) {
        quit_ = true;
    }
}

// Sizes are in pixels of the drawing surface, the unit that WindowPointToScreen and FingerToScreen
// produce. The safe area is the whole surface, with no margin for cut-outs.
ScreenInfo SdlBackend::GetScreen() const {
    const SDL_Point out = window_->OutputSize();
    ScreenInfo info;
    info.width = out.x;
    info.height = out.y;
    info.safeArea = Rect{0, 0, static_cast<float>(out.x), static_cast<float>(out.y)};
    return info;
}

void SdlBackend::Present(const DrawList& drawList) {
    renderer_->Draw(drawList);
    // Counted before the comparison, which makes the first frame number 1.
    ++presents_;
    if (presents_ == screenshotFrame_) {
        // The picture has to be read after drawing and before SDL_RenderPresent, since the
        // contents of the back buffer are not defined after that.
        screenshotResult_ = SaveScreenshotPng(window_->Renderer(), screenshotPath_);
    }
    SDL_RenderPresent(window_->Renderer());
}

// Measures at the font size the text cache picks for the line height, then scales the result to
// the height asked for. With 40 pixels wanted, a line skip of 80 and text not drawn at its own
// size, the scale is 0.5, and a measured 200 by 80 becomes 100 by 40.
Vec2 SdlBackend::MeasureText(std::string_view text, float fontPixels, bool bold) {
    SdlTextCache& texts = renderer_->Texts();
    const int size = texts.SizeForLineHeight(fontPixels, bold);
    const int lineSkip = size > 0 ? texts.LineSkip(size, bold) : 0;
    // Covers a font that gives no size or no line skip, and keeps the division below from dividing
    // by zero.
    if (lineSkip <= 0) {
        return Vec2{0, 0};
    }
    const SDL_Point measured = texts.Measure(std::string(text), size, bold);
    const float scale = SdlDrawListRenderer::IsDrawnAtOwnSize(fontPixels, lineSkip)
                            ? 1.0f
                            : fontPixels / static_cast<float>(lineSkip);
    return Vec2{measured.x * scale, measured.y * scale};
}

Vec2 SdlBackend::MeasureTextBlock(std::string_view text, float fontPixels, bool bold,
                                  float wrapWidthPixels) {
    // The same size choice and wrap width as the renderer (SdlDrawListRenderer::DrawText).
    SdlTextCache& texts = renderer_->Texts();
    const int size = texts.SizeForLineHeight(fontPixels, bold);
    const int lineSkip = size > 0 ? texts.LineSkip(size, bold) : 0;
    if (lineSkip <= 0) {
        return Vec2{0, 0};
    }
    const float scale = SdlDrawListRenderer::IsDrawnAtOwnSize(fontPixels, lineSkip)
                            ? 1.0f
                            : fontPixels / static_cast<float>(lineSkip);
    // Lines are broken at the measured size, before scaling, so the width is converted back: at
    // scale 0.5, 150 pixels on screen allow 300 here. Rounding down keeps the limit from exceeding
    // the width asked for.
    const int wrapWidth =
        wrapWidthPixels > 0.0f ? static_cast<int>(std::floor(wrapWidthPixels / scale)) : 0;
    const SDL_Point measured = texts.Measure(std::string(text), size, bold, wrapWidth);
    return Vec2{measured.x * scale, measured.y * scale};
}

// Holds the frame rate by sleeping until a deadline that moves on by one frame each time, so small
// delays do not add up. A stepped clock only notes the rate and returns.
void SdlBackend::EndFrame(int targetFrameRate) {
    // At least 1, because both the division below and the step in BeginFrame divide by it.
    lastTargetFrameRate_ = std::max(1, targetFrameRate);
    if (clock_.IsStepped()) {
        return;
    }
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / lastTargetFrameRate_));
    const auto now = std::chrono::steady_clock::now();
    // Aim at a steady beat; after a frame that ran a whole frame late the beat starts anew
    // instead of rushing to catch up.
    frameDeadline_ += frame;
    // At 50 frames a second a frame is 20 ms. A deadline 5 ms past is kept, so the sleep returns
    // at once and the next frame has 5 ms less; one 30 ms past is moved to now. The initial
    // deadline is the clock's epoch, so the first frame normally starts its beat here too.
    if (frameDeadline_ < now - frame) {
        frameDeadline_ = now;
    } else if (frameDeadline_ > now + frame) {
        // Caps the sleep at one frame.
        frameDeadline_ = now + frame;
    }
    std::this_thread::sleep_until(frameDeadline_);
}

// Sets no flag itself; SDL's minimised event does that when HandleEvent gets it.
void SdlBackend::MoveToBackground() {
    SDL_MinimizeWindow(window_->Window());
}

// Asked anew each time, because on some platforms SDL lists a touch device only once it has been
// used.
bool SdlBackend::HasTouchScreen() const {
    return SDL_GetNumTouchDevices() > 0;
}

bool SdlBackend::OpenUrl(const std::string& url) {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // SDL hands the address to xdg-open in a process of its own and reports success as soon as
    // that process started, found or not: without xdg-open nothing can open it.
    if (!IsProgramOnPath("xdg-open")) {
        Log::Warning("Could not open " + url + ": xdg-open is not installed");
        return false;
    }
#endif
    // Success means only that the system took the address, not that a page was shown.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

// HandleEvent reads this same SDL state to tell typed letters from commands, so it must be
// switched off when a text field loses the focus, or letter keys stay without effect. On phones it
// also brings up the on-screen keyboard.
void SdlBackend::SetTextInputActive(bool active) {
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace bivo
