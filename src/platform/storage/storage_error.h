#pragma once

#include <stdexcept>
#include <string>

namespace bivo {

// A failed operation on a file or on the key-value store (missing folder, no space, no
// permission, a damaged database). The text names the operation, the path and the cause;
// callers catch it where the operation happens and report it.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bivo
