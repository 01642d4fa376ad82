#include "services/debug_options.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"

namespace bivo {

// The development flag of the platform: on in Debug builds and with BIVO_DEV_BUILD=1.
bool BivoDebugOptions::IsDebugModeActive() {
    return Log::IsDevelopmentBuild();
}

bool BivoDebugOptions::AreRewardedVideosSwitchedOn() {
    const char* value = std::getenv("BIVO_REWARDED_VIDEOS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace bivo
