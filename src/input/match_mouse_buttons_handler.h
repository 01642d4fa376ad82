#pragma once

#include <functional>
#include <vector>

#include "input/board_gesture.h"
#include "input/zarn_touch.h"
#include "platform/device/input.h"
#include "platform/render/math.h"

namespace bivo {

class BivoCurrentMatch;

// What the desktop mouse's other habits move and tell. Missing hooks do nothing.
// What the middle button's pan does (a right-click is a gesture of the frame).
struct BivoMouseHooks {
    // The camera moves the other way, so the board follows the pointer (world units).
    std::function<void(Vec2 deltaWorld)> moveCameraByDelta;
    // The screen's label flag, on while the board is being panned.
    std::function<void(bool)> setShowHeaderSeqNumDueToDrag;
};

// The mouse beyond its left button, on the board: a right-click steps the square under it back
// through the tap's cycle, and a drag with the middle button held pans the board (where the
// match allows panning). Events the UI took are not the board's. Fingers never reach it, so the
// touch gestures are untouched.
class BivoMatchMouseButtonsHandler {
public:
    static constexpr int RIGHT_BUTTON = 1;
    static constexpr int MIDDLE_BUTTON = 2;

    void SetMatch(BivoCurrentMatch* match) { currentMatch_ = match; }
    void SetHooks(BivoMouseHooks hooks) { hooks_ = std::move(hooks); }
    // Where the right-clicks go, at their world points (set by the touch reader).
    void SetGestures(std::vector<BivoBoardGesture>* gestures) { gestures_ = gestures; }
    // The frame's pointer events, in order.
    void Step(const BivoTouchFrame& frame, const std::vector<PointerEvent>& events);

    bool IsPanning() const { return isPanning_; }

private:
    BivoCurrentMatch* currentMatch_ = nullptr;
    BivoMouseHooks hooks_;
    std::vector<BivoBoardGesture>* gestures_ = nullptr;
    bool isPanning_ = false;
};

}  // namespace bivo
