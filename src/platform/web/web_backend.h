#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/sdl_backend.h"
#include "platform/web/frame_pacing.h"
#include "platform/web/web_audio_channel.h"

namespace bivo {

// The SDL backend inside a web page (the browser build's SdlBackend::Create makes this one).
// What differs from the desktop:
// - the browser runs the frames (requestAnimationFrame, at the game's frame rate on average,
//   FramePacer; none while the tab is hidden), so a frame never waits;
// - the page being hidden (visibilitychange, pagehide) is going to the background: one frame runs
//   at once, so the game saves while the page can still write;
// - after every frame that changed the data folder (a save, a setting), the folder is copied to
//   IndexedDB;
// - the browser's back gesture or button is the game's back key; moving to the background tells
//   the player that the next back leaves the page;
// - sound goes to the page's Web Audio (WebAudioChannel), not through SDL2_mixer.
class WebBackend : public SdlBackend {
public:
    explicit WebBackend(const SdlBackendOptions& options);
    ~WebBackend() override;

    // Backend
    void BeginFrame(Input& input) override;
    void EndFrame(int targetFrameRate) override;
    void MoveToBackground() override;
    void RunFrameLoop(const std::function<void()>& runFrame) override;
    AudioChannel& GetAudio() override { return audio_; }
    // The browser's word: a page learns of a touch screen only at its first touch otherwise.
    bool HasTouchScreen() const override;

    // Called by the page (src/platform/web/web_pre.js).
    void OnPageHidden();
    void OnBackGesture() { backPending_ = true; }

private:
    static void Tick(void* self);
    // One frame, then the data folder to lasting storage if the frame changed it. False (after
    // the page was told) once the game stopped with an error.
    bool RunOneFrame();

    WebAudioChannel audio_;
    std::function<void()> runFrame_;
    int targetFrameRate_ = 60;
    FramePacer pacer_;
    bool backPending_ = false;
    // The back gesture reached the game in this frame; the game asked to move to the background.
    bool backFedThisFrame_ = false;
    bool leaveRequested_ = false;
    bool dataChanged_ = false;
    bool stopped_ = false;
    bool firstFrameDone_ = false;
};

}  // namespace bivo
