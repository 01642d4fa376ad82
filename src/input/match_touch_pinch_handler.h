#pragma once

#include "platform/scene/behaviour.h"

namespace bivo {

class BivoCurrentMatch;
class BivoMatchTouchReaderRaw;

// Two-finger gestures on the match screen. While two fingers are or were down the other
// recognisers stand aside: taps are blocked until no finger touches the screen, and single-finger
// drags wait 0.3 s after the last two-finger frame (through the reader's lastWasPinchingTime).
// This version keeps those guards; panning and zooming with two fingers and the wheel are not
// handled here yet.
class BivoMatchTouchPinchHandler : public Behaviour {
public:
    void Setup(BivoCurrentMatch* match, BivoMatchTouchReaderRaw* reader);

    bool isBlockingClickUntilZeroTouches = false;

protected:
    void Update() override;

private:
    BivoCurrentMatch* currentMatch_ = nullptr;
    BivoMatchTouchReaderRaw* reader_ = nullptr;
};

}  // namespace bivo
