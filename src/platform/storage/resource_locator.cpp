/*
 * Picks one resources folder when a locator is constructed and resolves resource names against it
 * from then on. The choice falls through from the environment to the installed folder, then to a
 * note left by the build, then to a relative default. Loading checks for the file first, so
 * absence gives an empty optional while a failed read throws; texts are read anew on each call.
 * The in-memory source answers the same interface from a map.
 */
#include "platform/storage/resource_locator.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/storage/posix_file_operations.h"

#ifndef BIVO_RESOURCES_FROM_BINDIR
// This must stay a relative path: joining an absolute one to the executable's folder would replace
// that folder instead of extending it.
#define BIVO_RESOURCES_FROM_BINDIR "../share/bivo-tents"
#endif

namespace bivo {
namespace {

// Linux exposes the running program as the link /proc/self/exe. When it cannot be read the result
// is an empty path, which FindResourcesFolderFrom takes as "unknown".
std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return exe.parent_path();
}

// A program run from its build folder: the build writes the source tree's resources folder into
// this file at the top of the build folder, a few folders above its programs; it is never
// installed, so no installed program carries the builder's folders.
std::filesystem::path SourceTreeFolderFrom(const std::filesystem::path& exeFolder) {
    // Level 0 is the executable's own folder, so up to four folders are tried: /b/src/app, /b/src,
    // /b and /.
    constexpr int MAX_LEVELS_UP = 3;
    std::filesystem::path dir = exeFolder;
    for (int level = 0; level <= MAX_LEVELS_UP && !dir.empty(); ++level) {
        std::ifstream in(dir / ResourceLocator::BUILD_FOLDER_FILE);
        std::string folder;
        if (in && std::getline(in, folder) && !folder.empty()) {
            return folder;
        }
        // The root folder is its own parent; without this stop a shallow path would read the same
        // file there again.
        if (dir == dir.parent_path()) {
            break;
        }
        dir = dir.parent_path();
    }
    return "resources";
}

}  // namespace

ResourceLocator::ResourceLocator() : folder_(FindResourcesFolder()) {}

ResourceLocator::ResourceLocator(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path ResourceLocator::FindResourcesFolder() {
    return FindResourcesFolderFrom(ExecutableFolder());
}

std::filesystem::path ResourceLocator::InstalledFolderFromExecutable() {
    return std::filesystem::path(BIVO_RESOURCES_FROM_BINDIR);
}

std::filesystem::path ResourceLocator::FindResourcesFolderFrom(
    const std::filesystem::path& exeFolder) {
    const char* env = std::getenv("BIVO_RESOURCES_DIR");
    if (env != nullptr && env[0] != '\0') {
        return std::filesystem::path(env);
    }
    // Joined to an empty path, the installed folder would be looked up relative to the current
    // folder.
    if (exeFolder.empty()) {
        return "resources";
    }
    const std::filesystem::path installed = exeFolder / InstalledFolderFromExecutable();
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) {
        // Turns /opt/g/bin/../share/bivo-tents into /opt/g/share/bivo-tents, which reads better in
        // error texts.
        return installed.lexically_normal();
    }
    return SourceTreeFolderFrom(exeFolder);
}

std::filesystem::path ResourceLocator::ResolvePath(std::string_view relativePath) const {
    return folder_ / std::filesystem::path(relativePath);
}

bool ResourceLocator::Exists(std::string_view relativePath) const {
    std::error_code ec;
    // Links are followed here, as ReadResourceText does when it opens the file; a folder or a
    // failed lookup counts as absent.
    return std::filesystem::is_regular_file(ResolvePath(relativePath), ec);
}

std::optional<std::string> ResourceLocator::LoadTextResource(std::string_view name) const {
    const std::string file = std::string(name) + ".txt";
    if (!Exists(file)) {
        return std::nullopt;
    }
    return PosixFileOperations::ReadResourceText(ResolvePath(file));
}

std::string ResourceLocator::DescribeResource(std::string_view name) const {
    return std::string(name) + " (looked for " + ResolvePath(std::string(name) + ".txt").string() +
           ")";
}

std::optional<std::string> InMemoryTextResources::LoadTextResource(std::string_view name) const {
    const auto it = texts_.find(name);
    if (it == texts_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace bivo
