#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"

namespace bivo {

// The pinch explainer: its image switches between two pictures (fingers apart, fingers
// together) every 0.8 s, the first switch after 0.4 s.
class BivoExplainAnimPinchHelperScript : public Behaviour {
public:
    static constexpr float TIME_PER_BLOCK = 0.8f;

    Node* linkImage = nullptr;  // default: the script's own node
    std::string animA;
    std::string animB;
    float delayPerBlock = 0.4f;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace bivo
