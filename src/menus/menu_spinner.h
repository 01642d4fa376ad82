#pragma once

#include "platform/scene/behaviour.h"

namespace bivo {

// Turns its image for ever (the "loading video" indicator), off the frame duration.
class BivoMenuSpinner : public Behaviour {
public:
    static constexpr float DEGREES_PER_SECOND = 331.0f;

protected:
    void Update() override;
};

}  // namespace bivo
