#pragma once

#include <string>

#include "platform/scene/behaviour.h"

namespace bivo {

// A hand that taps an interface element over and over: after a first delay, each cycle shows
// the hand up for the first fifth of timeClickAnim, pressing for the rest of it, then hides it
// for timeDelayBetweenClicks. It drives its own node's image.
class BivoTutorialHandClickAnimHelper : public Behaviour {
public:
    // Share of a tap during which the hand is still up.
    static constexpr float CLICK_UP_SHARE = 0.2f;

    std::string linkSpriteHandUp = "hand_up.svg";
    std::string linkSpriteHandDown = "hand_down.svg";
    float timeClickAnim = 1.0f;
    float timeDelayBetweenClicks = 0.5f;
    float timeDelayToStartFirstAnim = 0.0f;
    float totalTimeElapsed = 0.0f;

protected:
    void Update() override;
};

}  // namespace bivo
