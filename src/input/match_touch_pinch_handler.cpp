/*
 * Turns two-finger gestures and the mouse wheel into camera hook calls. The first frame with two
 * fingers records a baseline, later frames are compared with it until the gesture settles as a
 * zoom or a drag, and that mode holds until the finger count is no longer two. Each frame with two
 * fingers also stamps lastWasPinchingTime in the shared state, which the one-finger drag reads to
 * hold off after a pinch.
 */
#include "input/match_touch_pinch_handler.h"

#include "model/current_match.h"
#include "platform/render/camera.h"

namespace bivo {

namespace {

Vec2 Midpoint(Vec2 a, Vec2 b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

}  // namespace

float BivoMatchTouchPinchHandler::WorldUnitsOfOnePixel(const BivoTouchFrame& frame) {
    const Camera& camera = *frame.camera;
    return camera.ScreenToWorld({1.0f, 1.0f}).x - camera.ScreenToWorld({0.0f, 0.0f}).x;
}

void BivoMatchTouchPinchHandler::Step(const BivoTouchFrame& frame, BivoTouchGestureState& state,
                                      float wheel, Vec2 wheelScreenPoint) {
    if (currentMatch_ == nullptr) {
        return;
    }
    UpdateTwoFingers(frame, state);
    UpdateWheel(wheel, wheelScreenPoint);
}

void BivoMatchTouchPinchHandler::UpdateTwoFingers(const BivoTouchFrame& frame,
                                                  BivoTouchGestureState& state) {
    const float now = frame.now;
    const std::size_t fingers = frame.fingers.size();
    // Lifting one of two fingers ends the pinch but keeps the click block, which clears only at
    // zero fingers, so the release of the last finger can still be told from a tap.
    if (fingers != 2) {
        if (pinchState != BivoTouchPinchState::NOT_PINCHING) {
            state.lastWasPinchingTime = now;
            if (hooks_.setShowHeaderSeqNumDueToDrag) {
                hooks_.setShowHeaderSeqNumDueToDrag(false);
            }
        }
        pinchState = BivoTouchPinchState::NOT_PINCHING;
        lastPinchStartedTime = -999.0f;
        if (fingers == 0) {
            isBlockingClickUntilZeroTouches = false;
        }
        return;
    }

    // Set before the permission check, so two fingers hold off one-finger drags even in a match
    // without zooming.
    state.lastWasPinchingTime = now;
    isBlockingClickUntilZeroTouches = true;
    if (!currentMatch_->IsZoomAndDragAllowed()) {
        return;
    }
    const BivoFinger& a = frame.fingers[0];
    const BivoFinger& b = frame.fingers[1];
    switch (pinchState) {
        case BivoTouchPinchState::NOT_PINCHING:
            if (a.isOnUi || b.isOnUi) {
                return;  // a finger pressed on the UI: tried again next frame
            }
            lastPinchStartedTime = now;
            lastPinchStartTouchA = a;
            lastPinchStartTouchB = b;
            pinchState = BivoTouchPinchState::STARTING_PINCH;
            return;
        case BivoTouchPinchState::STARTING_PINCH: {
            const float distance = (a.position - b.position).Length();
            const float startDistance =
                (lastPinchStartTouchA.position - lastPinchStartTouchB.position).Length();
            // Zoom is tested before drag and wins when both would apply. Comparing with products
            // instead of a quotient avoids dividing by zero when both fingers began on one point.
            // The frame that decides moves nothing; the camera follows from the next one.
            if (distance < ZOOM_DISTANCE_RATIO_MIN * startDistance ||
                distance > ZOOM_DISTANCE_RATIO_MAX * startDistance) {
                pinchState = BivoTouchPinchState::PINCH_ZOOM;
                if (hooks_.setHasUsedTwoFingerToZoom) {
                    hooks_.setHasUsedTwoFingerToZoom();
                }
                return;
            }
            const Vec2 moved =
                Midpoint(a.position, b.position) -
                Midpoint(lastPinchStartTouchA.position, lastPinchStartTouchB.position);
            if (moved.Length() >=
                DRAG_MIDPOINT_SCREEN_FRACTION * static_cast<float>(frame.screenWidth)) {
                pinchState = BivoTouchPinchState::PINCH_DRAG;
                if (hooks_.setHasUsedTwoFingerToDrag) {
                    hooks_.setHasUsedTwoFingerToDrag();
                }
            }
            return;
        }
        case BivoTouchPinchState::PINCH_DRAG:
            // The board follows the first finger.
            if (hooks_.moveCameraByDelta) {
                hooks_.moveCameraByDelta(a.delta * WorldUnitsOfOnePixel(frame));
            }
            break;
        case BivoTouchPinchState::PINCH_ZOOM: {
            // Taking off each delta gives the fingers' previous positions. Spreading them from 200
            // to 220 pixels makes the difference -20, so spreading sends a negative zoom and
            // closing a positive one.
            const float previous = ((a.position - a.delta) - (b.position - b.delta)).Length();
            const float current = (a.position - b.position).Length();
            if (hooks_.addDeltaZoomToCamera) {
                hooks_.addDeltaZoomToCamera((previous - current) * ZOOM_PER_PIXEL);
            }
            break;
        }
    }
    // Reached only while dragging or zooming, as the two earlier states return from the switch.
    if (hooks_.setShowHeaderSeqNumDueToDrag) {
        hooks_.setShowHeaderSeqNumDueToDrag(true);
    }
}

void BivoMatchTouchPinchHandler::UpdateWheel(float wheel, Vec2 screenPoint) {
    if (currentMatch_->hasFinished || !currentMatch_->IsZoomAndDragAllowed()) {
        return;
    }
    if (wheel > -MIN_WHEEL && wheel < MIN_WHEEL) {
        return;
    }
    // Turning the wheel forward zooms in, about the point under the pointer.
    if (hooks_.addDeltaZoomAtScreenPoint) {
        hooks_.addDeltaZoomAtScreenPoint(-wheel, screenPoint);
    } else if (hooks_.addDeltaZoomToCamera) {
        // Without the hook that zooms about a point, the same amount goes to the plain zoom and
        // the pointer's position is not used.
        hooks_.addDeltaZoomToCamera(-wheel);
    }
}

}  // namespace bivo
