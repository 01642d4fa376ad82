#pragma once

#include <functional>

#include "platform/render/math.h"
#include "platform/scene/behaviour.h"

namespace bivo {

class BivoCurrentMatch;
class BivoMatchTouchPinchHandler;
class BivoMatchTouchReaderRaw;
class Camera;

// Decides once per frame whether the gesture that just ended was a tap: short (0.3 s at most from
// its start to the frame its end is seen), not part of a drag (0.2 s after the last processed drag
// frame) or of a two-finger gesture, and neither started nor ended on a UI element. A tap hands
// its world position to the screen.
class BivoMatchTouchClickHandler : public Behaviour {
public:
    static constexpr float MAX_TAP_SECONDS = 0.3f;
    static constexpr float IGNORE_AFTER_DRAG_SECONDS = 0.2f;

    using ClickAtWorld = std::function<void(float worldPosX, float worldPosY)>;

    void Setup(BivoCurrentMatch* match, BivoMatchTouchReaderRaw* reader,
               BivoMatchTouchPinchHandler* pinch, Camera* camera, ClickAtWorld onClick);

protected:
    void Update() override;

private:
    BivoCurrentMatch* currentMatch_ = nullptr;
    BivoMatchTouchReaderRaw* reader_ = nullptr;
    BivoMatchTouchPinchHandler* pinch_ = nullptr;
    Camera* camera_ = nullptr;
    ClickAtWorld onClick_;
};

}  // namespace bivo
