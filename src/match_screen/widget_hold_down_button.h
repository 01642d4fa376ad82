#pragma once

#include "model/types.h"
#include "platform/scene/behaviour.h"

namespace bivo {

class BivoMatchScreenScript;
class Button;

// An on-screen arrow: from a press on the button on this node until its release (wherever the
// pointer slides meanwhile), it asks the match screen every frame to move the board's view in its
// direction.
class BivoHoldDownButtonScript : public Behaviour {
public:
    BivoHoldDownButtonScript(BivoDirectionType dir, BivoMatchScreenScript* screen)
        : dirType(dir), linkScreenScript(screen) {}

    BivoDirectionType dirType;
    BivoMatchScreenScript* linkScreenScript;
    bool isButtonPressed = false;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { isButtonPressed = false; }

private:
    Button* button_ = nullptr;
};

// An image that spins for ever (a busy indicator): 331 degrees per second.
class BivoInfiniteRotationImage : public Behaviour {
public:
    static constexpr float DEGREES_PER_SECOND = 331.0f;

protected:
    void Update() override;
};

}  // namespace bivo
