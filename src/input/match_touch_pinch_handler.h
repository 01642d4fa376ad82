#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "input/zarn_touch.h"
#include "model/types.h"
#include "platform/render/math.h"

namespace bivo {

class BivoCurrentMatch;

enum class BivoTouchPinchState : std::int32_t {
    NOT_PINCHING = 0,
    STARTING_PINCH = 1,
    PINCH_DRAG = 2,
    PINCH_ZOOM = 3
};

class BivoTouchPinchStateMethods {
public:
    static constexpr std::array<std::string_view, 4> enumNames = {"NOT_PINCHING", "STARTING_PINCH",
                                                                  "PINCH_DRAG", "PINCH_ZOOM"};
    static std::string GetStringOfType(BivoTouchPinchState type) {
        return BivoEnumNameTable<BivoTouchPinchState, 4>::GetStringOfType(type, enumNames);
    }
    static BivoTouchPinchState GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoTouchPinchState, 4>::GetTypeFromString(text, enumNames);
    }
};

// What the pinch handler moves and tells: the match camera, the screen's label flag and the
// player's preferences. Missing hooks do nothing.
struct BivoPinchHooks {
    // The camera moves the other way, so the board follows the fingers (world units).
    std::function<void(Vec2 deltaWorld)> moveCameraByDelta;
    // Added to the camera's orthographic size (negative zooms in).
    std::function<void(float delta)> addDeltaZoomToCamera;
    // The same about a screen point, which keeps the world point under it (the wheel zooms
    // where the pointer is); without it the wheel zooms as addDeltaZoomToCamera does.
    std::function<void(float delta, Vec2 screenPoint)> addDeltaZoomAtScreenPoint;
    // The screen's sequence numbers shown for a drag (SetHeaderSeqNumShownForDrag).
    std::function<void(bool)> setShowHeaderSeqNumDueToDrag;
    std::function<void()> setHasUsedTwoFingerToZoom;
    std::function<void()> setHasUsedTwoFingerToDrag;
};

// Two-finger gestures on the match screen and the mouse wheel on the desktop. Two fingers either
// pan the board (both move together) or zoom it (they move apart or together), decided once at
// the start of each two-finger gesture. While two fingers are or were down the other recognisers
// stand aside: taps are blocked until no finger touches the screen, and single-finger drags wait
// 0.3 s after the last two-finger frame. Panning and zooming only where the match allows them;
// the blocking applies on every board. Run by the touch reader once per frame, before the
// one-finger recognisers.
class BivoMatchTouchPinchHandler {
public:
    static constexpr float ZOOM_DISTANCE_RATIO_MIN = 0.8f;
    static constexpr float ZOOM_DISTANCE_RATIO_MAX = 1.2f;
    static constexpr float DRAG_MIDPOINT_SCREEN_FRACTION = 0.1f;
    static constexpr float ZOOM_PER_PIXEL = 0.04f;
    static constexpr float MIN_WHEEL = 0.0001f;

    void SetMatch(BivoCurrentMatch* match) { currentMatch_ = match; }
    void SetHooks(BivoPinchHooks hooks) { hooks_ = std::move(hooks); }
    // One frame: the fingers held now, and the wheel turned this frame with the pointer at a
    // screen point.
    void Step(const BivoTouchFrame& frame, BivoTouchGestureState& state, float wheel,
              Vec2 wheelScreenPoint = {});

    BivoTouchPinchState pinchState = BivoTouchPinchState::NOT_PINCHING;
    float lastPinchStartedTime = -999.0f;
    BivoFinger lastPinchStartTouchA;
    BivoFinger lastPinchStartTouchB;
    bool isBlockingClickUntilZeroTouches = false;

private:
    void UpdateTwoFingers(const BivoTouchFrame& frame, BivoTouchGestureState& state);
    void UpdateWheel(float wheel, Vec2 screenPoint);
    static float WorldUnitsOfOnePixel(const BivoTouchFrame& frame);

    BivoCurrentMatch* currentMatch_ = nullptr;
    BivoPinchHooks hooks_;
};

}  // namespace bivo
