#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/render/draw_list.h"
#include "platform/render/math.h"

namespace bivo {

class AudioChannel;
class Input;

// The screen in pixels. The safe area is the part not covered by notches or system bars, with
// the lower-left origin of screen points.
struct ScreenInfo {
    int width = 540;
    int height = 960;
    Rect safeArea{0, 0, 540, 960};
};

// What the engine needs from a platform: the SDL2 backend (a window) and the headless backend
// (tests) implement it. The frame loop itself is the engine's (Engine::RunFrame), shared by both.
class Backend {
public:
    virtual ~Backend() = default;

    // The real-time clock: seconds since start, and the duration of the frame being run.
    virtual RealTimeClock& GetClock() = 0;

    // Starts a frame: moves the clock to now (setting the frame duration) and feeds the events
    // that arrived since the previous frame into input (Input::Feed...). The engine calls
    // Input::NewFrame right after.
    virtual void BeginFrame(Input& input) = 0;

    virtual ScreenInfo GetScreen() const = 0;

    // Draws one frame.
    virtual void Present(const DrawList& drawList) = 0;

    // Size in pixels of one line of text (with <b> tags) at the given line height.
    virtual Vec2 MeasureText(std::string_view text, float fontPixels, bool bold) = 0;
    // Size in pixels of a text laid out as a label draws it: broken at spaces to lines no wider
    // than wrapWidthPixels (0: no wrapping; a longer word stands alone and is measured whole).
    virtual Vec2 MeasureTextBlock(std::string_view text, float fontPixels, bool bold,
                                  float wrapWidthPixels) {
        (void)wrapWidthPixels;
        return MeasureText(text, fontPixels, bold);
    }

    virtual AudioChannel& GetAudio() = 0;

    // Ends a frame: waits as needed to keep the target frame rate (the headless backend never
    // waits).
    virtual void EndFrame(int targetFrameRate) = 0;

    virtual void MoveToBackground() = 0;
    // Hands a web address to the system; false when no handler took it.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Whether the player has a touch screen (a phone, a tablet, a touch laptop) rather than only
    // a mouse: the texts that explain the controls speak of fingers or of the mouse. A phone's
    // answer unless the backend knows better.
    virtual bool HasTouchScreen() const { return true; }
    // Shows or hides the on-screen keyboard / starts or stops text events.
    virtual void SetTextInputActive(bool active) = 0;

    // True once after the app went to the background since the last call (the window was
    // minimised, or the phone's system paused the app): the game saves what it must keep.
    virtual bool ConsumeWentToBackground() { return false; }

    virtual bool IsQuitRequested() const = 0;
    virtual void RequestQuit() = 0;

    // Runs frames until quit is requested. A desktop loops here; a browser runs each frame from
    // its own loop instead (and this does not return).
    virtual void RunFrameLoop(const std::function<void()>& runFrame) {
        while (!IsQuitRequested()) {
            runFrame();
        }
    }
};

}  // namespace bivo
