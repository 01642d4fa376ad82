// A closed terminal (SIGHUP) ends the windowed game the way SIGTERM does: the frame loop stops,
// the board and the window's place are kept, and the game exits normally.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app_main.h"
#include "persistence/prefs_manager.h"
#include "platform/core/log.h"
#include "platform/storage/sqlite_key_value_store.h"

namespace bivo {
namespace {

// Waits for the child's end, at most `limit`; false when it did not end by itself.
bool WaitForEnd(pid_t pid, int* status, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid, status, WNOHANG) == pid) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(HangUp, SavesAndEndsLikeTerminate) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bivo_hang_up_" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("BIVO_DATA_DIR", data.c_str(), 1);
        Log::SetSink([](LogLevel, const std::string&) {});
        std::vector<std::string> args = {"bivo-tents", "--board", "EASY:3"};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        ::_exit(RunBivoTents(static_cast<int>(argv.size()), argv.data()));
    }
    // The settings database exists once the window and its signal handling are up.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 3000 && !std::filesystem::exists(data / SqliteKeyValueStore::FILE_NAME);
         ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(ended) << "the game ended before it was told to, status " << status;
    ::kill(pid, SIGHUP);
    if (!WaitForEnd(pid, &status, std::chrono::seconds(60))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the game went on after SIGHUP";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    {
        SqliteKeyValueStore store(data / SqliteKeyValueStore::FILE_NAME);
        EXPECT_TRUE(store.HasKey(BivoPrefsManager::PREF_WINDOW_PLACEMENT));  // kept at the end
    }
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace bivo
