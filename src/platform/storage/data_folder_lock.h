#pragma once

#include <filesystem>
#include <string>

namespace bivo {

// An advisory lock on a data folder, held for as long as the object lives: the folder itself,
// locked exclusively (flock on the folder). Two copies of the game on one folder would overwrite
// each other's save files; the second finds the lock held. Nothing inside the folder takes part,
// so deleting or replacing a file there never lets a second copy write; the operating system
// releases the lock when the process ends, however it ends.
class DataFolderLock {
public:
    enum class State {
        HELD,            // this process holds the folder
        HELD_ELSEWHERE,  // another process (or another lock object) holds it
        UNAVAILABLE,     // no lock could be taken (a read-only folder, no locks on this system)
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State GetState() const { return state_; }
    // Why the lock is unavailable (the system's reason), empty otherwise.
    const std::string& GetReason() const { return reason_; }

private:
    int fd_ = -1;
    State state_ = State::UNAVAILABLE;
    std::string reason_;
};

}  // namespace bivo
