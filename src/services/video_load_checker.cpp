/*
 * Polls the ads manager on every update and applies the answer to the button and the image
 * together, once Awake has settled which button to drive.
 */
#include "services/video_load_checker.h"

#include "platform/device/engine.h"
#include "platform/ui/button.h"
#include "services/ads_manager.h"

namespace bivo {

void BivoVideoLoadCheckerComponent::Awake() {
    // A button passed to the constructor wins over the search.
    if (button_ == nullptr) {
        button_ = GetNode().GetBehaviourInParent<Button>();
    }
}

void BivoVideoLoadCheckerComponent::Update() {
    Node& node = GetNode();
    const bool loaded = ads_ != nullptr && ads_->HasRewardedVideoLoaded(true);
    if (button_ != nullptr) {
        button_->SetInteractable(loaded);
    }
    SpriteRenderer* image = node.GetSprite();
    if (loaded) {
        // Clears the angle left by the spin, so the image stands upright.
        node.SetLocalRotation(0.0f);
        if (image != nullptr) {
            image->sprite = linkVideoAvailable;
        }
        return;
    }
    // Clockwise, as a loading wheel turns.
    const float dt = static_cast<float>(GetEngine().GetDeltaTime());
    float angle = node.GetLocalRotation() - SPIN_DEGREES_PER_SECOND * dt;
    // Keeps the angle above -360: at -359, a 3 degree step gives -362, which becomes -2.
    if (angle <= -360.0f) {
        angle += 360.0f;
    }
    node.SetLocalRotation(angle);
    if (image != nullptr) {
        image->sprite = linkVideoLoading;
    }
}

}  // namespace bivo
