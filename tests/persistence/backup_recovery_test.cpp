// A damaged save file is read together with its backup, and lost settings never cost a board.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/storage/sqlite_key_value_store.h"
#include "save_test_support.h"

namespace bivo {
namespace {

using testing::Ongoing;
using testing::ReadFileText;
using testing::SaveRig;
using testing::WriteFileText;
using D = BivoDifficultyType;
using Finished = BivoDynamicBoardFinishedDataRaw;

std::vector<std::string> Lines(const std::filesystem::path& path) {
    return SplitTextLines(ReadFileText(path));
}

// A start that finds damage logs one line beginning with "Save file ", so an empty result means
// that the saves were read without any recovery.
std::vector<std::string> RecoveryLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        if (line.rfind("Save file ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// 30 finished boards of every difficulty, as the game writes them.
std::string GoodFinishedText() {
    // The best time encodes the board, a hundred per difficulty plus the number, so a restored
    // record can be recognised: EXTREME 4 must come back with 404. The first line reads
    // "1;2;102;;;".
    std::string text;
    for (int n = 2; n <= 17; ++n) {
        text += Finished(D::EASY, n, 100 + n).fullSaveString + "\n";
    }
    for (int n = 1; n <= 5; ++n) {
        text += Finished(D::MEDIUM, n, 200 + n).fullSaveString + "\n";
    }
    for (int n = 1; n <= 3; ++n) {
        text += Finished(D::HARD, n, 300 + n).fullSaveString + "\n";
    }
    for (int n = 1; n <= 4; ++n) {
        text += Finished(D::EXTREME, n, 400 + n).fullSaveString + "\n";
    }
    for (int n = 1; n <= 2; ++n) {
        text += Finished(D::INSANE, n, 500 + n).fullSaveString + "\n";
    }
    return text;
}

// The literal is split after \x7f because the E would otherwise be read as another hex digit. It
// contains zero bytes, so its length must be taken from sizeof and not from the first zero.
constexpr char JUNK[] =
    "\x7f"
    "ELF\x01\x02\x00\x00garbage;;;\n\xff\xfe\n";

TEST(SaveBackupRecovery, ADamagedFinishedFileIsReadWithItsBackupAndKeptAside) {
    const std::string good = GoodFinishedText();
    const std::size_t cutMidLine = good.find('\n', good.size() / 2) - 3;
    const std::size_t cutAtLineEnd = good.find('\n', good.size() / 3) + 1;
    struct Case {
        const char* name;
        std::optional<std::string> main;  // none: the file is missing
    };
    const Case cases[] = {
        {"empty", std::string()},
        {"missing", std::nullopt},
        {"junk", std::string(JUNK, sizeof(JUNK) - 1)},
        {"cut in a line", good.substr(0, cutMidLine)},
        {"cut at a line end", good.substr(0, cutAtLineEnd)},
        {"a line overwritten", "1;2;102;;;\n###########\n" + good.substr(good.find('\n', 12) + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRig rig;
        rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
        WriteFileText(rig.FinishedPrev(), good);
        if (c.main) {
            WriteFileText(rig.Finished(), *c.main);
        }
        LogCapture log;
        auto m = rig.Start();
        EXPECT_EQ(m->GetSavedFinishedList().size(), 30u);
        ASSERT_NE(m->GetSaveFinishedData(D::EXTREME, 4), nullptr);
        EXPECT_EQ(m->GetSaveFinishedData(D::EXTREME, 4)->bestTimeSecs, 404);
        EXPECT_EQ(RecoveryLines(log).size(), 1u);
        const std::filesystem::path aside = rig.folder / "save_finished.txt.damaged";
        EXPECT_EQ(std::filesystem::exists(aside), c.main.has_value());
        if (c.main) {
            EXPECT_EQ(ReadFileText(aside), *c.main);
        }

        // The merged list is written at once, the good backup untouched; the next win keeps
        // every board, and the start after it reads them without a word.
        EXPECT_EQ(Lines(rig.Finished()).size(), 30u);
        EXPECT_EQ(ReadFileText(rig.FinishedPrev()), good);
        m->SaveFinishedMatch(Finished(D::EASY, 20, 99));
        EXPECT_EQ(Lines(rig.Finished()).size(), 31u);
        EXPECT_EQ(Lines(rig.FinishedPrev()).size(), 30u);
        log.Clear();
        auto again = rig.Start();
        EXPECT_EQ(again->GetSavedFinishedList().size(), 31u);
        EXPECT_TRUE(RecoveryLines(log).empty());
        EXPECT_TRUE(rig.host.reported.empty());
    }
}

TEST(SaveBackupRecovery, TheMainFileWinsForBoardsInBoth) {
    SaveRig rig;
    WriteFileText(rig.FinishedPrev(), "1;3;90;;;\n1;4;80;;;\n1;5;70;;;\n");
    WriteFileText(rig.Finished(), "1;4;40;;;\n1;6;30;;;\n1;3;8");  // cut short
    LogCapture log;
    auto m = rig.Start();
    std::vector<std::string> saved;
    for (const auto& r : m->GetSavedFinishedList()) {
        saved.push_back(r->fullSaveString);
    }
    // Backup-only boards first (they are older), then the main file's; the cut line 1;3;8 did
    // not read (the missing line end alone is no damage).
    EXPECT_EQ(saved,
              (std::vector<std::string>{"1;3;90;;;", "1;5;70;;;", "1;4;40;;;", "1;6;30;;;"}));
    ASSERT_EQ(RecoveryLines(log).size(), 1u);
    EXPECT_EQ(RecoveryLines(log)[0],
              "Save file save_finished.txt is damaged (1 bad lines): 2 boards read from "
              "save_finished_prev.txt; the damaged file is kept as save_finished.txt.damaged");
}

TEST(SaveBackupRecovery, ADamagedOngoingFileIsReadWithItsBackup) {
    std::string good;
    for (int n = 3; n <= 9; ++n) {
        good += Ongoing(D::EASY, n, 60 + n).fullSaveString + "\n";
    }
    // Cut at the first line end, the file keeps only EASY 3 as a whole line; the other six boards
    // come from the backup. The junk case gives its length explicitly, since a string built up to
    // the first zero byte would be empty and repeat the first case.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"empty", std::string()},
        {"missing", std::nullopt},
        {"cut in a line", good.substr(0, good.size() / 2)},
        {"cut at a line end", good.substr(0, good.find('\n') + 1)},
        {"junk", std::string("\0\0\0\0\0\0\0\0", 8)},
    };
    for (const auto& [name, main] : cases) {
        SCOPED_TRACE(name);
        SaveRig rig;
        // With the flag set the one-time migration does not run. It removes EASY boards, as the
        // migration tests below show, and would spoil the count of 7.
        rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
        WriteFileText(rig.OngoingPrev(), good);
        if (main) {
            WriteFileText(rig.Ongoing(), *main);
        }
        LogCapture log;
        auto m = rig.Start();
        EXPECT_EQ(m->GetSavedOngoingList().size(), 7u);
        ASSERT_NE(m->GetSaveOngoingData(D::EASY, 9), nullptr);
        EXPECT_EQ(m->GetSaveOngoingData(D::EASY, 9)->currentMatchTime, 69);
        EXPECT_EQ(RecoveryLines(log).size(), 1u);
        EXPECT_EQ(std::filesystem::exists(rig.folder / "save_ongoing.txt.damaged"),
                  main.has_value());
    }
}

// The main file is sound but its reading fails once. The game then runs with the single board of
// the backup and reports the error to the host, unlike the damaged files above. Copying the unread
// file aside keeps board 4 from being lost.
TEST(SaveBackupRecovery, AnUnreadableMainFileIsReadFromItsBackup) {
    SaveRig rig;
    WriteFileText(rig.Finished(), "1;3;90;;;\n1;4;80;;;\n");
    WriteFileText(rig.FinishedPrev(), "1;3;90;;;\n");
    // Must be armed before the start, because the files are read during it.
    rig.files.FailOnce("ReadAllText");  // the finished main file, the first file read
    LogCapture log;
    auto m = rig.Start();
    EXPECT_EQ(m->GetSavedFinishedList().size(), 1u);
    ASSERT_EQ(rig.host.reported.size(), 1u);
    EXPECT_EQ(rig.host.reported[0].first, "ERROR_READ_FINISHED_MATCHES");
    ASSERT_EQ(RecoveryLines(log).size(), 1u);
    EXPECT_NE(RecoveryLines(log)[0].find("could not be read: 1 boards read from"),
              std::string::npos);
    EXPECT_EQ(ReadFileText(rig.folder / "save_finished.txt.damaged"), "1;3;90;;;\n1;4;80;;;\n");
}

// What saves themselves do to the ongoing file is never taken for damage.
TEST(SaveBackupRecovery, OngoingLinesRemovedBySavesStayRemoved) {
    // The lambda plays the first session; the number is what the second start must find in
    // progress.
    struct Case {
        const char* name;
        std::function<void(BivoSaveManager&)> play;
        std::size_t ongoingAfter;
    };
    // After such saves the main file may lack boards that its backup has, much like a file cut at
    // a line end, yet these boards must not come back. In the last case 20 boards, 2 to 21, are
    // saved against a bound of 19, so one falls out.
    const Case cases[] = {
        {"the last board in progress is won",
         [](BivoSaveManager& m) {
             m.SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
             m.SaveFinishedMatch(Finished(D::EASY, 3, 70));
         },
         0},
        {"one board of several is won",
         [](BivoSaveManager& m) {
             m.SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
             m.SaveOngoingMatch(Ongoing(D::MEDIUM, 2, 60));
             m.SaveOngoingMatch(Ongoing(D::HARD, 1, 60));
             m.SaveFinishedMatch(Finished(D::MEDIUM, 2, 70));
         },
         2},
        {"the bound of 19 drops the oldest board",
         [](BivoSaveManager& m) {
             for (int n = 2; n <= 21; ++n) {
                 m.SaveOngoingMatch(Ongoing(D::EASY, n, 60 + n));
             }
         },
         19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRig rig;
        // The first session runs before the log capture exists, so only messages of the second
        // start are examined.
        c.play(*rig.Start());
        LogCapture log;
        auto m = rig.Start();
        EXPECT_EQ(m->GetSavedOngoingList().size(), c.ongoingAfter);
        EXPECT_TRUE(RecoveryLines(log).empty());
        EXPECT_FALSE(std::filesystem::exists(rig.folder / "save_ongoing.txt.damaged"));
    }
}

// --- Lost settings and the one-time migration ------------------------------------------------

// A played data folder with a real settings database: boards in progress of every difficulty the
// migration looks at, started and left by the current game.
struct PlayedFolder {
    // The store is declared first and so destroyed last, after the preferences and the manager
    // built on it. Once the constructor ends the session is over, and the tests may alter the
    // files.
    PlayedFolder() {
        auto store = Store();
        BivoPrefsManager prefs(*store, rig.wallClock);
        BivoSaveManager m(rig.host, prefs, rig.resources, rig.files, rig.folder.Path());
        m.InitializeReadBoards();  // the first start: nothing to migrate, the flag is set
        for (const auto& r :
             {Ongoing(D::EASY, 3, 60), Ongoing(D::EASY, 7, 61), Ongoing(D::MEDIUM, 2, 62),
              Ongoing(D::HARD, 1, 63), Ongoing(D::EXTREME, 4, 64)}) {
            m.SaveOngoingMatch(r);
        }
        // Puts a setting besides the migration flag into the database. With the flag deleted, it
        // still holds settings and so differs from a lost one.
        prefs.IncrementNumberOfCoins(5);
    }
    std::filesystem::path Prefs() const { return rig.folder / "prefs.sqlite"; }
    std::unique_ptr<SqliteKeyValueStore> Store() {
        return std::make_unique<SqliteKeyValueStore>(Prefs(), [](auto&, auto&) {});
    }
    // Starts the game again and returns how many boards in progress it has.
    std::size_t StartAgain() {
        // Store, preferences and manager are built anew from the folder, so the count shows what
        // was kept on disk and not what an earlier session had in memory.
        auto store = Store();
        BivoPrefsManager prefs(*store, rig.wallClock);
        BivoSaveManager m(rig.host, prefs, rig.resources, rig.files, rig.folder.Path());
        m.InitializeReadBoards();
        return m.GetSavedOngoingList().size();
    }
    SaveRig rig;
};

// A missing flag alone must not start the migration, since it is also missing when the settings
// are lost. Each block has its own folder: intact settings, a deleted database and one overwritten
// with 4096 bytes that are no database, which is put aside.
TEST(SaveMigration, LosingTheSettingsNeverCostsABoard) {
    {
        PlayedFolder played;
        EXPECT_EQ(played.StartAgain(), 5u);  // the settings as they were
    }
    {
        PlayedFolder played;
        std::filesystem::remove(played.Prefs());
        EXPECT_EQ(played.StartAgain(), 5u);
        EXPECT_EQ(played.StartAgain(), 5u);  // and the new settings keep the flag
    }
    {
        PlayedFolder played;
        WriteFileText(played.Prefs(), std::string(4096, 'j'));
        EXPECT_EQ(played.StartAgain(), 5u);
        EXPECT_TRUE(std::filesystem::exists(played.rig.folder / "prefs.sqlite.damaged"));
    }
}

TEST(SaveMigration, SettingsLockedByAnotherProcessNeverCostABoard) {
    PlayedFolder played;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(played.Prefs().c_str(), &other), SQLITE_OK);
    // A second connection conflicts with the game's own just as another process would. The
    // exclusive transaction holds its lock until the COMMIT below, so the whole first restart runs
    // against it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(played.StartAgain(), 5u);  // the settings live in memory for that run
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone the original database and its flag are within reach again, and the run
    // without them must have left no trace in the boards.
    EXPECT_EQ(played.StartAgain(), 5u);
}

// Boards in progress in the ongoing file itself (what a start left on the disk).
std::size_t OngoingOnDisk(const SaveRig& rig) {
    return SplitTextLines(ReadFileText(rig.Ongoing())).size();
}

// Runs one start of the game in a child process; `prepare` runs in the child first.
pid_t StartInChild(PlayedFolder& played, const std::function<void()>& prepare = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        Log::SetSink([](LogLevel, const std::string&) {});
        if (prepare) {
            prepare();
        }
        played.StartAgain();
        ::_exit(0);
    }
    return pid;
}

// The first start after the settings were reset, killed at any moment (before, while and after
// it creates the new database and sets the migration flag): the start after it keeps every board.
TEST(SaveMigration, AKilledFirstStartAfterASettingsResetNeverCostsABoard) {
    PlayedFolder played;
    std::vector<double> startSeconds;
    for (int i = 0; i < 3; ++i) {
        std::filesystem::remove(played.Prefs());
        const auto begin = std::chrono::steady_clock::now();
        played.StartAgain();
        startSeconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(startSeconds.begin(), startSeconds.end());
    const int maxDelayUs = std::clamp(static_cast<int>(startSeconds[1] * 1.5e6), 1000, 50000);
    std::mt19937 rng(20270104);
    std::uniform_int_distribution<int> delayUs(0, maxDelayUs);
    for (int kill = 0; kill < 40; ++kill) {
        std::filesystem::remove(played.Prefs());
        std::filesystem::remove(played.rig.folder / "prefs.sqlite-journal");
        const pid_t pid = StartInChild(played);
        ASSERT_GE(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_EQ(OngoingOnDisk(played.rig), 5u) << "kill " << kill;
        ASSERT_EQ(played.StartAgain(), 5u) << "kill " << kill;
        ASSERT_EQ(OngoingOnDisk(played.rig), 5u) << "kill " << kill;
    }
}

// A nearly full disk at the first start after a settings reset (the process may grow no file
// beyond a few kilobytes, as when that is all the disk has left): no board is deleted, then or
// at the start after it.
TEST(SaveMigration, ANearlyFullDiskAtTheFirstStartAfterAResetNeverCostsABoard) {
    for (const rlim_t bytesLeft : {rlim_t{0}, rlim_t{1024}, rlim_t{4096}, rlim_t{8192},
                                   rlim_t{12288}, rlim_t{16384}, rlim_t{24576}}) {
        SCOPED_TRACE(bytesLeft);
        PlayedFolder played;
        std::filesystem::remove(played.Prefs());
        const pid_t pid = StartInChild(played, [bytesLeft] {
            ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails with EFBIG instead
            const rlimit limit{bytesLeft, bytesLeft};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        ASSERT_GE(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(OngoingOnDisk(played.rig), 5u);
        EXPECT_EQ(played.StartAgain(), 5u);
        EXPECT_EQ(played.StartAgain(), 5u);
    }
}

TEST(SaveMigration, SettingsOfAnOldVersionStillMigrate) {
    PlayedFolder played;
    {
        // What an old version left: settings without the flag, and without the mark this game
        // gives every database it creates.
        auto store = played.Store();
        store->DeleteKey(BivoPrefsManager::PREF_EXECUTED_MIGRATION_V1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(played.Prefs().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE store_created_new", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(played.StartAgain(), 1u);  // only EXTREME 4 stays
    EXPECT_EQ(played.StartAgain(), 1u);
}

}  // namespace
}  // namespace bivo
