/*
 * Passes alpha straight through to the node's opacity and keeps no copy.
 */
#include "platform/ui/canvas_group.h"

#include "platform/scene/node.h"

namespace bivo {

float CanvasGroup::GetAlpha() const {
    return GetNode().GetOpacity();
}

void CanvasGroup::SetAlpha(float alpha) {
    GetNode().SetOpacity(alpha);
}

}  // namespace bivo
