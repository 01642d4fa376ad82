#include "input/match_touch_pinch_handler.h"

#include "input/match_touch_reader_raw.h"
#include "platform/device/engine.h"

namespace bivo {

void BivoMatchTouchPinchHandler::Setup(BivoCurrentMatch* match, BivoMatchTouchReaderRaw* reader) {
    currentMatch_ = match;
    reader_ = reader;
}

void BivoMatchTouchPinchHandler::Update() {
    if (currentMatch_ == nullptr) {
        return;
    }
    const int touches = GetEngine().GetInput().GetTouchCount();
    if (touches == 2) {
        isBlockingClickUntilZeroTouches = true;
        if (reader_ != nullptr) {
            reader_->lastWasPinchingTime =
                static_cast<float>(GetEngine().GetRealTimeSinceStartup());
        }
    } else if (touches == 0) {
        isBlockingClickUntilZeroTouches = false;
    }
}

}  // namespace bivo
