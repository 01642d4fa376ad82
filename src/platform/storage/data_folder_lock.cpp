#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bivo {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    // The folder itself is locked: no file inside can be deleted, replaced or planted as a link
    // to let a second copy in.
    do {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        reason_ = std::string(std::strerror(errno)) + " (Open " + folder.string() + ")";
        return;
    }
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::HELD;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::HELD_ELSEWHERE;
    } else {
        reason_ = std::string(std::strerror(errno)) + " (Lock " + folder.string() + ")";
    }
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the lock
    }
}

}  // namespace bivo
