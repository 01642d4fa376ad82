#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/types.h"
#include "platform/device/input.h"
#include "platform/render/math.h"

namespace bivo {

// Phase of the sampled pointer in one frame.
enum class ZarnTouchState : std::int32_t { START = 0, MOVING = 1, FINISH = 2 };

class ZarnTouchStateMethods {
public:
    static constexpr std::array<std::string_view, 3> enumNames = {"START", "MOVING", "FINISH"};
    static std::string GetStringOfType(ZarnTouchState type) {
        return BivoEnumNameTable<ZarnTouchState, 3>::GetStringOfType(type, enumNames);
    }
    static ZarnTouchState GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<ZarnTouchState, 3>::GetTypeFromString(text, enumNames);
    }
};

// One pointer sample of one frame, finger or left mouse button alike. Immutable: the world
// position is the one the camera gave when the sample was built.
class ZarnTouch {
public:
    ZarnTouch(ZarnTouchState touchStateParam, Vec2 screenPosParam, Vec2 worldPosParam,
              Vec2 deltaScreenParam, float touchTimeParam, bool isBlockedByUIParam)
        : touchState(touchStateParam),
          screenPos(screenPosParam),
          worldPos(worldPosParam),
          deltaScreen(deltaScreenParam),
          touchTime(touchTimeParam),
          isBlockedByUI(isBlockedByUIParam) {}

    // Began -> START; Moved and Stationary -> MOVING; Ended and Canceled -> FINISH.
    static ZarnTouch BuildFromTouch(const Touch& touch, Vec2 worldPos, bool isBlockedByUiParam,
                                    float touchTime);
    static ZarnTouch BuildFromMouse(ZarnTouchState state, Vec2 screenPos, Vec2 worldPos, Vec2 delta,
                                    bool isBlockedByUiParam, float touchTime);
    static ZarnTouchState StateFromPhase(TouchPhase phase);

    const ZarnTouchState touchState;
    const Vec2 screenPos;
    const Vec2 worldPos;
    const Vec2 deltaScreen;
    const float touchTime;
    const bool isBlockedByUI;
};

}  // namespace bivo
