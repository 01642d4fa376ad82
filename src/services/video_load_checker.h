#pragma once

#include <string>

#include "platform/scene/behaviour.h"

namespace bivo {

class BivoAdsManager;
class Button;

// Placed on a video button's image: while a rewarded video is loaded the button is interactive
// and shows linkVideoAvailable; otherwise it is not, and the image spins (180 degrees a second)
// showing linkVideoLoading. No video is ever available in this game, so it always spins.
class BivoVideoLoadCheckerComponent : public Behaviour {
public:
    static constexpr float SPIN_DEGREES_PER_SECOND = 180.0f;

    // ads: the game manager's ads manager (must outlive the screen). button: null takes the
    // Button on this node or above.
    explicit BivoVideoLoadCheckerComponent(BivoAdsManager& ads, Button* button = nullptr)
        : ads_(&ads), button_(button) {}

    std::string linkVideoAvailable;  // sprite file names, set by the screen layout
    std::string linkVideoLoading;

protected:
    void Awake() override;
    void Update() override;

private:
    BivoAdsManager* ads_;
    Button* button_;
};

}  // namespace bivo
