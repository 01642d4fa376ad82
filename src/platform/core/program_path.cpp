/*
 * Looks a bare program name up in the folders of a ':'-separated list and stops at the first
 * executable regular file. An unset PATH is read as one empty entry, the current folder.
 */
#include "platform/core/program_path.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bivo {

bool IsProgramOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    return IsProgramOnPath(program, path != nullptr ? path : "");
}

bool IsProgramOnPath(std::string_view program, std::string_view path) {
    if (program.empty() || program.find('/') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // With <= a trailing ':' still counts: "/bin:" has size 5, so start 5 yields one last, empty
    // entry.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        // An empty entry is the current folder, as the shell reads it.
        const std::string_view entry = path.substr(start, end - start);
        const std::filesystem::path candidate =
            std::filesystem::path(entry.empty() ? std::string_view(".") : entry) /
            std::filesystem::path(program);
        std::error_code ignored;
        // Folders can pass the X_OK test too, hence the file check; its error_code form returns
        // false instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ignored) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace bivo
