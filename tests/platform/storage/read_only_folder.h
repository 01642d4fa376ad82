#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace bivo::testing {

// Makes a folder refuse new files for as long as it lives: by its permissions, or, for a user
// whom permissions do not stop, by the file system's immutable flag.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : folder_(folder) {
        ::chmod(folder_.c_str(), 0555);
        if (::access(folder_.c_str(), W_OK) != 0) {
            mode_ = Mode::PERMISSIONS;
            return;
        }
        ::chmod(folder_.c_str(), 0755);
        if (SetImmutable(true)) {
            mode_ = Mode::IMMUTABLE;
        }
    }
    ~ReadOnlyFolder() { Release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Works() const { return mode_ != Mode::NONE; }
    void Release() {
        if (mode_ == Mode::PERMISSIONS) {
            ::chmod(folder_.c_str(), 0755);
        } else if (mode_ == Mode::IMMUTABLE) {
            SetImmutable(false);
        }
        mode_ = Mode::NONE;
    }

private:
    enum class Mode { NONE, PERMISSIONS, IMMUTABLE };

    bool SetImmutable(bool on) {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path folder_;
    Mode mode_ = Mode::NONE;
};

}  // namespace bivo::testing
