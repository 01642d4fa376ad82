/*
 * Moves a node sideways at constant speed between two limits and turns it round at each. Start
 * takes the limits from the node's position at that moment, so the node must be placed before
 * then.
 */
#include "tutorial/explain_anim_drag_helper_script.h"

#include "platform/device/engine.h"
#include "platform/scene/node.h"

namespace bivo {

void BivoExplainAnimDragHelperScript::Start() {
    const float x = GetNode().GetLocalPosition().x;
    animMinX = x - SWAY_HALF_WIDTH;
    animMaxX = x + SWAY_HALF_WIDTH;
}

void BivoExplainAnimDragHelperScript::Update() {
    const Vec3 pos = GetNode().GetLocalPosition();
    const float step = SPEED_UNITS_PER_SECOND * static_cast<float>(GetEngine().GetDeltaTime());
    const float x = animRight ? pos.x + step : pos.x - step;
    GetNode().SetLocalPosition(x, pos.y);
    // The turn is tested after the move, so the node can pass a limit by up to one step. Only the
    // limit ahead is tested, so a node still beyond the one behind it does not turn back.
    if (animRight && x >= animMaxX) {
        animRight = false;
    } else if (!animRight && x <= animMinX) {
        animRight = true;
    }
}

}  // namespace bivo
