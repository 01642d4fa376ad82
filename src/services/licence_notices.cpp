#include "services/licence_notices.h"

#include <array>
#include <system_error>

namespace bivo {

std::string LicenceNoticesAddress(const std::filesystem::path& resourcesFolder) {
#ifdef __EMSCRIPTEN__
    (void)resourcesFolder;
    return "notices.txt";
#else
    const std::array<std::filesystem::path, 2> candidates = {
        resourcesFolder / ".." / "doc" / "bivo-tents" / "copyright",
        resourcesFolder / ".." / "packaging" / "copyright"};
    // The error_code form answers false instead of throwing, so a place that cannot be examined
    // just passes the turn on.
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            const std::filesystem::path full = std::filesystem::absolute(candidate, ec);
            return "file://" + (ec ? candidate : full).lexically_normal().string();
        }
    }
    return "";
#endif
}

}  // namespace bivo
