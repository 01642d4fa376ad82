#include "platform/ui/infinite_rotation_image.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/world.h"

namespace bivo {

namespace {

// Moves the pivot to the rect's centre without moving the rect: the anchored position takes up
// the difference, which is the pivot's shift times the size the anchors do not give.
void CentrePivot(Node& node) {
    RectTransform* rt = node.GetRectTransform();
    if (rt == nullptr || (rt->pivot.x == 0.5f && rt->pivot.y == 0.5f)) {
        return;
    }
    const Vec3 position = node.GetLocalPosition();
    node.SetLocalPosition(position.x + (0.5f - rt->pivot.x) * rt->sizeDelta.x,
                          position.y + (0.5f - rt->pivot.y) * rt->sizeDelta.y);
    rt->pivot = {0.5f, 0.5f};
}

}  // namespace

void InfiniteRotationImage::Update() {
    Node& node = GetNode();
    CentrePivot(node);
    const float step = degreesPerSecond * static_cast<float>(GetWorld().GetDeltaTime());
    // Rotation is counter-clockwise, so clockwise is a falling angle, kept within one turn.
    node.SetLocalRotation(std::fmod(node.GetLocalRotation() - step, 360.0f));
}

}  // namespace bivo
