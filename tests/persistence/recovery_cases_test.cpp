// Every way a save file can be found at start-up, read twice with no save between: nothing lost,
// nothing resurrected, nothing renamed by a copy that must not write.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "save_test_support.h"

namespace bivo {
namespace {

using testing::Ongoing;
using testing::ReadFileText;
using testing::SaveRig;
using testing::WriteFileText;
using D = BivoDifficultyType;
using Finished = BivoDynamicBoardFinishedDataRaw;

std::string OngoingLine(int boardNum) {
    return Ongoing(D::EASY, boardNum, 60 + boardNum).fullSaveString + "\n";
}
std::string FinishedLine(int boardNum) {
    return Finished(D::EASY, boardNum, 100 + boardNum).fullSaveString + "\n";
}

// Lines of the EASY boards from..to, leaving out `without` and writing junk in place of `junk`.
std::string Lines(bool finished, int from, int to, int without = 0, int junk = 0) {
    std::string text;
    for (int n = from; n <= to; ++n) {
        if (n == junk) {
            text += "\x01\x02junk;;\n";
        } else if (n != without) {
            text += finished ? FinishedLine(n) : OngoingLine(n);
        }
    }
    return text;
}

std::set<int> Boards(const BivoSaveManager& m, bool finished) {
    std::set<int> boards;
    if (finished) {
        for (const auto& r : m.GetSavedFinishedList()) {
            boards.insert(r->boardNum);
        }
    } else {
        for (const auto& r : m.GetSavedOngoingList()) {
            boards.insert(r->boardNum);
        }
    }
    return boards;
}

std::set<int> Range(int from, int to, int without = 0) {
    std::set<int> boards;
    for (int n = from; n <= to; ++n) {
        if (n != without) {
            boards.insert(n);
        }
    }
    return boards;
}

TEST(SaveRecoveryCases, NothingLostNothingResurrectedNothingRenamedByAReadOnlyCopy) {
    const std::string cutEnd = Lines(false, 2, 8, 5);
    struct Case {
        const char* name;
        bool finishedFile;                // the case is about save_finished.txt, else ongoing
        std::string backup;               // the file's _prev
        std::optional<std::string> main;  // none: removed
        std::string won;                  // save_finished.txt of an ongoing case
        bool readOnlyCopy;
        std::set<int> expected;  // EASY boards of that file after each start
        bool keptAside;          // the main file is renamed .damaged
    };
    const Case cases[] = {
        // The newest win, EASY 9, is only in the damaged main file.
        {"finished: a line that does not read", true, Lines(true, 2, 8), Lines(true, 2, 9, 0, 4),
         "", false, Range(2, 9), true},
        {"ongoing: a line that does not read", false, Lines(false, 2, 8), Lines(false, 2, 9, 0, 4),
         "", false, Range(2, 9), true},
        // EASY 5 was won since the backup: its ongoing line went with the win.
        {"a blank line", false, Lines(false, 2, 8), Lines(false, 2, 4) + "\n" + Lines(false, 6, 8),
         FinishedLine(5), false, Range(2, 8, 5), false},
        {"no line end after the last line", false, Lines(false, 2, 8),
         cutEnd.substr(0, cutEnd.size() - 1), FinishedLine(5), false, Range(2, 8, 5), false},
        {"the main file removed", false, Lines(false, 2, 8), std::nullopt, "", false, Range(2, 8),
         false},
        {"finished: the main file removed", true, Lines(true, 2, 8), std::nullopt, "", false,
         Range(2, 8), false},
        {"a won board in the backup of a damaged file", false, Lines(false, 2, 8),
         Lines(false, 2, 8, 5, 3), FinishedLine(5), false, Range(2, 8, 5), true},
        {"a read-only copy", false, Lines(false, 2, 8), Lines(false, 2, 9, 0, 4), "", true,
         Range(2, 9), false},
        {"finished: a read-only copy", true, Lines(true, 2, 8), Lines(true, 2, 9, 0, 4), "", true,
         Range(2, 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRig rig;
        rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
        const auto main = c.finishedFile ? rig.Finished() : rig.Ongoing();
        WriteFileText(c.finishedFile ? rig.FinishedPrev() : rig.OngoingPrev(), c.backup);
        if (c.main) {
            WriteFileText(main, *c.main);
        }
        if (!c.won.empty()) {
            WriteFileText(rig.Finished(), c.won);
        }
        const auto start = [&] {
            auto m = rig.Start(false);
            if (c.readOnlyCopy) {
                m->DisableWritesForThisRun();
            }
            m->InitializeReadBoards();
            return m;
        };
        // Started twice, nothing saved in between: the second start reads what the first left.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            auto m = start();
            EXPECT_EQ(Boards(*m, c.finishedFile), c.expected);
            if (!c.finishedFile && !c.won.empty()) {
                EXPECT_EQ(Boards(*m, true), std::set<int>{5});
            }
        }
        EXPECT_EQ(std::filesystem::exists(rig.folder / (main.filename().string() + ".damaged")),
                  c.keptAside);
        if (c.readOnlyCopy) {
            EXPECT_EQ(ReadFileText(main), *c.main);
        }
        EXPECT_TRUE(rig.TempFiles().empty());
    }
}

// A board won while only the finished file cannot be written stays in progress on the disk
// until its win is there.
TEST(SaveRecoveryCases, AWinWhoseFinishedLineFailsKeepsItsOngoingLine) {
    SaveRig rig;
    rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    auto m = rig.Start();
    m->SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
    m->SaveOngoingMatch(Ongoing(D::EASY, 4, 61));
    rig.files.OnlyFilesStartingWith("save_finished");
    rig.files.FailFrom("WriteAllText");
    m->SaveFinishedMatch(Finished(D::EASY, 3, 70));
    EXPECT_EQ(m->GetSaveOngoingData(D::EASY, 3), nullptr);  // the player sees the win at once
    {
        auto killedNow = rig.Start();
        EXPECT_NE(killedNow->GetSaveOngoingData(D::EASY, 3), nullptr);
        EXPECT_EQ(killedNow->GetSaveFinishedData(D::EASY, 3), nullptr);
    }
    rig.files.Heal();
    m->RetryUnwrittenSaves();
    auto after = rig.Start();
    EXPECT_EQ(after->GetSaveOngoingData(D::EASY, 3), nullptr);
    ASSERT_NE(after->GetSaveFinishedData(D::EASY, 3), nullptr);
    EXPECT_NE(after->GetSaveOngoingData(D::EASY, 4), nullptr);
}

}  // namespace
}  // namespace bivo
