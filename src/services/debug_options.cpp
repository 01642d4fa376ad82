#include "services/debug_options.h"

#include "platform/core/log.h"

namespace bivo {

// The development flag of the platform: on in Debug builds and with BIVO_DEV_BUILD=1.
bool BivoDebugOptions::IsDebugModeActive() {
    return Log::IsDevelopmentBuild();
}

}  // namespace bivo
