#include "platform/storage/data_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/storage/storage_error.h"

namespace bivo {
namespace {

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

}  // namespace

std::filesystem::path ResolveDataFolder() {
    if (const char* dir = NonEmptyEnv("BIVO_DATA_DIR")) {
        return std::filesystem::path(dir);
    }
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        return std::filesystem::path(xdg) / "bivo-tents";
    }
    if (const char* home = NonEmptyEnv("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / "bivo-tents";
    }
    return std::filesystem::path("bivo-tents-data");
}

void EnsureFolderExists(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        return;
    }
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        throw StorageError((ec ? ec.message() : std::string("Not a directory")) +
                           " (Create folder " + folder.string() + ")");
    }
}

std::filesystem::path EnsureDataFolder() {
    std::filesystem::path folder = ResolveDataFolder();
    EnsureFolderExists(folder);
    return folder;
}

}  // namespace bivo
