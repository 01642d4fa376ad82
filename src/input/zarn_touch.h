#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/types.h"
#include "platform/device/input.h"
#include "platform/render/math.h"

namespace bivo {

// Phase of the sampled pointer in one frame.
enum class ZarnTouchState : std::int32_t { START = 0, MOVING = 1, FINISH = 2 };

class ZarnTouchStateMethods {
public:
    static constexpr std::array<std::string_view, 3> enumNames = {"START", "MOVING", "FINISH"};
    static std::string GetStringOfType(ZarnTouchState type) {
        return BivoEnumNameTable<ZarnTouchState, 3>::GetStringOfType(type, enumNames);
    }
    static ZarnTouchState GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<ZarnTouchState, 3>::GetTypeFromString(text, enumNames);
    }
};

// One pointer sample of one frame, finger or left mouse button alike. Immutable: the world
// position is the one the camera gave when the sample was built.
class ZarnTouch {
public:
    ZarnTouch(ZarnTouchState touchStateParam, Vec2 screenPosParam, Vec2 worldPosParam,
              Vec2 deltaScreenParam, float touchTimeParam, bool isBlockedByUIParam)
        : touchState(touchStateParam),
          screenPos(screenPosParam),
          worldPos(worldPosParam),
          deltaScreen(deltaScreenParam),
          touchTime(touchTimeParam),
          isBlockedByUI(isBlockedByUIParam) {}

    // Began -> START; Moved and Stationary -> MOVING; Ended and Canceled -> FINISH.
    static ZarnTouch BuildFromTouch(const Touch& touch, Vec2 worldPos, bool isBlockedByUiParam,
                                    float touchTime);
    static ZarnTouch BuildFromMouse(ZarnTouchState state, Vec2 screenPos, Vec2 worldPos, Vec2 delta,
                                    bool isBlockedByUiParam, float touchTime);
    static ZarnTouchState StateFromPhase(TouchPhase phase);

    const ZarnTouchState touchState;
    const Vec2 screenPos;
    const Vec2 worldPos;
    const Vec2 deltaScreen;
    const float touchTime;
    const bool isBlockedByUI;
};

class Camera;

// What the board's recognisers share about the gesture under way, kept by the touch reader and
// handed to each recogniser in turn (times are real-time clock values; -999 = never).
struct BivoTouchGestureState {
    // The sample being handled, and the START sample of the current or last gesture.
    std::optional<ZarnTouch> touchCurrent;
    std::optional<ZarnTouch> lastTouchStart;
    // Set by the drag after it made a link: the rest of that gesture is no drag; cleared by the
    // next START.
    bool isTouchForceFinished = false;
    // The last frame a drag was processed or began (taps wait 0.2 s after it).
    float lastProcessedDragTime = -999.0f;
    // The last frame two fingers were down (one-finger drags wait 0.3 s after it).
    float lastWasPinchingTime = -999.0f;
};

// The frame the recognisers run in: its time, the raw input (finger count, the two fingers of a
// pinch), the board camera and the screen width.
struct BivoTouchFrame {
    float now = 0.0f;
    const Input* input = nullptr;
    const Camera* camera = nullptr;
    int screenWidth = 0;
    // Whether a finger held now was pressed on the UI.
    std::function<bool(int fingerId)> isFingerOnUi;
};

}  // namespace bivo
