/*
 * Counts a delay down by the frame time and swaps the image's sprite name whenever it runs out.
 */
#include "tutorial/explain_anim_pinch_helper_script.h"

#include "platform/device/engine.h"

namespace bivo {

void BivoExplainAnimPinchHelperScript::Awake() {
    // A node assigned before Awake is kept.
    if (linkImage == nullptr) {
        linkImage = &GetNode();
    }
}

void BivoExplainAnimPinchHelperScript::Update() {
    delayPerBlock -= static_cast<float>(GetEngine().GetDeltaTime());
    if (delayPerBlock > 0.0f) {
        return;
    }
    // Restarting from the full time drops any excess, so one long frame causes a single switch.
    delayPerBlock = TIME_PER_BLOCK;
    if (SpriteRenderer* image = linkImage != nullptr ? linkImage->GetSprite() : nullptr) {
        // Any picture other than animA is replaced by animA.
        image->sprite = image->sprite == animA ? animB : animA;
    }
}

}  // namespace bivo
