#include "platform/ui/infinite_rotation_image.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace bivo {

void InfiniteRotationImage::Update() {
    Node& node = GetNode();
    const float step = degreesPerSecond * static_cast<float>(GetWorld().GetDeltaTime());
    // Rotation is counter-clockwise, so clockwise is a falling angle, kept within one turn.
    node.SetLocalRotation(std::fmod(node.GetLocalRotation() - step, 360.0f));
}

}  // namespace bivo
