#include "input/match_touch_pinch_handler.h"

#include "input/match_touch_reader_raw.h"
#include "model/current_match.h"
#include "platform/device/engine.h"

namespace bivo {

namespace {

Vec2 Midpoint(Vec2 a, Vec2 b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

}  // namespace

void BivoMatchTouchPinchHandler::Setup(BivoCurrentMatch* match, BivoMatchTouchReaderRaw* reader,
                                       BivoPinchHooks hooks) {
    currentMatch_ = match;
    reader_ = reader;
    hooks_ = std::move(hooks);
}

float BivoMatchTouchPinchHandler::WorldUnitsOfOnePixel() const {
    const Camera& camera = GetEngine().GetCamera();
    return camera.ScreenToWorld({1.0f, 1.0f}).x - camera.ScreenToWorld({0.0f, 0.0f}).x;
}

void BivoMatchTouchPinchHandler::Update() {
    if (currentMatch_ == nullptr) {
        return;
    }
    UpdateTwoFingers();
    UpdateWheel();
}

void BivoMatchTouchPinchHandler::UpdateTwoFingers() {
    const Input& input = GetEngine().GetInput();
    const float now = static_cast<float>(GetEngine().GetRealTimeSinceStartup());
    if (input.GetTouchCount() != 2) {
        if (pinchState != BivoTouchPinchState::NOT_PINCHING) {
            if (reader_ != nullptr) {
                reader_->lastWasPinchingTime = now;
            }
            if (hooks_.setShowHeaderSeqNumDueToDrag) {
                hooks_.setShowHeaderSeqNumDueToDrag(false);
            }
        }
        pinchState = BivoTouchPinchState::NOT_PINCHING;
        lastPinchStartedTime = -999.0f;
        if (input.GetTouchCount() == 0) {
            isBlockingClickUntilZeroTouches = false;
        }
        return;
    }

    if (reader_ != nullptr) {
        reader_->lastWasPinchingTime = now;
    }
    isBlockingClickUntilZeroTouches = true;
    if (!currentMatch_->IsZoomAndDragAllowed()) {
        return;
    }
    const Touch& a = input.GetTouch(0);
    const Touch& b = input.GetTouch(1);
    switch (pinchState) {
        case BivoTouchPinchState::NOT_PINCHING:
            if (reader_ != nullptr && (reader_->IsPositionBlockedByUi(a.position) ||
                                       reader_->IsPositionBlockedByUi(b.position))) {
                return;  // tried again next frame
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
                DRAG_MIDPOINT_SCREEN_FRACTION * static_cast<float>(GetEngine().GetScreenWidth())) {
                pinchState = BivoTouchPinchState::PINCH_DRAG;
                if (hooks_.setHasUsedTwoFingerToDrag) {
                    hooks_.setHasUsedTwoFingerToDrag();
                }
            }
            return;
        }
        case BivoTouchPinchState::PINCH_DRAG:
            if (hooks_.moveCameraByDelta && reader_ != nullptr &&
                reader_->touchCurrent.has_value()) {
                hooks_.moveCameraByDelta(reader_->touchCurrent->deltaScreen *
                                         WorldUnitsOfOnePixel());
            }
            break;
        case BivoTouchPinchState::PINCH_ZOOM: {
            const float previous =
                ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Length();
            const float current = (a.position - b.position).Length();
            if (hooks_.addDeltaZoomToCamera) {
                hooks_.addDeltaZoomToCamera((previous - current) * ZOOM_PER_PIXEL);
            }
            break;
        }
    }
    if (hooks_.setShowHeaderSeqNumDueToDrag) {
        hooks_.setShowHeaderSeqNumDueToDrag(true);
    }
}

void BivoMatchTouchPinchHandler::UpdateWheel() {
    if (currentMatch_->hasFinished || !currentMatch_->IsZoomAndDragAllowed()) {
        return;
    }
    const float wheel = GetEngine().GetInput().GetMouseScrollDelta();
    if (wheel > -MIN_WHEEL && wheel < MIN_WHEEL) {
        return;
    }
    // Turning the wheel forward zooms in.
    if (hooks_.addDeltaZoomToCamera) {
        hooks_.addDeltaZoomToCamera(-wheel);
    }
}

}  // namespace bivo
