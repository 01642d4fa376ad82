#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/device/audio_channel.h"
#include "platform/device/backend.h"

namespace bivo {

// Audio that only records what it was asked to play.
class RecordingAudioChannel : public AudioChannel {
public:
    void PlayClip(const std::string& resourcePath) override { plays.push_back(resourcePath); }
    void Stop() override { ++stops; }
    void SetVolume(float v) override { volume = v; }
    std::vector<std::string> plays;
    int stops = 0;
    float volume = 1.0f;
};

// The test backend: no window, a clock that moves exactly one frame (1/24 s by default) per
// frame, input scripted in advance (delivered at the start of the next frame), and records of
// everything the game asked of the system.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int width = 540, int height = 960, double frameSeconds = 1.0 / 24.0);

    ManualClock& GetManualClock() { return clock_; }
    double GetFrameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    void SetScreenSize(int width, int height);
    void SetSafeArea(Rect safeArea) { screen_.safeArea = safeArea; }

    // Input for the next frame: the callback runs at that frame's start, feeding Input.
    void Script(std::function<void(Input&)> feed) { script_.push_back(std::move(feed)); }

    RecordingAudioChannel& GetRecordingAudio() { return audio_; }
    const RecordingAudioChannel& GetRecordingAudio() const { return audio_; }
    const DrawList& GetLastDrawList() const { return lastDrawList_; }
    const std::vector<std::string>& GetOpenedUrls() const { return openedUrls_; }
    int GetMoveToBackgroundCount() const { return movedToBackground_; }
    bool IsTextInputActive() const { return textInputActive_; }
    int GetPresentCount() const { return presents_; }

    // Backend
    RealTimeClock& GetClock() override { return clock_; }
    void BeginFrame(Input& input) override;
    ScreenInfo GetScreen() const override { return screen_; }
    void Present(const DrawList& drawList) override;
    // Text is measured as 0.55 of the line height per character (0.6 when bold).
    Vec2 MeasureText(std::string_view text, float fontPixels, bool bold) override;
    // Words broken at spaces as the SDL backend does, with MeasureText's widths.
    Vec2 MeasureTextBlock(std::string_view text, float fontPixels, bool bold,
                          float wrapWidthPixels) override;
    AudioChannel& GetAudio() override { return audio_; }
    void EndFrame(int) override {}
    // Like the SDL window, moving to the background is seen by the next frame.
    void MoveToBackground() override {
        ++movedToBackground_;
        wentToBackground_ = true;
    }
    // The system puts the app in the background (as a phone does when another app opens).
    void SimulateGoToBackground() { wentToBackground_ = true; }
    bool ConsumeWentToBackground() override { return std::exchange(wentToBackground_, false); }
    // Records the address; answers as set (a desktop without a browser answers false).
    bool OpenUrl(const std::string& url) override {
        openedUrls_.push_back(url);
        return openUrlSucceeds_;
    }
    void SetOpenUrlSucceeds(bool succeeds) { openUrlSucceeds_ = succeeds; }
    void SetTextInputActive(bool active) override { textInputActive_ = active; }
    bool IsQuitRequested() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }
    // Keep a copy of every frame's draw list (off by default: tests that read it turn it on).
    void SetKeepDrawList(bool keep) { keepDrawList_ = keep; }

private:
    ManualClock clock_;
    double frameSeconds_;
    bool firstFrame_ = true;
    double frameTime_ = 0.0;
    ScreenInfo screen_;
    std::vector<std::function<void(Input&)>> script_;
    RecordingAudioChannel audio_;
    DrawList lastDrawList_;
    bool keepDrawList_ = false;
    std::vector<std::string> openedUrls_;
    bool openUrlSucceeds_ = true;
    int movedToBackground_ = 0;
    bool wentToBackground_ = false;
    bool textInputActive_ = false;
    bool quit_ = false;
    int presents_ = 0;
};

}  // namespace bivo
