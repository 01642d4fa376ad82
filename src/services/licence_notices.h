#pragma once

#include <filesystem>
#include <string>

namespace bivo {

// Where this build's licence notices can be read, as an address for the system to open: in a
// browser the page's own notices.txt; on the desktop the copyright file installed beside the
// resources (share/doc/bivo-tents/copyright next to share/bivo-tents), or the source tree's
// packaging/copyright for a game run from its build folder, as a file:// address. Empty when
// neither is there.
std::string LicenceNoticesAddress(const std::filesystem::path& resourcesFolder);

}  // namespace bivo
