#include "platform/storage/posix_file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/storage/data_folder.h"
#include "platform/storage/storage_error.h"

namespace bivo {
namespace {

// The reason comes first: error reports keep only the start of the text.
[[noreturn]] void Fail(const std::string& operation, const std::filesystem::path& path, int err) {
    // Files of the data folder are opened without following links (O_NOFOLLOW fails with ELOOP).
    const std::string reason =
        err == ELOOP ? "A link where a file should be, refused" : std::strerror(err);
    throw StorageError(reason + " (" + operation + " " + path.string() + ")");
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a delayed write error shows here).
    int Close() {
        const int rc = ::close(fd_);
        // The descriptor is forgotten even when close fails, so the destructor cannot close a
        // number that may since belong to another file.
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

int OpenFollowingRetry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Files of the data folder are never opened through a link.
int OpenRetry(const char* path, int flags, mode_t mode = 0) {
    return OpenFollowingRetry(path, flags | O_NOFOLLOW, mode);
}

void WriteAll(int fd, std::string_view text, const std::filesystem::path& path) {
    const char* data = text.data();
    std::size_t left = text.size();
    // write may take fewer bytes than asked: with 10 bytes left and 4 accepted, data moves on by 4
    // and left becomes 6.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Write", path, errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

void FsyncPath(const std::filesystem::path& path, int openFlags) {
    Fd fd(OpenRetry(path.c_str(), openFlags));
    if (fd.get() < 0) {
        Fail("Open for flush", path, errno);
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {  // some folders refuse fsync: harmless
        Fail("Flush", path, errno);
    }
}

void FsyncParentFolder(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare name such as "save.txt" has an empty parent, and its entry lives in the working
    // directory.
    if (folder.empty()) {
        folder = ".";
    }
    FsyncPath(folder, O_RDONLY | O_DIRECTORY);
}

// `to` gets the content of `from`, flushed; a link at `to` is replaced, never followed.
void CopyFlushed(const std::filesystem::path& from, const std::filesystem::path& to) {
    PosixFileOperations ops;
    const std::string text = ops.ReadAllText(from);
    ops.Delete(to);
    ops.WriteAllText(to, text);
}

// Whether a failed hard link or rename is worth a copy instead: any refusal of the operation
// itself (no hard links, another file system, not permitted, not implemented, the destination
// in the way), but not a missing source or a full disk, where a copy fails the same way.
bool CopyMayWork(int err) {
    return err != ENOENT && err != ENOSPC && err != EDQUOT && err != EROFS && err != EIO;
}

}  // namespace

// Cuts at each line end and steps over the "\n" of a CR LF pair, so "a\r\nb\n\nc" gives "a", "b",
// "" and "c". An empty text gives no lines.
std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

bool PosixFileOperations::Exists(const std::filesystem::path& path) {
    // A link counts as there (a name taken that a save must replace), but it is never followed:
    // reading it is refused, and replacing or deleting it touches the link, not its target.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return false;
    }
    Fail("Stat", path, errno);
}

std::string PosixFileOperations::ReadAllText(const std::filesystem::path& path) {
    return ReadWholeFile(path, false);
}

std::string PosixFileOperations::ReadResourceText(const std::filesystem::path& path) {
    return ReadWholeFile(path, true);
}

std::string PosixFileOperations::ReadWholeFile(const std::filesystem::path& path,
                                               bool followLinks) {
    Fd fd(followLinks ? OpenFollowingRetry(path.c_str(), O_RDONLY)
                      : OpenRetry(path.c_str(), O_RDONLY));
    if (fd.get() < 0) {
        Fail("Open for reading", path, errno);
    }
    // Read straight into a string of the file's size (board lists are megabytes); keep reading
    // past it should the file have grown meanwhile.
    struct stat st {};
    std::size_t capacity = 0;
    if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) {
        capacity = static_cast<std::size_t>(st.st_size);
    }
    std::string text(capacity + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            text.resize(text.size() * 2 + 4096);
        }
        const ssize_t n = ::read(fd.get(), text.data() + used, text.size() - used);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Read", path, errno);
        }
        if (n == 0) {
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    text.resize(used);
    return text;
}

std::vector<std::string> PosixFileOperations::ReadAllLines(const std::filesystem::path& path) {
    return SplitTextLines(ReadAllText(path));
}

void PosixFileOperations::WriteAllText(const std::filesystem::path& path, std::string_view text) {
    Fd fd(OpenRetry(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (fd.get() < 0) {
        Fail("Open for writing", path, errno);
    }
    WriteAll(fd.get(), text, path);
    // Unlike in FsyncPath, a refused flush is an error here, since callers are promised that the
    // contents are on the disk.
    if (::fsync(fd.get()) != 0) {
        Fail("Flush", path, errno);
    }
    if (fd.Close() != 0) {
        Fail("Close", path, errno);
    }
}

void PosixFileOperations::Delete(const std::filesystem::path& path) {
    // An absent file returns without a notification, as nothing in the folder changed.
    if (::unlink(path.c_str()) != 0) {
        if (errno != ENOENT) {
            Fail("Delete", path, errno);
        }
        return;
    }
    NotifyDataFolderChanged();
}

void PosixFileOperations::Move(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (SystemRename(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        if (!CopyMayWork(err)) {
            Fail("Move to " + to.string() + " from", from, err);
        }
        CopyFlushed(from, to);  // a copy, then the source goes: the same result, less atomic
        if (::unlink(from.c_str()) != 0 && errno != ENOENT) {
            Fail("Delete", from, errno);
        }
    }
    FsyncParentFolder(to);
    NotifyDataFolderChanged();
}

void PosixFileOperations::ReplaceWithBackup(const std::filesystem::path& source,
                                            const std::filesystem::path& destination,
                                            const std::filesystem::path& backup) {
    // The new contents must be on the disk before their name changes.
    FsyncPath(source, O_RDONLY);
    if (Exists(destination)) {
        Delete(backup);
        if (SystemLink(destination.c_str(), backup.c_str()) != 0) {
            const int err = errno;
            if (!CopyMayWork(err)) {
                Fail("Keep backup " + backup.string() + " of", destination, err);
            }
            CopyFlushed(destination, backup);
        }
    }
    if (SystemRename(source.c_str(), destination.c_str()) != 0) {
        const int err = errno;
        if (!CopyMayWork(err)) {
            Fail("Replace " + destination.string() + " with", source, err);
        }
        // The rename is refused (a file system without it, the main file in the way): the new
        // content is copied over the main file. A crash during that copy can cut the main file,
        // but the backup made above is complete and the next start reads it back.
        CopyFlushed(source, destination);
        if (::unlink(source.c_str()) != 0 && errno != ENOENT) {
            Fail("Delete", source, errno);
        }
    }
    FsyncParentFolder(destination);
    NotifyDataFolderChanged();
}

int PosixFileOperations::SystemLink(const char* from, const char* to) {
    return ::link(from, to);
}

int PosixFileOperations::SystemRename(const char* from, const char* to) {
    return ::rename(from, to);
}

PosixFileOperations& PosixFileOperations::Default() {
    static PosixFileOperations instance;
    return instance;
}

}  // namespace bivo
