#pragma once

#include "platform/scene/behaviour.h"

namespace bivo {

// An opacity group: fades its node and everything under it together (alpha multiplies the
// node's opacity), and can make the whole subtree ignore the pointer (interactable false: its
// buttons do nothing but still block touches; blocksRaycasts false: the hit test sees through
// it, so touches reach whatever is behind).
class CanvasGroup : public Behaviour {
public:
    float GetAlpha() const;
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace bivo
