// The real game's first start after its settings were reset (deleted) never deletes a board in
// progress: not when it is killed at any point of that start, not when the disk is nearly full.
// The boards are ones the one-time migration of old settings would delete (EASY from 3 on,
// MEDIUM, HARD), so a start that wrongly takes new settings for old ones loses them.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "persistence/save_records.h"
#include "platform/core/log.h"
#include "platform/storage/sqlite_key_value_store.h"
#include "platform/storage/temp_folder.h"
#include "sdl_fixture.h"

namespace bivo {
namespace {

namespace fs = std::filesystem;
using Board = std::pair<int, int>;  // difficulty number, board number

const std::vector<Board> BOARDS_IN_PROGRESS = {{1, 3}, {1, 7}, {2, 2}, {3, 1}, {4, 4}};

using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

// A save line of a board in progress of the shipped lists: its first square marked, the rest
// unknown.
std::string OngoingLine(const Board& board) {
    static const char* const LISTS[] = {"", "boards_easy", "boards_medium", "boards_hard",
                                        "boards_extreme"};
    std::ifstream list(testing::ResourcesFolder() / (std::string(LISTS[board.first]) + ".txt"));
    const std::string prefix =
        std::to_string(board.first) + ";" + std::to_string(board.second) + ";";
    std::string line;
    while (std::getline(list, line) && line.rfind(prefix, 0) != 0) {
    }
    int lines = 0;
    int columns = 0;
    int trees = 0;
    char sep = 0;
    std::istringstream fields(line.substr(prefix.size()));
    fields >> lines >> sep >> columns >> sep >> trees;
    EXPECT_GT(lines * columns, 0) << "no board " << prefix;
    std::string squares(static_cast<std::size_t>(std::max(lines * columns, 1)), '0');
    squares[0] = '1';
    return BivoDynamicBoardOngoingSaveRaw(static_cast<BivoDifficultyType>(board.first),
                                          board.second, 60, squares, std::string(trees, '0'))
        .fullSaveString;
}

std::string PlayedOngoingText() {
    std::string text;
    for (const Board& board : BOARDS_IN_PROGRESS) {
        text += OngoingLine(board) + "\n";
    }
    return text;
}

// The boards in progress the data folder's ongoing file holds.
std::set<Board> BoardsOnDisk(const fs::path& data) {
    std::set<Board> boards;
    std::istringstream lines(ReadFileText(data / "save_ongoing.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (const auto record = BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine(line)) {
            boards.insert({static_cast<int>(record->diffType), record->boardNum});
        }
    }
    return boards;
}

// Every board in progress of the played folder is still there (others may have come).
::testing::AssertionResult KeepsEveryBoard(const fs::path& data) {
    const std::set<Board> onDisk = BoardsOnDisk(data);
    for (const Board& board : BOARDS_IN_PROGRESS) {
        if (onDisk.count(board) == 0) {
            return ::testing::AssertionFailure()
                   << "board " << board.first << ":" << board.second << " is gone; the file holds "
                   << onDisk.size() << " boards:\n"
                   << ReadFileText(data / "save_ongoing.txt");
        }
    }
    return ::testing::AssertionSuccess();
}

// The settings reset: the database and what SQLite keeps beside it are deleted.
void ResetSettings(const fs::path& data) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm", ".damaged"}) {
        fs::remove(data / (std::string(SqliteKeyValueStore::FILE_NAME) + suffix));
    }
}

// Runs the real game in this process: the main menu, three frames drawn offscreen into a picture
// outside the data folder, then the game ends as a player's quit does. Does not return.
[[noreturn]] void RunGame(const fs::path& data, const fs::path& picture) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("BIVO_DATA_DIR", data.c_str(), 1);
    Log::SetSink([](LogLevel, const std::string&) {});
    std::vector<std::string> args = {"bivo-tents", "--screenshot", picture.string(), "--frames",
                                     "3"};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    ::_exit(RunBivoTents(static_cast<int>(argv.size()), argv.data()));
}

// The game started in a child process.
pid_t StartGame(const fs::path& data, const fs::path& picture) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        RunGame(data, picture);
    }
    return pid;
}

