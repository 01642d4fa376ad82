#pragma once

#include <functional>
#include <utility>

#include "input/board_gesture.h"
#include "input/match_touch_reader_raw.h"
#include "platform/scene/behaviour.h"

namespace bivo::test {

// Stands where the match screen stands: added after the touch reader, it takes the gestures of
// each frame from it, in their order.
class GestureSink : public Behaviour {
public:
    GestureSink(BivoMatchTouchReaderRaw& reader,
                std::function<void(const BivoBoardGesture&)> onGesture)
        : reader_(reader), onGesture_(std::move(onGesture)) {}

protected:
    void Update() override {
        for (const BivoBoardGesture& gesture : reader_.TakeGestures()) {
            onGesture_(gesture);
        }
    }

private:
    BivoMatchTouchReaderRaw& reader_;
    std::function<void(const BivoBoardGesture&)> onGesture_;
};

}  // namespace bivo::test
