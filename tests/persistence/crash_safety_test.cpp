// A save interrupted at any moment (the process killed outright) leaves a complete save file:
// either the one before the save or the one after it, never a mix, never a missing file.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/storage/posix_file_operations.h"
#include "save_test_support.h"

namespace bivo {
namespace {

using testing::ReadFileText;
using testing::SaveRig;
using D = BivoDifficultyType;

constexpr int KILLS = 200;

struct Scenario {
    std::filesystem::path main;
    std::filesystem::path prev;
    // Saves step k of the sequence.
    std::function<void(BivoSaveManager&, int k)> save;
    // The exact file content after step k.
    std::function<std::string(int k)> expected;
    // The step whose content a complete file holds (from its newest line), or -1 when a line
    // does not read as a record.
    std::function<int(const std::vector<std::string>& lines)> stepOf;
};

// The real file operations, telling the parent process through a pipe where the saving child
// is: once its first save is complete (a timed kill starts from there), or at a chosen file
// operation, where the child then waits to be killed. Operations count from the first save.
class SignallingFileOperations : public FileOperations {
public:
    SignallingFileOperations(int fd, int stopBefore) : fd_(fd), stopBefore_(stopBefore) {}

    void Arm() { armed_ = true; }
    void Tell(char what) {
        if (::write(fd_, &what, 1) != 1) {
            ::_exit(4);
        }
    }

    bool Exists(const std::filesystem::path& path) override {
        Step();
        return real_.Exists(path);
    }
    std::string ReadAllText(const std::filesystem::path& path) override {
        Step();
        return real_.ReadAllText(path);
    }
    std::vector<std::string> ReadAllLines(const std::filesystem::path& path) override {
        Step();
        return real_.ReadAllLines(path);
    }
    void WriteAllText(const std::filesystem::path& path, std::string_view text) override {
        Step();
        real_.WriteAllText(path, text);
    }
    void Delete(const std::filesystem::path& path) override {
        Step();
        real_.Delete(path);
    }
    void Move(const std::filesystem::path& from, const std::filesystem::path& to) override {
        Step();
        real_.Move(from, to);
    }
    void ReplaceWithBackup(const std::filesystem::path& source,
                           const std::filesystem::path& destination,
                           const std::filesystem::path& backup) override {
        Step();
        real_.ReplaceWithBackup(source, destination, backup);
    }

private:
    void Step() {
        if (armed_ && ++count_ == stopBefore_) {
            Tell('S');
            for (;;) {
                ::pause();
            }
        }
    }