// A start that runs to its end; its exit status (-1: it did not end by itself).
int WholeStart(const fs::path& data, const fs::path& picture) {
    const pid_t pid = StartGame(data, picture);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(FirstStartAfterAReset, KilledAtAnyPointOfTheStartNoBoardIsDeleted) {
    TempFolder folder;
    const fs::path data = folder / "data";
    const fs::path picture = folder / "menu.png";
    fs::create_directories(data);
    WriteFileText(data / "save_ongoing.txt", PlayedOngoingText());
    // A folder this version played: its settings, migration flag included, and the boards.
    ASSERT_EQ(WholeStart(data, picture), 0);
    ASSERT_TRUE(fs::exists(data / SqliteKeyValueStore::FILE_NAME));
    ASSERT_TRUE(KeepsEveryBoard(data));

    // How long a first start after a reset takes here, from the fork to its end.
    std::vector<double> seconds;
    for (int i = 0; i < 3; ++i) {
        ResetSettings(data);
        const auto begin = std::chrono::steady_clock::now();
        ASSERT_EQ(WholeStart(data, picture), 0);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        ASSERT_TRUE(KeepsEveryBoard(data));
    }
    std::sort(seconds.begin(), seconds.end());
    const double startSeconds = seconds[1];

    // Two sets of kill points. Spread evenly over the whole start (from the fork): before,
    // while and after the new settings are made, and while the save files are read. And dense
    // from the moment the new settings file appears over a twentieth of the start: the few
    // milliseconds in which the database is created, marked as new and the migration flag set.
    struct KillPoint {
        bool fromSettingsFile;
        double seconds;
    };
    std::vector<KillPoint> points;
    constexpr int SPREAD = 20;
    constexpr int DENSE = 30;
    for (int k = 0; k < SPREAD; ++k) {
        points.push_back({false, startSeconds * k / SPREAD});
    }
    for (int k = 0; k < DENSE; ++k) {
        points.push_back({true, startSeconds / 20 * k / DENSE});
    }
    int killedMidStart = 0;
    for (const KillPoint& point : points) {
        SCOPED_TRACE("kill " + std::to_string(point.seconds) + " s after " +
                     (point.fromSettingsFile ? "the settings file appeared" : "the fork"));
        ResetSettings(data);
        const pid_t pid = StartGame(data, picture);
        ASSERT_GE(pid, 0);
        int status = 0;
        bool ended = false;
        if (point.fromSettingsFile) {
            // Waits for the file (or the start's end, should it come first).
            while (!fs::exists(data / SqliteKeyValueStore::FILE_NAME) &&
                   !(ended = ::waitpid(pid, &status, WNOHANG) == pid)) {
            }
        }
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_until(from + std::chrono::duration<double>(point.seconds));
        ::kill(pid, SIGKILL);
        if (!ended) {
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        }
        killedMidStart += WIFSIGNALED(status) ? 1 : 0;
        ASSERT_TRUE(KeepsEveryBoard(data));
        // The start after it, on whatever settings the killed start left.
        ASSERT_EQ(WholeStart(data, picture), 0);
        ASSERT_TRUE(KeepsEveryBoard(data));
    }
    // Most kills came before the start ended (else the points did not cover the start).
    EXPECT_GE(killedMidStart, static_cast<int>(points.size()) / 4);
}

// --- A nearly full disk ------------------------------------------------------------------------

void WriteOrDie(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ::_exit(20);
    }
    ::close(fd);
}

// Gives this process mounts of its own: as root directly, else in a user namespace of its own
// where the system allows one. False when neither works.
bool EnterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return false;
        }
        WriteOrDie("/proc/self/setgroups", "deny");
        WriteOrDie("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        WriteOrDie("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Nothing mounted here reaches the test's own mounts.
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system of `folder` until about `bytesLeft` bytes stay free.
bool FillUntil(const fs::path& folder, unsigned long long bytesLeft) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) {
        return false;
    }
    const unsigned long long free = static_cast<unsigned long long>(disk.f_bavail) * disk.f_bsize;
    if (free < bytesLeft) {
        return false;
    }
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, '\0');
    for (unsigned long long left = free - bytesLeft; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<unsigned long long>(left, 4096));
        filler.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    filler.close();
    if (!filler.good() || ::statvfs(folder.c_str(), &disk) != 0) {
        return false;
    }
    // Within a page of what was asked (a file system counts in blocks).
    const unsigned long long left = static_cast<unsigned long long>(disk.f_bavail) * disk.f_bsize;
    return left <= bytesLeft + disk.f_bsize && left + disk.f_bsize >= bytesLeft;
}

constexpr int NO_PRIVATE_MOUNTS = 77;

// In a child process with mounts of its own: a small file system holds the data folder with the
// boards in progress and no settings, filled until `bytesLeft` bytes stay free; the real game
// starts on it twice, and what the data folder then holds is copied to `out`. The child's exit
// status: 0 when both starts ended normally.
int StartTwiceOnANearlyFullDisk(const fs::path& disk, unsigned long long bytesLeft,
                                const fs::path& out) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!EnterPrivateMounts()) {
            ::_exit(NO_PRIVATE_MOUNTS);
        }
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
            ::_exit(NO_PRIVATE_MOUNTS);
        }
        const fs::path data = disk / "data";
        fs::create_directories(data);
        WriteFileText(data / "save_ongoing.txt", PlayedOngoingText());
        if (!FillUntil(disk, bytesLeft)) {
            ::_exit(21);
        }
        int result = 0;
        for (int start = 0; start < 2 && result == 0; ++start) {
            const int status = WholeStart(data, out / "menu.png");
            result = status == 0 ? 0 : 30 + start;
        }
        for (const auto& entry : fs::directory_iterator(data)) {
            fs::copy_file(entry.path(), out / entry.path().filename());
        }
        ::_exit(result);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(FirstStartAfterAReset, OnANearlyFullDiskNoBoardIsDeleted) {
    for (const unsigned long long bytesLeft : {0ull, 4096ull, 8192ull, 16384ull, 24576ull}) {
        SCOPED_TRACE(std::to_string(bytesLeft) + " bytes free");
        TempFolder folder;
        const fs::path disk = folder / "disk";
        const fs::path out = folder / "out";
        fs::create_directories(disk);
        fs::create_directories(out);
        const int status = StartTwiceOnANearlyFullDisk(disk, bytesLeft, out);
        if (status == NO_PRIVATE_MOUNTS) {
            GTEST_SKIP() << "no file system of its own can be mounted here";
        }
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(KeepsEveryBoard(out));
        // Room on the disk again: the start on what the full disk left keeps every board too.
        ASSERT_EQ(WholeStart(out, out / "menu.png"), 0);
        EXPECT_TRUE(KeepsEveryBoard(out));
        ASSERT_EQ(WholeStart(out, out / "menu.png"), 0);
        EXPECT_TRUE(KeepsEveryBoard(out));
    }
}

}  // namespace
}  // namespace bivo
