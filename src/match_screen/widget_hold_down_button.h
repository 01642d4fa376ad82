#pragma once

#include "model/types.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/infinite_rotation_image.h"

namespace bivo {

class BivoMatchPanelsScript;
class Button;

// An on-screen arrow: from a press on the button on this node until its release (wherever the
// pointer slides meanwhile), it asks the panels every frame to move the board's view in its
// direction.
class BivoHoldDownButtonScript : public Behaviour {
public:
    BivoHoldDownButtonScript(BivoDirectionType dir, BivoMatchPanelsScript* panels)
        : dirType(dir), linkPanelsScript(panels) {}

    BivoDirectionType dirType;
    BivoMatchPanelsScript* linkPanelsScript;
    bool isButtonPressed = false;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { isButtonPressed = false; }

private:
    Button* button_ = nullptr;
};

// The match screen's spinner (the assistant bar's loading cover) is the engine's busy indicator:
// 331 degrees per second, the same one the main menu's "loading video" dots use.
using BivoInfiniteRotationImage = InfiniteRotationImage;

}  // namespace bivo
