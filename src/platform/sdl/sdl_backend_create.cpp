#include "platform/sdl/sdl_backend.h"

namespace bivo {

// The desktop's backend; the browser build has its own (src/platform/web).
std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options) {
    UsePreferencesPathAsDataFolder();
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    if (!backend->IsUsable()) {
        return nullptr;
    }
    return backend;
}

}  // namespace bivo
