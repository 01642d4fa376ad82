/*
 * Reads the engine's clock through a behaviour and converts both values to float for the match
 * screen's use.
 */
#include "match_screen/match_time.h"

#include "platform/device/engine.h"
#include "platform/scene/behaviour.h"

namespace bivo {

float MatchNow(const Behaviour& behaviour) {
    return static_cast<float>(behaviour.GetEngine().GetRealTimeSinceStartup());
}

float MatchFrameTime(const Behaviour& behaviour) {
    return static_cast<float>(behaviour.GetEngine().GetDeltaTime());
}

}  // namespace bivo
