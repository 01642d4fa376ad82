#include "menus/menu_spinner.h"

#include <cmath>

#include "platform/device/engine.h"
#include "platform/scene/node.h"

namespace bivo {

void BivoMenuSpinner::Update() {
    Node& node = GetNode();
    const float step = DEGREES_PER_SECOND * static_cast<float>(GetEngine().GetDeltaTime());
    // Clockwise on screen; kept within one turn.
    node.SetLocalRotation(std::fmod(node.GetLocalRotation() - step, 360.0f));
}

}  // namespace bivo