    PosixFileOperations real_;
    int fd_;
    int stopBefore_;
    int count_ = 0;
    bool armed_ = false;
};

// Runs the sequence in a child process from where the file on disk stands, kills the child, checks
// the files, and repeats. Two kills in three come at a random moment after the child's first
// complete save, which must then be on the disk; every third comes before one of the first file
// operations of the saving, in turn, so that kills between writing the temporary file and putting
// it in place happen whatever the speed of the machine.
void RunKillLoop(SaveRig& rig, const Scenario& s) {
    constexpr int STOP_POINTS = 12;  // the file operations of two to three saves
    // A few saves first; their duration (mostly the disk's flush) scales the kill delays, so
    // that timed kills land before, during and after writes on a fast or a busy disk alike.
    std::vector<double> saveSeconds;
    {
        auto first = rig.Start();
        for (int k = 0; k < 5; ++k) {
            const auto start = std::chrono::steady_clock::now();
            s.save(*first, k);
            saveSeconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(saveSeconds.begin(), saveSeconds.end());
    const int maxDelayUs = std::clamp(static_cast<int>(saveSeconds[2] * 2.5e6), 2000, 20000);
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, maxDelayUs);
    int lastStep = 4;
    int midWriteKills = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        const bool timed = kill % 3 != 0;
        const int stopBefore = timed ? -1 : 1 + (kill / 3) % STOP_POINTS;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            Log::SetSink([](LogLevel, const std::string&) {});
            try {
                SignallingFileOperations files(pipeFds[1], stopBefore);
                BivoSaveManager m(rig.host, rig.prefs, rig.resources, files, rig.folder.Path());
                m.InitializeReadBoards();
                const int from =
                    s.stepOf(ReadFileText(s.main).empty() ? std::vector<std::string>{}
                                                          : SplitTextLines(ReadFileText(s.main))) +
                    1;
                files.Arm();
                for (int k = from;; ++k) {
                    s.save(m, k);
                    if (k == from && timed) {
                        files.Tell('T');  // the timer starts after a complete save
                    }
                }
            } catch (...) {
                ::_exit(3);
            }
        }
        ::close(pipeFds[1]);
        char said = 0;
        const bool told = ::read(pipeFds[0], &said, 1) == 1;
        ::close(pipeFds[0]);
        if (told && timed) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(told && WIFSIGNALED(status))
            << "the saving child stopped by itself, status " << status;

        ASSERT_TRUE(std::filesystem::exists(s.main)) << "kill " << kill;
        const std::string text = ReadFileText(s.main);
        const std::vector<std::string> lines = SplitTextLines(text);
        const int step = s.stepOf(lines);
        ASSERT_GE(step, lastStep) << "kill " << kill << ": a line does not read, or went back";
        if (timed) {
            ASSERT_GT(step, lastStep) << "kill " << kill << ": a complete save was lost";
        }
        ASSERT_EQ(text, s.expected(step)) << "kill " << kill << " step " << step;
        if (std::filesystem::exists(s.prev)) {
            const std::string prev = ReadFileText(s.prev);
            ASSERT_TRUE(prev == s.expected(step) || (step > 0 && prev == s.expected(step - 1)))
                << "kill " << kill << ": backup is neither this nor the previous save";
        }
        if (std::filesystem::exists(s.main.parent_path() /
                                    (s.main.stem().string() + "_temp.txt"))) {
            ++midWriteKills;
        }
        lastStep = step;
    }
    std::printf("%d kills, %d saves, %d during a write\n", KILLS, lastStep, midWriteKills);
    // Some of the kills at a file operation come between the temporary file and its rename.
    EXPECT_GT(midWriteKills, 0);
}

std::string Squares(int k) {
    std::string s;
    for (int i = 0; i < (k * 7) % 40 + 1; ++i) {
        s += static_cast<char>('0' + (k + i) % 3);
    }
    return s;
}

TEST(SaveCrashSafety, OngoingFileSurvivesKillsAtAnyMoment) {
    SaveRig rig;
    rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    auto record = [](int k) {
        // 23 boards in turn, so the list is always at its bound of 19 once full.
        return BivoDynamicBoardOngoingSaveRaw(D::EASY, k % 23 + 2, k + 5, Squares(k), "");
    };
    Scenario s;
    s.main = rig.Ongoing();
    s.prev = rig.folder / "save_ongoing_prev.txt";
    s.save = [&](BivoSaveManager& m, int k) { m.SaveOngoingMatch(record(k)); };
    s.expected = [&](int k) {
        std::string text;
        for (int j = std::max(0, k - 18); j <= k; ++j) {
            text += record(j).fullSaveString + "\n";
        }
        return text;
    };
    s.stepOf = [](const std::vector<std::string>& lines) {
        int step = -1;
        for (const std::string& line : lines) {
            const auto r = BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine(line);
            if (!r) {
                return -1;
            }
            step = r->currentMatchTime - 5;
        }
        return step;
    };
    RunKillLoop(rig, s);
}

TEST(SaveCrashSafety, FinishedFileSurvivesKillsAtAnyMoment) {
    SaveRig rig;
    rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    for (D d : BivoDifficultyTypeMethods::enumTypesArray) {  // boards 1 ... 9 of each
        const int diffNum = BivoDifficultyTypeMethods::GetDiffNumFromType(d);
        rig.resources.Set(BivoSaveManager::GetStaticBoardsFilename(d),
                          testing::BoardList(diffNum, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
    auto record = [](int k) {
        // 40 boards over all difficulties in turn; the list grows to 40 and then rotates.
        return BivoDynamicBoardFinishedDataRaw(static_cast<D>(k % 5), (k / 5) % 8 + 2, k + 5);
    };
    Scenario s;
    s.main = rig.Finished();
    s.prev = rig.folder / "save_finished_prev.txt";
    s.save = [&](BivoSaveManager& m, int k) { m.SaveFinishedMatch(record(k)); };
    s.expected = [&](int k) {
        std::string text;
        for (int j = std::max(0, k - 39); j <= k; ++j) {
            text += record(j).fullSaveString + "\n";
        }
        return text;
    };
    s.stepOf = [](const std::vector<std::string>& lines) {
        int step = -1;
        for (const std::string& line : lines) {
            const auto r = BivoDynamicBoardFinishedDataRaw::BuildFromTextLine(line);
            if (!r) {
                return -1;
            }
            step = r->bestTimeSecs - 5;
        }
        return step;
    };
    RunKillLoop(rig, s);
}

}  // namespace
}  // namespace bivo
