#include "input/match_touch_reader_raw.h"

#include "platform/device/engine.h"

namespace bivo {

void BivoMatchTouchReaderRaw::Setup(BivoCurrentMatch* match, Camera* camera) {
    currentMatch_ = match;
    camera_ = camera;
}

Vec2 BivoMatchTouchReaderRaw::ProjectToWorld(Vec2 screenPos) const {
    const Camera& camera = camera_ != nullptr ? *camera_ : GetEngine().GetCamera();
    return camera.ScreenToWorld(screenPos).XY();
}

bool BivoMatchTouchReaderRaw::IsPositionBlockedByUi(Vec2 refPos) const {
    return !GetEngine().HitTestAll(refPos).empty();
}

std::optional<ZarnTouch> BivoMatchTouchReaderRaw::GetTouchOrLeftMouse() {
    const Input& input = GetEngine().GetInput();
    const float now = static_cast<float>(GetEngine().GetRealTimeSinceStartup());
    if (input.GetTouchCount() > 0) {
        const Touch& touch = input.GetTouch(0);
        return ZarnTouch::BuildFromTouch(touch, ProjectToWorld(touch.position),
                                         IsPositionBlockedByUi(touch.position), now);
    }
    const Vec2 pos = input.GetMousePosition();
    ZarnTouchState state;
    Vec2 delta{};
    if (input.GetMouseButtonDown(0)) {
        state = ZarnTouchState::START;
    } else if (input.GetMouseButtonUp(0)) {
        state = ZarnTouchState::FINISH;
    } else if (input.GetMouseButton(0)) {
        state = ZarnTouchState::MOVING;
        if (_tempLastMouseTouch.has_value()) {
            delta = pos - _tempLastMouseTouch->screenPos;
        }
    } else {
        return std::nullopt;
    }
    ZarnTouch sample = ZarnTouch::BuildFromMouse(state, pos, ProjectToWorld(pos), delta,
                                                 IsPositionBlockedByUi(pos), now);
    _tempLastMouseTouch.reset();
    _tempLastMouseTouch.emplace(sample);
    return sample;
}

void BivoMatchTouchReaderRaw::Update() {
    if (currentMatch_ == nullptr) {
        return;
    }
    std::optional<ZarnTouch> sample = GetTouchOrLeftMouse();
    touchCurrent.reset();
    if (sample.has_value()) {
        touchCurrent.emplace(*sample);
    }
    if (touchCurrent.has_value() && touchCurrent->touchState == ZarnTouchState::START) {
        lastTouchStart.reset();
        lastTouchStart.emplace(*touchCurrent);
        isTouchForceFinished = false;
    }
}

}  // namespace bivo
