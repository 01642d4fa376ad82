#pragma once

#include <vector>

#include "input/board_gesture.h"
#include "input/zarn_touch.h"

namespace bivo {

class BivoCurrentMatch;

// Decides, for each sample of the board's pointer, whether the gesture that just ended was a tap:
// short (0.3 s at most from its start to its end), not part of a drag (0.2 s after the last
// processed drag frame) or of a two-finger gesture, and neither started nor ended on a UI
// element. A tap is handed on as a gesture with its world position. Run by the touch reader.
class BivoMatchTouchClickHandler {
public:
    static constexpr float MAX_TAP_SECONDS = 0.3f;
    static constexpr float IGNORE_AFTER_DRAG_SECONDS = 0.2f;

    void SetMatch(BivoCurrentMatch* match) { currentMatch_ = match; }
    // Where the taps go, in the order they come (set by the touch reader).
    void SetGestures(std::vector<BivoBoardGesture>* gestures) { gestures_ = gestures; }
    // isBlockedByPinch: two fingers are or were down since no finger touched the screen.
    void Step(const BivoTouchFrame& frame, const BivoTouchGestureState& state,
              bool isBlockedByPinch) const;

private:
    BivoCurrentMatch* currentMatch_ = nullptr;
    std::vector<BivoBoardGesture>* gestures_ = nullptr;
};

}  // namespace bivo
