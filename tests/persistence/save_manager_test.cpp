/*
 * Drives BivoSaveManager through SaveRig, which supplies the settings, board lists, file
 * operations, data folder and a host that records what it is told. Tests write raw save lines to
 * disk or call the save methods, then compare the manager's lists in memory with the text on disk,
 * often through a second manager started on the same folder. Failures come from switching file
 * operations to fail and healing them again. Both views matter because the manager keeps records
 * in memory while the disk refuses them. Start(false) leaves out InitializeReadBoards, for tests
 * that must act before it or expect it to throw.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log_capture.h"
#include "save_test_support.h"

namespace bivo {
namespace {

using testing::BoardLine;
using testing::BoardList;
using testing::Ongoing;
using testing::ReadFileText;
using testing::SaveRig;
using testing::WriteFileText;
using D = BivoDifficultyType;

// Reads the disk at the moment of the call, so a result taken before a save is stale afterwards
// and has to be fetched again, as the bounded list test does with its `lines`.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    return SplitTextLines(ReadFileText(path));
}

// Keeps the order of the manager's list, which runs from the least to the most recently saved
// record, so comparing the result checks order as well as content.
std::vector<std::string> SavedKeys(const BivoSaveManager& m) {
    std::vector<std::string> keys;
    for (const auto& r : m.GetSavedOngoingList()) {
        keys.push_back(BivoDifficultyTypeMethods::GetStringOfType(r->diffType) + " " +
                       std::to_string(r->boardNum));
    }
    return keys;
}

// The lists come back sorted by difficulty, then by board number, whatever the order of the text:
// MEDIUM is given as 3, 1, 2 and expected as 1, 2, 3. Blank lines and the piece "abc" take no
// place in the count.
TEST(SaveManagerBoards, ListsAreReadLazilyInDifficultyAndNumberOrder) {
    SaveRig rig;
    // Out of order, CR LF, a blank line and a short piece in the middle, no final line feed.
    rig.resources.Set("boards_medium", BoardLine(2, 3) + "\r\n" + BoardLine(2, 1) + "\r\n\r\n" +
                                           "abc\n" + BoardLine(2, 2));
    // An empty list is valid and gives 0 boards. A list that is not there stops the start-up
    // instead, as AMissingListStopsStartUpNamingWhereItWasLookedFor checks.
    rig.resources.Set("boards_insane", "");
    auto m = rig.Start();

    const auto& boards = m->GetStaticBoardsList();
    // EASY 25, MEDIUM 3, HARD 3, EXTREME 4 and INSANE 0 make 35, so index 25 is the first MEDIUM
    // board.
    ASSERT_EQ(boards.size(), 25u + 3 + 3 + 4);
    EXPECT_EQ(boards.front()->diffType, D::EASY);
    EXPECT_EQ(boards[25]->diffType, D::MEDIUM);
    EXPECT_EQ(boards[25]->boardNum, 1);
    EXPECT_EQ(boards[26]->boardNum, 2);
    EXPECT_EQ(boards[27]->boardNum, 3);
    EXPECT_EQ(boards.back()->diffType, D::EXTREME);
    for (const auto& b : boards) {
        EXPECT_FALSE(b->HasArrays());  // parsed only when opened
    }

    EXPECT_EQ(m->GetCountOfBoardsByDiff(D::EASY), 25);
    EXPECT_EQ(m->GetCountOfBoardsByDiff(D::MEDIUM), 3);
    EXPECT_EQ(m->GetCountOfBoardsByDiff(D::INSANE), 0);
    EXPECT_EQ(m->GetCountOfBoardsByDiff(D::INSANE), 0);
    ASSERT_TRUE(m->GetStaticBoardData(D::HARD, 2));
    // The key is (difficulty - 1) * 100000 + board number. HARD is 3 in the files, so HARD 2 gives
    // 200002, and an EASY key is just its number.
    EXPECT_EQ(m->GetStaticBoardData(D::HARD, 2)->keyInt, 200002);
    // A number past the end of a list, or a board of an empty list, gives an empty result and does
    // not throw.
    EXPECT_FALSE(m->GetStaticBoardData(D::HARD, 4));
    EXPECT_FALSE(m->GetStaticBoardData(D::INSANE, 1));

    m->InitializeReadBoards();  // a second call reads nothing again
    EXPECT_EQ(m->GetStaticBoardsList().size(), boards.size());
}

// One unreadable line must cost only its own board. Each case replaces a single list, starts a new
// rig on it and sorts the board numbers into playable, unavailable and unknown.
TEST(SaveManagerBoards, BrokenBoardLinesAreLeftOutAndTheRestOfTheListPlays) {
    struct Case {
        const char* resource;
        BivoDifficultyType diff;
        std::string text;
        // Numbers that GetStaticBoardData returns, in rising order because the loop below asks for
        // 1 to 5.
        std::vector<int> playable;
        // Boards whose number could still be read although the rest of the line could not. They
        // count as boards of the list, but opening one throws.
        std::vector<int> unavailable;
        // The complete log line, compared for equality, so the list name, the line number and the
        // reason all have to match.
        std::string logged;
    };
    // The seventh field has two counts, "2,1", while the board has 5 lines. The other fields are
    // well formed, so only the check of the lengths can reject it.
    const std::string shortCounts = "3;2;5;5;5;3,2,5,10,16;2,1;2,0,2,0,1;4,7,0,15,17;;;\n";
    // Two cases leave nothing unavailable. The HARD line in the MEDIUM list is dropped without
    // reserving number 3, because it is no MEDIUM board. The second EASY 2 is only logged, since
    // the first one stays playable. The lengths in the messages can be checked by hand:
    // "4;1;5;5;5;3,2" has 13 characters, and the line reported with Len[8] splits into 8 fields.
    const Case cases[] = {
        // A count list shorter than the board used to stop the game when the board was opened.
        {"boards_hard",
         D::HARD,
         BoardList(3, {1}) + shortCounts + BoardList(3, {3}),
         {1, 3},
         {2},
         "ERROR reading boards - board skipped: boards_hard line 2: Board has 2 line counts for "
         "5 lines"},
        {"boards_medium",
         D::MEDIUM,
         BoardList(2, {1, 2}) + BoardLine(3, 3) + "\n",
         {1, 2},
         {},
         "ERROR reading boards - board skipped: boards_medium line 3: ERROR reading boards - "
         "Diff not expected: MEDIUM"},
        {"boards_easy",
         D::EASY,
         BoardList(1, {1, 2, 3, 2}),
         {1, 2, 3},
         {},
         "ERROR reading boards - Board number repeated: EASY 2"},
        {"boards_hard",
         D::HARD,
         BoardList(3, {1}) + "3;2;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1\n",
         {1},
         {2},
         "ERROR reading boards - board skipped: boards_hard line 2: Static Board string - not "
         "enough fields!! Len[8]"},
        {"boards_extreme",
         D::EXTREME,
         "4;1;5;5;5;3,2\n" + BoardList(4, {2}),
         {2},
         {1},
         "ERROR reading boards - board skipped: boards_extreme line 1: Static Board string - "
         "string too small! Len[13]"},
        {"boards_insane",
         D::INSANE,
         "5;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,x;;;\n",
         {},
         {1},
         "ERROR reading boards - board skipped: boards_insane line 1: Invalid integer: [x]"},
    };
    for (const Case& c : cases) {
        SaveRig rig;
        rig.resources.Set(c.resource, c.text);
        // Has to exist before Start, because the lines are reported while the lists are being
        // read.
        LogCapture log;
        auto m = rig.Start();
        // Exactly one match: a line logged twice fails just as a missing one does.
        EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), c.logged), 1) << c.logged;
        std::vector<int> playable;
        std::vector<int> unavailable;
        // No case uses a number above 5, so this range covers them and also shows that no extra
        // board turns up.
        for (int n = 1; n <= 5; ++n) {
            if (m->GetStaticBoardData(c.diff, n)) {
                playable.push_back(n);
            }
            if (m->IsStaticBoardUnavailable(c.diff, n)) {
                unavailable.push_back(n);
            }
        }
        EXPECT_EQ(playable, c.playable) << c.logged;
        EXPECT_EQ(unavailable, c.unavailable) << c.logged;
        // The unavailable boards keep their place on the pages.
        EXPECT_EQ(m->GetCountOfBoardsByDiff(c.diff),
                  static_cast<int>(c.playable.size() + c.unavailable.size()));
        for (const int n : c.unavailable) {
            rig.host.selectedDiff = c.diff;
            rig.host.selectedBoardNum = n;
            // The host may still select such a board, so the manager itself has to refuse to start
            // a match on it.
            EXPECT_THROW(m->StartOrContinueSelectedMatch(), GameError);
        }
    }
}

// Catches the error by hand rather than with EXPECT_THROW because the text is checked too.
// ADD_FAILURE is reached only if nothing was thrown.
TEST(SaveManagerBoards, AMissingListStopsStartUpNamingWhereItWasLookedFor) {
    SaveRig rig;
    rig.resources.Remove("boards_insane");
    auto m = rig.Start(false);
    try {
        m->InitializeReadBoards();
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "ERROR reading boards - resource not found: boards_insane");
    }
    // The rig's resources describe a list by its bare name. The real locator adds the full path it
    // tried, .txt included, which is what a reader of the error needs.
    testing::TempFolder folder;
    const ResourceLocator locator(folder.Path());
    EXPECT_EQ(locator.DescribeResource("boards_easy"),
              "boards_easy (looked for " + (folder.Path() / "boards_easy.txt").string() + ")");
}

// Board list names carry no extension, the locator adds it, while the save paths are complete.
// Main, temporary and previous file sit in the same folder and differ only in the suffix of the
// name.
TEST(SaveManagerBoards, FileNames) {
    EXPECT_EQ(BivoSaveManager::GetStaticBoardsFilename(D::EASY), "boards_easy");
    EXPECT_EQ(BivoSaveManager::GetStaticBoardsFilename(D::EXTREME), "boards_extreme");
    EXPECT_EQ(BivoSaveManager::GetStaticBoardsFilename(D::INSANE), "boards_insane");
    SaveRig rig;
    auto m = rig.Start(false);
    EXPECT_EQ(m->GetOngoingMatchesFullPath(SaveFileType::MAIN_FILE),
              rig.folder / "save_ongoing.txt");
    EXPECT_EQ(m->GetOngoingMatchesFullPath(SaveFileType::TEMP_WRITE),
              rig.folder / "save_ongoing_temp.txt");
    EXPECT_EQ(m->GetFinishedMatchesFullPath(SaveFileType::PREV_FILE),
              rig.folder / "save_finished_prev.txt");
}

// Reading must not create files, so the folder is still empty after a complete start-up, and save
// files that do not exist yet are no error to report.
TEST(SaveManagerFiles, StartWithoutSaveFilesCreatesNothing) {
    SaveRig rig;
    auto m = rig.Start();
    EXPECT_TRUE(m->GetSavedOngoingList().empty());
    EXPECT_TRUE(m->GetSavedFinishedList().empty());
    EXPECT_TRUE(std::filesystem::is_empty(rig.folder.Path()));
    EXPECT_TRUE(rig.host.reported.empty());
}

// Of the eight ongoing lines only the EXTREME 2 line and the two EASY 4 lines are usable. The
// others are blank, have too few fields, a difficulty that is no number, or a difficulty of 7,
// which does not exist.
TEST(SaveManagerFiles, DamagedLinesAreSkippedAndTheRestIsRead) {
    SaveRig rig;
    // Marks the migration as already done, so that the records missing after the start are missing
    // because of their text and not because the migration deleted them.
    rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    WriteFileText(rig.Ongoing(),
                  "1;4;100;1200000000000000000000000;00000;;;\r\n"
                  "\r\n"
                  "12345\r\n"
                  "1;2;300\r\n"
                  "x;5;100;0;0;;;\r\n"
                  "7;5;100;0;0;;;\r\n"
                  "4;2;50;0;0;;;\r\n"
                  "1;4;200;2100000000000000000000000;00000;;;\r\n");  // later line wins
    // MEDIUM 3 stands on the first and the last line. The later one wins and also takes the later
    // place, so the list is INSANE 1, MEDIUM 3, with 66 seconds for the latter.
    WriteFileText(rig.Finished(), "2;3;77;;;\n;;;;;;;;\n5;1;900;;;\n2;3;66;;;\n");
    LogCapture log;
    auto m = rig.Start();

    // EASY 4 stood first in the file but follows EXTREME 2 here, because its later line replaced
    // the earlier record and moved it to the end.
    EXPECT_EQ(SavedKeys(*m), (std::vector<std::string>{"EXTREME 2", "EASY 4"}));
    const auto* easy4 = m->GetSaveOngoingData(D::EASY, 4);
    ASSERT_NE(easy4, nullptr);
    EXPECT_EQ(easy4->currentMatchTime, 200);
    EXPECT_EQ(easy4->squaresStateString, "2100000000000000000000000");
    EXPECT_TRUE(log.Contains("Num fields wrong?! 3"));

    ASSERT_EQ(m->GetSavedFinishedList().size(), 2u);
    // 100003 is MEDIUM 3: (2 - 1) * 100000 + 3.
    EXPECT_EQ(m->GetSavedFinishedList().back()->keyInt, 100003);
    EXPECT_EQ(m->GetSaveFinishedData(D::MEDIUM, 3)->bestTimeSecs, 66);
    EXPECT_EQ(m->GetSaveFinishedData(D::INSANE, 1)->bestTimeSecs, 900);
    EXPECT_TRUE(rig.host.reported.empty());
}

// EASY 1 is the tutorial. Lines for it that are already in the files are ignored when looked up,
// and saves for it are dropped without rewriting the files.
TEST(SaveManagerFiles, TheTutorialBoardIsNeverSavedNorLookedUp) {
    SaveRig rig;
    WriteFileText(rig.Ongoing(), "1;1;100;1200000000000000000000000;00000;;;\n");
    WriteFileText(rig.Finished(), "1;1;100;;;\n");
    auto m = rig.Start();
    EXPECT_EQ(m->GetSaveOngoingData(D::EASY, 1), nullptr);
    EXPECT_EQ(m->GetSaveFinishedData(D::EASY, 1), nullptr);

    auto other = rig.Start();  // nothing written by the start-up above
    other->SaveOngoingMatch(Ongoing(D::EASY, 1, 50));
    other->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 1, 30));
    // An empty optional means there is no state to save, and it has to leave the file alone just
    // like the tutorial saves above.
    other->SaveOngoingMatch(std::optional<BivoDynamicBoardOngoingSaveRaw>());
    EXPECT_EQ(ReadFileText(rig.Ongoing()), "1;1;100;1200000000000000000000000;00000;;;\n");
    EXPECT_EQ(ReadFileText(rig.Finished()), "1;1;100;;;\n");
}

// The file holds at most 19 ongoing boards in order of their last save, so the front line is the
// next one to be dropped. Board n is saved with time 100 + n, which makes each line easy to
// recognise.
TEST(SaveManagerFiles, OngoingListIsBoundedAndOrderedByLastSave) {
    SaveRig rig;
    auto m = rig.Start();
    for (int n = 2; n <= 20; ++n) {  // 19 boards
        m->SaveOngoingMatch(Ongoing(D::EASY, n, 100 + n));
    }
    ASSERT_EQ(Lines(rig.Ongoing()).size(), 19u);

    // Saving a stored board moves its line to the end.
    m->SaveOngoingMatch(Ongoing(D::EASY, 5, 500));
    auto lines = Lines(rig.Ongoing());
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines.back(), "1;5;500;1200000000000000000000000;00000;;;");
    EXPECT_EQ(lines.front(), "1;2;102;1200000000000000000000000;00000;;;");

    // The 20th board drops the least recently saved one (EASY 2).
    LogCapture log;
    m->SaveOngoingMatch(Ongoing(D::EASY, 21, 121));
    lines = Lines(rig.Ongoing());
    ASSERT_EQ(lines.size(), 19u);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix. The
    // closing semicolon keeps "1;3;" from matching board 30 or 31.
    EXPECT_EQ(lines.front().rfind("1;3;", 0), 0u);
    EXPECT_EQ(lines.back().rfind("1;21;", 0), 0u);
    EXPECT_EQ(m->GetSaveOngoingData(D::EASY, 2), nullptr);
    // Dropping a single record is the normal case. The message is for a list so far over the bound
    // that one write cannot bring it back.
    EXPECT_FALSE(log.Contains("ERROR deleting old ongoing matches?"));

    // The previous file is the backup of the write before.
    EXPECT_EQ(Lines(rig.folder / "save_ongoing_prev.txt").back().rfind("1;5;500;", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "save_ongoing_temp.txt"));
}

// A write removes the oldest records down to 19, but no more than 10 at once, which limits what a
// wrong count could cost. The file starts with 24 EASY and 5 MEDIUM lines, 29 in all.
TEST(SaveManagerFiles, AnOverfullFileShrinksByAtMostTenPerWrite) {
    SaveRig rig;
    rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    std::string text;
    for (int n = 2; n <= 25; ++n) {
        text += "1;" + std::to_string(n) + ";60;0;0;;;\n";
    }
    for (int n = 1; n <= 5; ++n) {
        text += "2;" + std::to_string(n) + ";60;0;0;;;\n";
    }
    WriteFileText(rig.Ongoing(), text);
    auto m = rig.Start();
    ASSERT_EQ(m->GetSavedOngoingList().size(), 29u);  // reading does not bound

    LogCapture log;
    m->SaveOngoingMatch(Ongoing(D::HARD, 1, 70));  // 30 records: 10 go, 20 stay
    EXPECT_EQ(Lines(rig.Ongoing()).size(), 20u);
    EXPECT_TRUE(log.Contains("ERROR deleting old ongoing matches?"));
    // The ten oldest, EASY 2 to 11, are gone, so EASY 12 is now at the front. Removing 11 would
    // have been needed to reach the bound, hence the logged message.
    EXPECT_EQ(m->GetSavedOngoingList().front()->boardNum, 12);

    log.Clear();
    m->SaveOngoingMatch(Ongoing(D::HARD, 2, 70));  // 21 records: 2 go
    // 20 records and the new one make 21, two over the bound and within the limit of ten, so
    // nothing is logged this time.
    EXPECT_EQ(Lines(rig.Ongoing()).size(), 19u);
    EXPECT_FALSE(log.Contains("ERROR deleting old ongoing matches?"));
}

// A won board must not stay in progress: saving the win writes the finished file and also rewrites
// the ongoing file without that board, with no further call by the game.
TEST(SaveManagerFiles, AFinishedSaveRemovesTheOngoingLineInTheSameCall) {
    SaveRig rig;
    Log::SetDevelopmentBuild(true);
    auto m = rig.Start();
    m->SaveOngoingMatch(Ongoing(D::HARD, 2, 80));
    m->SaveOngoingMatch(Ongoing(D::HARD, 3, 90));
    LogCapture log;
    m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::HARD, 2, 85));
    EXPECT_EQ(Lines(rig.Ongoing()),
              std::vector<std::string>{"3;3;90;1200000000000000000000000;00000;;;"});
    EXPECT_EQ(Lines(rig.Finished()), std::vector<std::string>{"3;2;85;;;"});
    EXPECT_EQ(m->GetSaveOngoingData(D::HARD, 2), nullptr);
    EXPECT_TRUE(log.Contains("WriteFinishedMatchesFileNow - saved matches: 1"));

    // A better time replaces the record and moves it to the end.
    m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::HARD, 3, 200));
    m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::HARD, 2, 40));
    EXPECT_EQ(Lines(rig.Finished()), (std::vector<std::string>{"3;3;200;;;", "3;2;40;;;"}));
    // HARD 3 has been won too, so no board is in progress. The ongoing file is written empty and
    // not removed.
    EXPECT_TRUE(Lines(rig.Ongoing()).empty());
    EXPECT_TRUE(std::filesystem::exists(rig.Ongoing()));

    // What was written reads back the same.
    auto again = rig.Start();
    EXPECT_EQ(again->GetSaveFinishedData(D::HARD, 2)->bestTimeSecs, 40);
    // 200003 is HARD 3, which comes first because the better time moved HARD 2 to the end. The
    // order survives being written and read back.
    EXPECT_EQ(again->GetSavedFinishedList().front()->keyInt, 200003);
}

// Settings from an earlier version without the flag start the migration. Four of the seven records
// go, EASY 3, MEDIUM 5, HARD 1 and EASY 25, and the other three keep their order.
TEST(SaveManagerFiles, MigrationRunsOnceOnOldSettingsAndKeepsNewBoards) {
    SaveRig rig;
    rig.store.SetHoldsSettingsOfAnEarlierVersion(
        true);  // settings of an old version, without the flag
    WriteFileText(rig.Ongoing(),
                  "1;2;60;0;0;;;\n1;3;60;0;0;;;\n2;5;60;0;0;;;\n3;1;60;0;0;;;\n4;4;60;0;0;;;\n"
                  "5;2;60;0;0;;;\n1;25;60;0;0;;;\n");
    LogCapture log;
    auto m = rig.Start();
    EXPECT_EQ(SavedKeys(*m), (std::vector<std::string>{"EASY 2", "EXTREME 4", "INSANE 2"}));
    EXPECT_EQ(Lines(rig.Ongoing()).size(), 3u);
    EXPECT_TRUE(log.Contains("Executing Migration v1"));
    EXPECT_TRUE(log.Contains("Migration - Deleting 4 ongoing matches"));
    // The flag is what makes the migration run only once. Without it the next start would treat
    // boards saved since then as old ones.
    EXPECT_TRUE(rig.prefs.HasExecutedMigrationDeleteOngoingOldBoardsV1());
    EXPECT_FALSE(std::filesystem::exists(rig.OngoingPrev()));  // not read back as a loss

    // A later start-up leaves MEDIUM records alone and takes nothing back from a backup.
    m->SaveOngoingMatch(Ongoing(D::MEDIUM, 1, 60));
    log.Clear();
    auto second = rig.Start();
    EXPECT_NE(second->GetSaveOngoingData(D::MEDIUM, 1), nullptr);
    // The three records that were kept and the new MEDIUM 1. A record deleted by the migration and
    // brought back from a backup would make the count larger.
    EXPECT_EQ(second->GetSavedOngoingList().size(), 4u);
    EXPECT_FALSE(log.Contains("Executing Migration v1"));
}

// Each file is saved twice because a first write has no earlier file to back up. After the second
// one there is a _prev file, so its absence at the end shows that the reset removed it.
TEST(SaveManagerFiles, DeleteAllSaveFilesLeavesEmptyFilesAndNoBackups) {
    SaveRig rig;
    auto m = rig.Start();
    m->SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
    m->SaveOngoingMatch(Ongoing(D::EASY, 5, 60));
    m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 4, 60));
    m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 6, 60));
    LogCapture log;
    m->DeleteAllSaveFiles();
    EXPECT_TRUE(log.Contains("Deleting all save files"));
    EXPECT_EQ(ReadFileText(rig.Ongoing()), "");
    EXPECT_EQ(ReadFileText(rig.Finished()), "");
    EXPECT_TRUE(m->GetSavedOngoingList().empty());
    EXPECT_EQ(m->GetSaveFinishedData(D::EASY, 4), nullptr);
    // The reset stays a reset at the next start.
    EXPECT_FALSE(std::filesystem::exists(rig.OngoingPrev()));
    // A backup left next to an empty file could be taken for the contents of a lost save at the
    // next start, and the deleted boards would return.
    EXPECT_FALSE(std::filesystem::exists(rig.FinishedPrev()));
    auto again = rig.Start();
    EXPECT_TRUE(again->GetSavedOngoingList().empty());
    EXPECT_TRUE(again->GetSavedFinishedList().empty());
}

// Runs the same outage once for each file operation a save depends on. An outage lasts from the
// first failed write to the next one that works, and is reported once however many saves fall into
// it.
TEST(SaveManagerFailures, AnOutageIsReportedAndToldOnceLeavesNoTempFileAndSavingResumes) {
    struct Case {
        const char* operation;
        bool fullDisk;  // the temporary file is created, empty, before the write fails
    };
    // Move is not among them: both files exist before the outage, so a write replaces them with a
    // backup. The move of a very first write has its own test, FirstWriteFailingToMoveIsReported.
    const Case cases[] = {{"WriteAllText", false},
                          {"WriteAllText", true},
                          {"ReplaceWithBackup", false},
                          {"Delete", false},
                          {"Exists", false}};
    using R = BivoSavesNotKeptReason;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + (c.fullDisk ? " (full disk)" : ""));
        SaveRig rig;
        auto m = rig.Start();
        m->SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
        m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 9, 61));
        const std::string ongoingBefore = ReadFileText(rig.Ongoing());
        const std::string finishedBefore = ReadFileText(rig.Finished());
        const bool leftOver = std::string(c.operation) == "Delete";
        // Temporary files are planted so that there is something to delete, and a failing Delete
        // really gets in the way of the save.
        if (leftOver) {
            WriteFileText(rig.folder / "save_ongoing_temp.txt", "left over");  // from a crash
            WriteFileText(rig.folder / "save_finished_temp.txt", "left over");
        }
        // With a board open the player is told at the first failed write. Without one the notice
        // would wait for the next board to open, as
        // AnOutageBeforeAnyBoardIsToldWhenTheFirstBoardOpens shows.
        rig.OpenBoard(*m, D::EASY, 4);

        if (c.fullDisk) {
            rig.files.FailWritesAsFullDisk();
        } else {
            rig.files.FailFrom(c.operation, 1, "No space left on device");
        }
        m->SaveOngoingMatch(Ongoing(D::EASY, 4, 70));
        m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 10, 71));
        m->SaveOngoingMatch(Ongoing(D::EASY, 5, 75));
        // Four failed writes, one report and one toast.
        ASSERT_EQ(rig.host.reported.size(), 1u);
        EXPECT_EQ(rig.host.reported[0].first, "ERROR_WRITE_ONGOING_MATCHES");
        EXPECT_NE(rig.host.reported[0].second.find("No space left on device"), std::string::npos);
        EXPECT_EQ(rig.host.notKept, std::vector<R>{R::WRITE_FAILED});
        EXPECT_TRUE(m->IsWriteFailing());
        // The last good files are untouched, no temporary file was left, the records stay.
        EXPECT_EQ(ReadFileText(rig.Ongoing()), ongoingBefore);
        EXPECT_EQ(ReadFileText(rig.Finished()), finishedBefore);
        // Where Delete itself fails, the planted files cannot go away yet. They are checked after
        // the folder has healed, when both must be gone.
        if (!leftOver) {
            EXPECT_EQ(rig.TempFiles(), std::vector<std::string>{});
        }
        // Memory is ahead of the disk during the outage: lookups return records that no file holds
        // yet, and the catch-up below is written from them.
        EXPECT_NE(m->GetSaveOngoingData(D::EASY, 5), nullptr);
        EXPECT_NE(m->GetSaveFinishedData(D::EASY, 10), nullptr);

        // The first write that works again catches both files up, the board won meanwhile too.
        rig.files.Heal();
        // An ongoing save, yet the finished file is brought up to date as well. Otherwise the win
        // of EASY 10 would wait for the next finished board and be lost if the game ended first.
        m->SaveOngoingMatch(Ongoing(D::EASY, 6, 80));
        EXPECT_EQ(Lines(rig.Ongoing()),
                  (std::vector<std::string>{"1;3;60;1200000000000000000000000;00000;;;",
                                            "1;4;70;1200000000000000000000000;00000;;;",
                                            "1;5;75;1200000000000000000000000;00000;;;",
                                            "1;6;80;1200000000000000000000000;00000;;;"}));
        EXPECT_EQ(Lines(rig.Finished()), (std::vector<std::string>{"1;9;61;;;", "1;10;71;;;"}));
        EXPECT_FALSE(m->IsWriteFailing());
        EXPECT_FALSE(m->HasUnwrittenRecords());
        EXPECT_EQ(rig.TempFiles(), std::vector<std::string>{});
        EXPECT_EQ(rig.host.reported.size(), 1u);

        // A later outage is a new one: reported and told again.
        rig.files.FailFrom("WriteAllText");
        m->SaveOngoingMatch(Ongoing(D::EASY, 7, 90));
        // The successful write ended the first outage, so the once-only rule starts again: the
        // second report and the second notice belong to the new one.
        EXPECT_EQ(rig.host.reported.size(), 2u);
        EXPECT_EQ(rig.host.notKept.size(), 2u);
    }
}

// A win may be the last save for a long time, so there has to be a way to write the missing
// records without another save.
TEST(SaveManagerFailures, FilesBehindAreWrittenByARetryWithoutANewSave) {
    SaveRig rig;
    auto m = rig.Start();
    m->SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
    rig.files.FailFrom("WriteAllText");
    m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 3, 65));  // the board is won
    EXPECT_TRUE(m->HasUnwrittenRecords());
    m->RetryUnwrittenSaves();  // still failing: quiet
    // A retry that fails belongs to the outage already reported, so the count stays at 1 and
    // retrying often does not flood the reports.
    EXPECT_EQ(rig.host.reported.size(), 1u);

    rig.files.Heal();
    m->RetryUnwrittenSaves();
    EXPECT_EQ(Lines(rig.Finished()), std::vector<std::string>{"1;3;65;;;"});
    // Both files were behind: the win was missing from one and the won board still had its line in
    // the other. One retry settles both.
    EXPECT_TRUE(Lines(rig.Ongoing()).empty());
    EXPECT_FALSE(m->HasUnwrittenRecords());
}

// The report goes out at once, while the notice to the player is held back until a board is open,
// and is given a single time: the second board opened adds none.
TEST(SaveManagerFailures, AnOutageBeforeAnyBoardIsToldWhenTheFirstBoardOpens) {
    SaveRig rig;
    auto m = rig.Start();
    rig.files.FailFrom("WriteAllText");
    m->DeleteAllSaveFiles();  // the development reset on the main menu: nobody sees a toast there
    EXPECT_EQ(rig.host.reported.size(), 1u);
    EXPECT_TRUE(rig.host.notKept.empty());
    rig.OpenBoard(*m, D::EASY, 3);
    EXPECT_EQ(rig.host.notKept,
              std::vector<BivoSavesNotKeptReason>{BivoSavesNotKeptReason::WRITE_FAILED});
    rig.OpenBoard(*m, D::EASY, 4);
    EXPECT_EQ(rig.host.notKept.size(), 1u);
}

TEST(SaveManagerFailures, WritesDisabledForASecondCopyOfTheGameNeverTouchTheFiles) {
    SaveRig rig;
    WriteFileText(rig.Ongoing(), "1;3;60;0;0;;;\n");
    WriteFileText(rig.Finished(), "1;4;60;;;\n");
    auto m = rig.Start(false);
    // Must come before InitializeReadBoards, because the start-up itself can write, for instance
    // when it migrates old records.
    m->DisableWritesForThisRun();
    m->InitializeReadBoards();
    EXPECT_NE(m->GetSaveOngoingData(D::EASY, 3), nullptr);  // it still reads what is there
    rig.OpenBoard(*m, D::EASY, 3);
    EXPECT_EQ(rig.host.notKept,
              std::vector<BivoSavesNotKeptReason>{BivoSavesNotKeptReason::OTHER_INSTANCE});
    m->SaveOngoingMatch(Ongoing(D::EASY, 5, 70));
    m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 3, 80));
    m->DeleteAllSaveFiles();
    m->RetryUnwrittenSaves();
    rig.OpenBoard(*m, D::EASY, 5);
    EXPECT_EQ(ReadFileText(rig.Ongoing()), "1;3;60;0;0;;;\n");
    EXPECT_EQ(ReadFileText(rig.Finished()), "1;4;60;;;\n");
    // Counts the entries in the folder: only the two files written above, so no temporary file,
    // backup or renamed copy was made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.folder.Path()),
                            std::filesystem::directory_iterator()),
              2);
    // Refusing to write is intended here and no failure, so nothing is reported. The player is
    // told once, with OTHER_INSTANCE as the reason.
    EXPECT_TRUE(rig.host.reported.empty());
    EXPECT_EQ(rig.host.notKept.size(), 1u);
}

// Builds the manager directly, since its data folder has to be a subfolder that does not exist yet
// and can be removed during play.
TEST(SaveManagerFailures, ARemovedDataFolderIsMadeAgain) {
    SaveRig rig;
    const auto data = rig.folder / "data";
    BivoSaveManager m(rig.host, rig.prefs, rig.resources, rig.files, data);
    m.InitializeReadBoards();
    EXPECT_FALSE(std::filesystem::exists(data));  // reading creates nothing
    m.SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
    std::filesystem::remove_all(data);  // the player cleared the folder while playing
    m.SaveOngoingMatch(Ongoing(D::EASY, 4, 60));
    // The file with EASY 3 was deleted along with the folder, yet both boards are there: a save
    // writes the whole list from memory and does not add to what is on disk.
    EXPECT_EQ(Lines(data / "save_ongoing.txt").size(), 2u);
    EXPECT_TRUE(rig.host.reported.empty());
}

// With no main file to replace, a first write moves the temporary file into place. If that fails
// no main file may appear, and the record waits in memory for the next save, which then writes two
// lines.
TEST(SaveManagerFailures, FirstWriteFailingToMoveIsReported) {
    SaveRig rig;
    auto m = rig.Start();
    rig.files.FailFrom("Move", 1, "Permission denied");
    m->SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
    ASSERT_EQ(rig.host.reported.size(), 1u);
    EXPECT_EQ(rig.host.reported[0].first, "ERROR_WRITE_ONGOING_MATCHES");
    EXPECT_FALSE(std::filesystem::exists(rig.Ongoing()));
    rig.files.Heal();
    m->SaveOngoingMatch(Ongoing(D::EASY, 4, 60));
    EXPECT_EQ(Lines(rig.Ongoing()).size(), 2u);
}

// The data path names a plain file, so no folder can be made there. Starting and saving must not
// throw, the file keeps its contents, and the game goes on with the records in memory.
TEST(SaveManagerFailures, AnUnusableFolderOnlyReports) {
    SaveRig rig;
    WriteFileText(rig.folder / "not_a_folder", "x");
    BivoSaveManager m(rig.host, rig.prefs, rig.resources, rig.files, rig.folder / "not_a_folder");
    m.InitializeReadBoards();
    m.SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
    m.SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 3, 60));
    ASSERT_EQ(rig.host.reported.size(), 1u);
    EXPECT_NE(rig.host.reported[0].second.find("Not a directory"), std::string::npos);
    EXPECT_NE(m.GetSaveFinishedData(D::EASY, 3), nullptr);
    EXPECT_EQ(ReadFileText(rig.folder / "not_a_folder"), "x");
}

// A file that exists but cannot be read is reported and treated as empty, so the game still
// starts. Unlike a write outage, each file gets its own report, the finished one first because it
// is read first.
TEST(SaveManagerFailures, AnUnreadableSaveFileReadsAsEmpty) {
    SaveRig rig;
    WriteFileText(rig.Ongoing(), "1;3;60;0;0;;;\n");
    WriteFileText(rig.Finished(), "1;3;60;;;\n");
    rig.files.FailFrom("ReadAllText", 1, "Input/output error");
    auto m = rig.Start();
    EXPECT_TRUE(m->GetSavedOngoingList().empty());
    EXPECT_TRUE(m->GetSavedFinishedList().empty());
    ASSERT_EQ(rig.host.reported.size(), 2u);
    EXPECT_EQ(rig.host.reported[0].first, "ERROR_READ_FINISHED_MATCHES");
    EXPECT_EQ(rig.host.reported[1].first, "ERROR_READ_ONGOING_MATCHES");
    rig.files.Heal();
    m->SaveOngoingMatch(Ongoing(D::EASY, 4, 60));
    // Only EASY 4, as EASY 3 could not be read. Its line is not lost, because this write turned
    // the old file into the backup.
    EXPECT_EQ(Lines(rig.Ongoing()).size(), 1u);
    EXPECT_EQ(Lines(rig.folder / "save_ongoing_prev.txt").size(), 1u);  // the old file is kept
}

// The squares string has one digit for each square of the 5 x 5 board, beginning with (0,0) and
// (0,1). Here 1 is grass, 2 is a tent and 0 is unknown.
TEST(SaveManagerMatch, OpensTheSelectedBoardWithItsSavedState) {
    SaveRig rig;
    rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    // MEDIUM 2: grass at (0,0), tent at (0,1); best time 30.
    WriteFileText(rig.Ongoing(), "2;2;140;1200000000000000000000000;00000;;;\n");
    WriteFileText(rig.Finished(), "2;2;30;;;\n");
    auto m = rig.Start();
    rig.host.selectedDiff = D::MEDIUM;
    rig.host.selectedBoardNum = 2;
    m->StartOrContinueSelectedMatch();

    ASSERT_TRUE(rig.host.currentMatch);
    const BivoCurrentMatch& match = *rig.host.currentMatch;
    EXPECT_EQ(match.boardRaw->keyInt, 100002);
    // Opening the board is what parses its arrays. Until then it holds none, as the list test
    // checks.
    EXPECT_TRUE(match.boardRaw->HasArrays());
    EXPECT_EQ(match.previousBestTime, 30);
    EXPECT_FLOAT_EQ(match.totalMatchSeconds, 140.0f);
    EXPECT_EQ(match.GetSquareState(0, 0), BivoSquareState::GRASS);
    EXPECT_EQ(match.GetSquareState(0, 1), BivoSquareState::TENT);
    EXPECT_TRUE(rig.host.toasts.empty());
    // The record stays until a newer save replaces it.
    EXPECT_NE(m->GetSaveOngoingData(D::MEDIUM, 2), nullptr);

    // Hand the state back: the match's record replaces the old one.
    rig.host.currentMatch->AddPlayedSeconds(150.7f - rig.host.currentMatch->totalMatchSeconds);
    m->SaveOngoingMatch(rig.host.currentMatch->BuildOngoingSaveData());
    EXPECT_EQ(Lines(rig.Ongoing()),
              std::vector<std::string>{"2;2;150;1200000000000000000000000;00000;;;"});

    // A board without saves starts empty with no best time.
    rig.host.selectedBoardNum = 3;
    m->StartOrContinueSelectedMatch();
    // 0 stands for no best time, so a board that was not won before can be told from one that was.
    EXPECT_EQ(rig.host.currentMatch->previousBestTime, 0);
    EXPECT_FLOAT_EQ(rig.host.currentMatch->totalMatchSeconds, 0.0f);
    EXPECT_EQ(rig.host.currentMatch->GetSquareState(0, 0), BivoSquareState::UNKNOWN);
}

// The squares are not checked when the file is read but when the board is opened, so a damaged
// line must end in a fresh board there and not in an error that stops the game.
TEST(SaveManagerMatch, DamagedStateAndTutorialStartFresh) {
    SaveRig rig;
    rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    WriteFileText(rig.Ongoing(),
                  "1;1;140;1200000000000000000000000;00000;;;\n"
                  "1;6;140;1700000000000000000000000;00000;;;\n");
    auto m = rig.Start();

    rig.host.selectedBoardNum = 1;  // the tutorial: its saved line is never used
    m->StartOrContinueSelectedMatch();
    EXPECT_TRUE(rig.host.currentMatch->IsTutorialMatch());
    EXPECT_EQ(rig.host.currentMatch->GetSquareState(0, 0), BivoSquareState::UNKNOWN);
    EXPECT_TRUE(rig.host.toasts.empty());

    rig.host.selectedBoardNum = 6;  // a '7' in the squares: toast, error code, fresh board
    m->StartOrContinueSelectedMatch();
    EXPECT_EQ(rig.host.toasts, std::vector<std::string>{"Error loading save"});
    EXPECT_EQ(rig.host.matchErrorCodes, std::vector<std::string>{"ERROR_LOADING_SAVE_0_ 6"});
    EXPECT_EQ(rig.host.currentMatch->GetSquareState(0, 0), BivoSquareState::UNKNOWN);
    // The saved 140 seconds go together with the unusable squares, so the fresh board does not
    // start with time on its clock.
    EXPECT_FLOAT_EQ(rig.host.currentMatch->totalMatchSeconds, 0.0f);

    // The EASY list of the rig ends at 25. A board that does not exist is an error of the caller,
    // so it throws, unlike the damaged save above.
    rig.host.selectedBoardNum = 99;
    try {
        m->StartOrContinueSelectedMatch();
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_EQ(std::string(e.what()), "No board to open: EASY 99");
    }
}

// Uses the real board lists and the real file operations in place of the rig's, so it checks the
// data delivered with the game as well as the code that reads it.
TEST(SaveManagerBoards, ShippedListsLoad) {
    const ResourceLocator locator;  // $BIVO_RESOURCES_DIR, as the test runner sets it
    for (D d : BivoDifficultyTypeMethods::enumTypesArray) {
        // One list not found is enough to skip the test, since InitializeReadBoards would throw on
        // it.
        if (!locator.Exists(BivoSaveManager::GetStaticBoardsFilename(d) + ".txt")) {
            GTEST_SKIP() << "the board lists are not in " << locator.Folder();
        }
    }
    testing::FakeSaveHost host;
    MemoryKeyValueStore store;
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    testing::TempFolder folder;
    BivoSaveManager m(host, prefs, locator, PosixFileOperations::Default(), folder.Path());
    ASSERT_NO_THROW(m.InitializeReadBoards());
    for (D d : BivoDifficultyTypeMethods::enumTypesArray) {
        const std::int32_t count = m.GetCountOfBoardsByDiff(d);
        // A board that cannot be read still counts, but GetStaticBoardData does not return it. The
        // loop therefore finds unreadable lines as well as gaps in the numbering.
        EXPECT_GT(count, 0);
        // Numbered 1 ... count without gaps.
        for (std::int32_t n = 1; n <= count; ++n) {
            ASSERT_TRUE(m.GetStaticBoardData(d, n))
                << BivoDifficultyTypeMethods::GetStringOfType(d) << " " << n;
        }
    }
    EXPECT_TRUE(m.GetStaticBoardData(D::EASY, 1)->IsTutorialMatch());
    // The difficulty is left at the host's initial EASY, so number 1 selects the tutorial.
    host.selectedBoardNum = 1;
    m.StartOrContinueSelectedMatch();
    EXPECT_TRUE(host.currentMatch->IsTutorialMatch());
}

}  // namespace
}  // namespace bivo
