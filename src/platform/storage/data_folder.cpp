/*
 * Works out which folder holds the game's data, creates it on request and passes on word of
 * changes in it. ResolveDataFolder tries its candidates in order and returns the first usable one,
 * while EnsureDataFolder adds the creation step and so turns an empty path into a StorageError.
 * The platform source is shared state behind a mutex and has to be set before the first resolve
 * that should see it. The change listener is a separate single slot that NotifyDataFolderChanged
 * calls synchronously.
 */
#include "platform/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/storage/storage_error.h"

namespace bivo {
namespace {

// A static inside the function is built on the first call, so the slot exists even for callers
// that run during static initialisation.
std::function<void()>& DataFolderChangedListener() {
    static std::function<void()> listener;
    return listener;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

std::mutex platformFolderMutex;
std::function<std::filesystem::path()> platformFolderSource;

// The home folder of the account the game runs under, or empty.
std::filesystem::path AccountHome() {
    // sysconf gives -1 when the system names no limit, and the buffer then falls back to 16384
    // bytes.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    // The path copies the text, since pw_dir points into buffer and dies with it.
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

void SetPlatformDataFolderSource(std::function<std::filesystem::path()> source) {
    std::lock_guard<std::mutex> lock(platformFolderMutex);
    platformFolderSource = std::move(source);
}

std::filesystem::path ResolveDataFolder() {
    if (const char* dir = NonEmptyEnv("BIVO_DATA_DIR")) {
        // Named for the game on purpose: a relative folder is taken from where the game started.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
        return ec ? std::filesystem::path(dir) : absolute;
    }
    // The shared variables hold absolute folders; a relative one is ignored (it would put the
    // saves wherever the game happened to be started from).
    const char* xdg = NonEmptyEnv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "bivo-tents";
    }
    const char* homeVar = NonEmptyEnv("HOME");
    if (homeVar != nullptr && homeVar[0] == '/') {
        return std::filesystem::path(homeVar) / ".local" / "share" / "bivo-tents";
    }
    {
        std::lock_guard<std::mutex> lock(platformFolderMutex);
        // The source runs with the mutex held, so it must not call SetPlatformDataFolderSource or
        // ResolveDataFolder itself.
        if (platformFolderSource) {
            std::filesystem::path folder = platformFolderSource();
            if (!folder.empty()) {
                return folder;
            }
        }
    }
    const std::filesystem::path home = AccountHome();
    if (!home.empty()) {
        return home / ".local" / "share" / "bivo-tents";
    }
    return {};
}

void EnsureFolderExists(const std::filesystem::path& folder) {
    if (folder.empty()) {
        throw StorageError("No data folder is known (Create folder)");
    }
    std::error_code ec;
    // An existing folder returns early; an error from this test is dropped, as create_directories
    // sets ec afresh.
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

void SetDataFolderChangedListener(std::function<void()> listener) {
    DataFolderChangedListener() = std::move(listener);
}

void NotifyDataFolderChanged() {
    if (const std::function<void()>& listener = DataFolderChangedListener(); listener) {
        listener();
    }
}

}  // namespace bivo
