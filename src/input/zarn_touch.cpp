/*
 * Builds pointer samples from a raw touch or from mouse values, storing the world position, time
 * and UI flag exactly as the caller gives them.
 */
#include "input/zarn_touch.h"

namespace bivo {

ZarnTouchState ZarnTouch::StateFromPhase(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return ZarnTouchState::START;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            return ZarnTouchState::MOVING;
        // Both leave the switch for the shared return, so a canceled touch ends the gesture like a
        // lifted one, as would a value outside the enum.
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            break;
    }
    return ZarnTouchState::FINISH;
}

ZarnTouch ZarnTouch::BuildFromTouch(const Touch& touch, Vec2 worldPos, bool isBlockedByUiParam,
                                    float touchTime) {
    return ZarnTouch(StateFromPhase(touch.phase), touch.position, worldPos, touch.deltaPosition,
                     touchTime, isBlockedByUiParam);
}

ZarnTouch ZarnTouch::BuildFromMouse(ZarnTouchState state, Vec2 screenPos, Vec2 worldPos, Vec2 delta,
                                    bool isBlockedByUiParam, float touchTime) {
    return ZarnTouch(state, screenPos, worldPos, delta, touchTime, isBlockedByUiParam);
}

}  // namespace bivo
