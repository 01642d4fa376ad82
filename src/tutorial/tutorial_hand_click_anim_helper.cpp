/*
 * Adds up frame time and derives the hand's picture and visibility from the position within the
 * current cycle.
 */
#include "tutorial/tutorial_hand_click_anim_helper.h"

#include "platform/device/engine.h"
#include "platform/scene/node.h"

namespace bivo {

void BivoTutorialHandClickAnimHelper::Update() {
    const float dt = static_cast<float>(GetEngine().GetDeltaTime());
    // Goes on falling below zero once the delay is over, so later frames pass the test.
    timeDelayToStartFirstAnim -= dt;
    if (timeDelayToStartFirstAnim > 0.0f) {
        return;
    }
    totalTimeElapsed += dt;
    const float cycle = timeClickAnim + timeDelayBetweenClicks;
    // Subtracting keeps the remainder: with a 1.5 s cycle, 1.52 becomes 0.02 and the rhythm does
    // not drift.
    if (totalTimeElapsed > cycle) {
        totalTimeElapsed -= cycle;
    }
    SpriteRenderer* image = GetNode().GetSprite();
    if (image == nullptr) {
        return;
    }
    if (totalTimeElapsed < timeClickAnim) {
        image->enabled = true;
        image->sprite = totalTimeElapsed <= CLICK_UP_SHARE * timeClickAnim ? linkSpriteHandUp
                                                                           : linkSpriteHandDown;
    } else {
        image->enabled = false;
    }
}

}  // namespace bivo
