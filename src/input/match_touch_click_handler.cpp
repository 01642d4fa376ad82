#include "input/match_touch_click_handler.h"

#include "input/match_touch_pinch_handler.h"
#include "input/match_touch_reader_raw.h"
#include "platform/device/engine.h"

namespace bivo {

void BivoMatchTouchClickHandler::Setup(BivoCurrentMatch* match, BivoMatchTouchReaderRaw* reader,
                                       BivoMatchTouchPinchHandler* pinch, Camera* camera,
                                       ClickAtWorld onClick) {
    currentMatch_ = match;
    reader_ = reader;
    pinch_ = pinch;
    camera_ = camera;
    onClick_ = std::move(onClick);
}

void BivoMatchTouchClickHandler::Update() {
    if (currentMatch_ == nullptr || reader_ == nullptr) {
        return;
    }
    const auto& current = reader_->touchCurrent;
    const auto& start = reader_->lastTouchStart;
    if (!current.has_value() || !start.has_value() ||
        current->touchState != ZarnTouchState::FINISH) {
        return;
    }
    const float now = static_cast<float>(GetEngine().GetRealTimeSinceStartup());
    if (now > start->touchTime + MAX_TAP_SECONDS) {
        return;
    }
    if (now < reader_->lastProcessedDragTime + IGNORE_AFTER_DRAG_SECONDS) {
        return;
    }
    if (start->isBlockedByUI || current->isBlockedByUI) {
        return;
    }
    if (pinch_ != nullptr && pinch_->isBlockingClickUntilZeroTouches) {
        return;
    }
    // Projected again: the camera may have moved since the sample was taken.
    const Camera& camera = camera_ != nullptr ? *camera_ : GetEngine().GetCamera();
    const Vec3 world = camera.ScreenToWorld(current->screenPos);
    if (onClick_) {
        onClick_(world.x, world.y);
    }
}

}  // namespace bivo
