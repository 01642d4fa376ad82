#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/device/audio_channel.h"
#include "platform/device/backend.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_draw_list_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace bivo {

// The frame clock of the SDL backend: real time, or (for screenshots) a clock that moves exactly
// one frame of the target frame rate per frame, so a picture after N frames is always the same.
class SdlFrameClock : public RealTimeClock {
public:
    explicit SdlFrameClock(bool stepped) : stepped_(stepped) {}
    double GetRealTimeSinceStartup() const override;
    double GetDeltaTime() const override { return delta_; }
    // Moves to the start of the next frame; stepSeconds is used by the stepped clock.
    void NextFrame(double stepSeconds);
    bool IsStepped() const { return stepped_; }
    // After a pause (a minimised window) the next frame counts as one frame again, not as the
    // time the game stood still.
    void Resume() { frameStart_ = -1.0; }

private:
    bool stepped_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    double steppedNow_ = 0.0;
    double frameStart_ = -1.0;
    double delta_ = 0.0;
};

// The one audio channel of the game, played through SDL2_mixer.
class SdlAudioChannel : public AudioChannel {
public:
    explicit SdlAudioChannel(SdlAudio& audio) : audio_(audio), channel_(audio.AllocateChannel()) {}
    void PlayClip(const std::string& resourcePath) override;
    void Stop() override { audio_.Stop(channel_); }
    void SetVolume(float volume) override;
    bool IsPlaying() const { return audio_.IsPlaying(channel_); }

private:
    SdlAudio& audio_;
    int channel_;
};

struct SdlBackendOptions {
    SdlWindowOptions window;
    SdlFontSettings fonts = SdlFontSettings::FromEnvironment();
    // The resources folder (sprites/ and Sounds/ inside it).
    std::filesystem::path resources;
    // Frames advance the clock by exactly 1 / target frame rate and never wait (screenshots).
    bool steppedClock = false;
    // Sound through SDL2_mixer; off where the backend plays sound its own way (a web page).
    bool sdlAudio = true;
};

// The desktop (and, later, phone) platform: an SDL2 window drawing the engine's draw list,
// SDL events turned into touches, mouse, wheel, keys and typed text, SDL2_mixer for sound.
//
// Finger events become touches; the mouse stays the mouse (synthetic mouse events from touches
// and synthetic touches from the mouse are both switched off). Escape and the phone's back key
// are the back key. Positions become screen points: pixels of the drawing surface, origin at the
// lower-left corner.
class SdlBackend : public Backend {
public:
    // The backend, or null after one clear log line when no window can be opened.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options);
    ~SdlBackend() override;

    // Writes what is drawn by the given frame (1 = the first) to a PNG file, before it is shown.
    void RequestScreenshot(int frameNumber, std::string path);
    // Frames presented so far.
    int GetPresentCount() const { return presents_; }
    // Whether the requested screenshot was written (none: not yet taken).
    std::optional<bool> GetScreenshotResult() const { return screenshotResult_; }

    SdlWindow& GetWindow() { return *window_; }
    SdlDrawListRenderer& GetRenderer() { return *renderer_; }
    SdlAudio& GetSdlAudio() { return *audio_; }

    // Backend
    RealTimeClock& GetClock() override { return clock_; }
    void BeginFrame(Input& input) override;
    ScreenInfo GetScreen() const override;
    void Present(const DrawList& drawList) override;
    Vec2 MeasureText(std::string_view text, float fontPixels, bool bold) override;
    Vec2 MeasureTextBlock(std::string_view text, float fontPixels, bool bold,
                          float wrapWidthPixels) override;
    AudioChannel& GetAudio() override { return *channel_; }
    void EndFrame(int targetFrameRate) override;
    void MoveToBackground() override;
    bool OpenUrl(const std::string& url) override;
    // A touch device known to SDL (a desktop with a touch screen; a phone).
    bool HasTouchScreen() const override;
    void SetTextInputActive(bool active) override;
    bool ConsumeWentToBackground() override { return std::exchange(wentToBackground_, false); }
    bool IsQuitRequested() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }

    // Queues a left mouse button press or release at a point in window units, read with the
    // next frame's events (scripted clicks for screenshots).
    void PushMouseButton(int x, int y, bool down);
    // Queues the mouse moving to (x, y) with no button held (window points, top-left origin).
    void PushMouseMove(int x, int y);

    // One SDL event into input (public for tests, which push made-up events).
    void HandleEvent(const SDL_Event& event, Input& input);

protected:
    explicit SdlBackend(const SdlBackendOptions& options);
    // The data folder falls back on SDL's preferences path (called before the backend is made).
    static void UsePreferencesPathAsDataFolder();
    // A window and at least one readable font; logs why not.
    bool IsUsable() const;
    bool wentToBackground_ = false;

private:
    Vec2 WindowPointToScreen(float x, float y) const;
    Vec2 FingerToScreen(float x, float y) const;
    int FingerId(SDL_FingerID id, bool create);

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlDrawListRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlAudioChannel> channel_;
    SdlFrameClock clock_;
    int lastTargetFrameRate_ = 60;
    std::chrono::steady_clock::time_point frameDeadline_{};
    std::map<SDL_FingerID, int> fingers_;
    int nextFingerId_ = 0;
    int presents_ = 0;
    int screenshotFrame_ = -1;
    std::string screenshotPath_;
    std::optional<bool> screenshotResult_;
    bool quit_ = false;
    // The window is minimised: no frame runs until it is restored or closed (as a phone stops an
    // app in the background).
    bool minimised_ = false;
    void WaitWhileMinimised(Input& input);
};

}  // namespace bivo
