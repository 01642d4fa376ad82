#pragma once

#include <optional>

#include "input/zarn_touch.h"
#include "platform/scene/behaviour.h"

namespace bivo {

class BivoCurrentMatch;
class Camera;

// Turns the raw pointer input into one sample per frame: finger 0 on a phone, the left mouse
// button on a desktop. The gesture recognisers read its samples and share its timestamps; it makes
// no decision about what a gesture means.
class BivoMatchTouchReaderRaw : public Behaviour {
public:
    // The match whose screen this reader serves (null: the reader does nothing) and the camera
    // that projects positions into the board.
    void Setup(BivoCurrentMatch* match, Camera* camera);

    // This frame's sample: the first touch if any finger is down, else the left mouse button.
    std::optional<ZarnTouch> GetTouchOrLeftMouse();
    bool IsPositionBlockedByUi(Vec2 refPos) const;
    Vec2 ProjectToWorld(Vec2 screenPos) const;

    std::optional<ZarnTouch> touchCurrent;
    std::optional<ZarnTouch> lastTouchStart;
    std::optional<ZarnTouch> _tempLastMouseTouch;
    bool isTouchForceFinished = false;
    float lastProcessedDragTime = -999.0f;
    float lastWasPinchingTime = -999.0f;

protected:
    void Update() override;

private:
    BivoCurrentMatch* currentMatch_ = nullptr;
    Camera* camera_ = nullptr;
};

}  // namespace bivo
