#pragma once

#include "platform/scene/behaviour.h"

namespace bivo {

// The drag explainer: its element sways left and right by 30 interface units around where it
// was placed, at 50 units per second.
class BivoExplainAnimDragHelperScript : public Behaviour {
public:
    static constexpr float SWAY_HALF_WIDTH = 30.0f;
    static constexpr float SPEED_UNITS_PER_SECOND = 50.0f;

    float animMinX = 0.0f;
    float animMaxX = 0.0f;
    bool animRight = true;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace bivo
