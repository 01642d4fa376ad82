#pragma once

#include <stdexcept>
#include <string>

namespace bivo {

// A failed operation on a file (missing folder, no space, no permission). The text names the
// cause, the operation and the path;
// callers catch it where the operation happens and report it. The system's reason comes first
// ("No space left on device (Write /data/save_ongoing_temp.txt)"), since error reports keep only
// the start of a text.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bivo
