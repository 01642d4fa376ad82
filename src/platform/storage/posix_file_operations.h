#pragma once

#include "platform/storage/file_operations.h"

namespace bivo {

// The real file operations on a POSIX system.
//
// ReplaceWithBackup is crash-safe: the source is flushed, the current destination gains a second
// name (a hard link) as the backup, then the source is renamed over the destination in one step,
// and the folder is flushed. A crash at any point leaves the destination whole, old or new. When
// the hard link or the rename is refused (no hard links, not permitted, not implemented, the
// destination in the way) a flushed copy takes its place; only a missing file, a full disk, a
// read-only file system or an I/O error fail. No file is opened through a link: a link where a
// file should be is refused ("A link where a file should be, refused"), and replacing or
// deleting one touches the link, never its target.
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

    // A file of the game's resources, which an installation may well provide through a link
    // (the data folder's files are never read this way).
    static std::string ReadResourceText(const std::filesystem::path& path);

protected:
    static std::string ReadWholeFile(const std::filesystem::path& path, bool followLinks);

    // The system calls that have a copy to fall back on; 0, or -1 with errno set. Tests make
    // them fail as a file system that refuses them would.
    virtual int SystemLink(const char* from, const char* to);
    virtual int SystemRename(const char* from, const char* to);
};

}  // namespace bivo
