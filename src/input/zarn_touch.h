#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/types.h"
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

// A finger down in this frame, as the frame's pointer stream left it.
struct BivoFinger {
    int fingerId = 0;
    Vec2 position;        // screen point, after this frame's events
    Vec2 delta;           // moved in this frame
    bool isOnUi = false;  // its press was taken by the UI (known in the frame it lands)
};

// The frame the recognisers run in: its time, the fingers down (from the pointer stream), the
// board camera and the screen width.
struct BivoTouchFrame {
    float now = 0.0f;
    // The fingers held in this frame in the order they landed: those pressed in it included, one
    // lifted in it still among them until the next frame.
    std::vector<BivoFinger> fingers;
    const Camera* camera = nullptr;
    int screenWidth = 0;
};

}  // namespace bivo
