#pragma once

#include "platform/storage/file_operations.h"

namespace bivo {

// The real file operations on a POSIX system.
//
// ReplaceWithBackup is crash-safe: the source is flushed, the current destination gains a second
// name (a hard link) as the backup, then the source is renamed over the destination in one step,
// and the folder is flushed. A crash at any point leaves the destination whole, old or new. On a
// file system without hard links the backup is a flushed copy instead.
class PosixFileOperations : public FileOperations {
public:
    bool Exists(const std::filesystem::path& path) override;
    std::string ReadAllText(const std::filesystem::path& path) override;
    std::vector<std::string> ReadAllLines(const std::filesystem::path& path) override;
    void WriteAllText(const std::filesystem::path& path, std::string_view text) override;
    void Delete(const std::filesystem::path& path) override;
    void Move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void ReplaceWithBackup(const std::filesystem::path& source,
                           const std::filesystem::path& destination,
                           const std::filesystem::path& backup) override;

    // The process-wide instance used when nothing else is injected.
    static PosixFileOperations& Default();
};

}  // namespace bivo
