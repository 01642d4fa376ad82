#pragma once

#include "platform/scene/behaviour.h"

namespace bivo {

// A busy indicator: turns its node for ever, clockwise on the screen, by degreesPerSecond for
// every second of frame time (so a slow frame turns it further, and a hidden one not at all).
// It turns about the centre of its picture: a layout that pins it by an edge (its pivot there)
// has the pivot moved to the centre, the picture staying where the layout put it.
class InfiniteRotationImage : public Behaviour {
public:
    static constexpr float DEGREES_PER_SECOND = 331.0f;
    float degreesPerSecond = DEGREES_PER_SECOND;

protected:
    void Update() override;
};

}  // namespace bivo
