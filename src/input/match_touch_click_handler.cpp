/*
 * Puts the touch that just ended through a chain of early exits and, if none applies, appends one
 * tap to the shared gesture list.
 */
#include "input/match_touch_click_handler.h"

#include "platform/render/camera.h"

namespace bivo {

void BivoMatchTouchClickHandler::Step(const BivoTouchFrame& frame,
                                      const BivoTouchGestureState& state,
                                      bool isBlockedByPinch) const {
    if (currentMatch_ == nullptr) {
        return;
    }
    const auto& current = state.touchCurrent;
    const auto& start = state.lastTouchStart;
    if (!current.has_value() || !start.has_value() ||
        current->touchState != ZarnTouchState::FINISH) {
        return;
    }
    // Measured on the frame's clock: a touch begun at 10.0 can count until about 10.3.
    if (frame.now > start->touchTime + MAX_TAP_SECONDS) {
        return;
    }
    // With the last drag step at 5.0, taps are ignored until about 5.2.
    if (frame.now < state.lastProcessedDragTime + IGNORE_AFTER_DRAG_SECONDS) {
        return;
    }
    if (start->isBlockedByUI || current->isBlockedByUI || isBlockedByPinch) {
        return;
    }
    // Projected again: the camera may have moved since the sample was taken.
    const Vec3 world = frame.camera->ScreenToWorld(current->screenPos);
    if (gestures_ != nullptr) {
        gestures_->push_back(BivoBoardGesture::TapAtWorld(world.XY()));
    }
}

}  // namespace bivo
