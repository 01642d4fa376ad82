#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/board_raw.h"
#include "model/match_save_data.h"
#include "model/types.h"
#include "persistence/daily_results.h"
#include "persistence/prefs_manager.h"
#include "persistence/save_manager_host.h"
#include "persistence/save_records.h"
#include "platform/storage/file_operations.h"
#include "platform/storage/resource_locator.h"

namespace bivo {

// Owns every board of the game and everything the player achieved on them: reads the shipped
// board lists and both save files at start-up, answers the board selection, opens the selected
// board as the current match, and rewrites a save file whenever a new record is handed in.
//
// A save file is written whole under its "_temp" name, flushed, and then put in place of the main
// file in one step, the former main file becoming the "_prev" backup; a crash at any moment leaves
// a complete main file. File failures are reported through the host and never thrown: the first
// failed write of an outage is reported and told to the player once, the records stay in memory,
// and the first write that works again writes every file that is behind.
//
// At start-up a damaged main file (missing, unreadable, holding a line the game never writes, or
// lacking boards its backup holds that no save removes) is read together with its backup and kept
// aside as "<file>.damaged"; see docs/persistence.md for the exact rule.
class BivoSaveManager {
public:
    using OngoingPtr = std::shared_ptr<const BivoDynamicBoardOngoingSaveRaw>;
    using FinishedPtr = std::shared_ptr<const BivoDynamicBoardFinishedDataRaw>;

    // Everything is borrowed and must outlive the manager. `dataFolder` holds the save files.
    BivoSaveManager(BivoSaveManagerHost& host, BivoPrefsManager& prefs,
                    const TextResourceSource& resources, FileOperations& files,
                    std::filesystem::path dataFolder);

    // Start-up reading: the five board lists, the ongoing and the finished save file, then the
    // one-time migration. Does nothing once boards are loaded. A missing board list fails with
    // its GameError; a broken board line is logged and left out (a refused board whose number
    // still reads is unavailable), and damaged save files never fail.
    void InitializeReadBoards();

    // The board, or null.
    std::shared_ptr<BivoStaticBoardRaw> GetStaticBoardData(BivoDifficultyType refDiff,
                                                           std::int32_t refBoardNum) const;
    // The saved record, or null; always null for the tutorial board. The record stays valid until
    // a newer record of the same board replaces it.
    const BivoDynamicBoardOngoingSaveRaw* GetSaveOngoingData(BivoDifficultyType refDiff,
                                                             std::int32_t refBoardNum) const;
    const BivoDynamicBoardFinishedDataRaw* GetSaveFinishedData(BivoDifficultyType refDiff,
                                                               std::int32_t refBoardNum) const;
    // Boards of that difficulty, the unavailable ones included (their tiles keep their place).
    std::int32_t GetCountOfBoardsByDiff(BivoDifficultyType refDiffType);
    // Whether the board's line was refused when its list was read (its lists do not fit its
    // size, a number does not read, ...): its tile shows it as unavailable and it never opens.
    bool IsStaticBoardUnavailable(BivoDifficultyType refDiff, std::int32_t refBoardNum) const;

    // Builds the host's current match on the selected board, from its saved state if there is one.
    // A selection that names no board fails with "No board to open: {DIFF} {num}".
    void StartOrContinueSelectedMatch();

    // Takes a record from the match screen and writes the file(s). None, or a record of the
    // tutorial board, is ignored.
    void SaveOngoingMatch(const std::optional<BivoDynamicBoardOngoingSaveRaw>& ongoingDataRaw);
    void SaveOngoingMatch(const std::optional<BivoOngoingMatchSaveData>& ongoingData);
    void SaveFinishedMatch(const std::optional<BivoDynamicBoardFinishedDataRaw>& finishedDataRaw);
    void SaveFinishedMatch(const std::optional<BivoFinishedMatchSaveData>& finishedData);

    // Empties both lists, writes both files empty and removes their backups (a development
    // switch).
    void DeleteAllSaveFiles();

    // Another copy of the game holds the data folder: from now on no save file is written (the
    // records live in memory for this run) and the player is told when the first board opens.
    void DisableWritesForThisRun();
    bool AreWritesDisabled() const { return writesDisabled_; }
    // True while the last write failed and the outage has been reported.
    bool IsWriteFailing() const { return writeFailing_; }
    // True when a file is behind the records in memory (a write failed and none worked since).
    bool HasUnwrittenRecords() const {
        return !writesDisabled_ &&
               (ongoingBehind_ || finishedBehind_ || generatedBehind_ || dailyBehind_);
    }
    // Writes the files that are behind (the game manager calls it now and then during an outage,
    // so that saving resumes without waiting for the next save of a board).
    void RetryUnwrittenSaves();

    // ---- Boards made on the device and the daily results (save_manager_generated.cpp).
    // Both files are written like the save files (temporary file, then in place with a backup)
    // and read together with their backup; a damaged one costs no other file anything.

    // A board generated on the device (an endless board, numbered from 401, or a daily board,
    // numbered from 10000): kept in generated_boards.txt and played like a listed board. An
    // endless board joins its difficulty's list (its page shows it); a daily board is only
    // looked up. A board whose number is taken is ignored (false).
    bool AddGeneratedBoard(std::shared_ptr<BivoStaticBoardRaw> board);
    // Endless boards of that difficulty that are kept.
    std::int32_t GetCountOfGeneratedBoardsByDiff(BivoDifficultyType diffType) const;
    // Boards of the shipped list of that difficulty (without endless boards).
    std::int32_t GetCountOfListedBoardsByDiff(BivoDifficultyType diffType) const;

    const BivoDailyResults& GetDailyResults() const { return dailyResults_; }
    // The daily screen opened on `today`; writes the file when the latest date seen moved on.
    void NoteDailyToday(const BivoCalendarDate& today);
    // A daily board solved (see BivoDailyResults::RecordSolved); written at once.
    void SaveDailyResult(const BivoCalendarDate& date, std::int32_t seconds,
                         const BivoCalendarDate& today);

    static constexpr const char* GENERATED_BOARDS_FILE = "generated_boards";
    static constexpr const char* DAILY_RESULTS_FILE = "daily_results";

    // "boards_easy" ... "boards_insane".
    static std::string GetStaticBoardsFilename(BivoDifficultyType diffType);
    std::filesystem::path GetOngoingMatchesFullPath(SaveFileType fileType) const;
    std::filesystem::path GetFinishedMatchesFullPath(SaveFileType fileType) const;

    const std::vector<std::shared_ptr<BivoStaticBoardRaw>>& GetStaticBoardsList() const {
        return staticBoardsList;
    }
    // Least recently saved first.
    const std::vector<OngoingPtr>& GetSavedOngoingList() const { return savedOngoingList; }
    // Least recently finished first.
    const std::vector<FinishedPtr>& GetSavedFinishedList() const { return savedFinishedList; }
    // Save lines of boards that no board list holds (a later list may be longer): kept as read,
    // written back first in their file, never shown.
    const std::string& GetUnlistedOngoingLines() const { return unlistedOngoingLines_; }
    const std::string& GetUnlistedFinishedLines() const { return unlistedFinishedLines_; }

    // The steps of the reading and writing above, public for the tools and the tests.
    void ReadAllStaticBoardsToMemory();
    // A refused line is logged once and left out; its board number, when it reads, is added to
    // refusedBoardNums.
    std::vector<std::shared_ptr<BivoStaticBoardRaw>> ReadStaticBoardsFileOfDiff(
        BivoDifficultyType diffType, std::vector<std::int32_t>* refusedBoardNums = nullptr) const;
    void AddReadStaticBoards(std::vector<std::shared_ptr<BivoStaticBoardRaw>> boards);
    void ReadAllOngoingMatchesToMemory();
    void ReadAllFinishedMatchesToMemory();
    void AddOngoingMatch(OngoingPtr record);
    void AddFinishedMatch(FinishedPtr record);
    void RemoveOngoingMatch(const BivoDynamicBoardOngoingSaveRaw& record);
    void DeleteOngoingMatchFromMem(BivoDifficultyType diffType, std::int32_t boardNum);
    // True when the file is on the disk (false when it failed or writes are disabled).
    bool WriteOngoingMatchesFileNow();
    bool WriteFinishedMatchesFileNow();
    void ExecuteMigrationDeleteOngoingMatchesOldBoardsV1();

private:
    // Writes the text as `main` through the temporary file; false on failure (reported when it
    // starts an outage; the temporary file is removed).
    bool WriteSaveFileNow(const std::string& text, bool ongoing, const char* errorCode);
    void ReadGeneratedBoards();
    // A finished daily board becomes a daily result, dated by the wall clock's UTC day.
    void RecordDailyResultIfDaily(const BivoDynamicBoardFinishedDataRaw& record);
    // Adds a generated board to the lists and maps (no write).
    bool KeepGeneratedBoard(std::shared_ptr<BivoStaticBoardRaw> board);
    void ReadDailyResults();
    // Writes generated_boards.txt or daily_results.txt; a failure is part of the save outage.
    void WriteGeneratedBoardsFileNow();
    void WriteDailyResultsFileNow();
    bool WriteExtraFileNow(const char* baseName, const std::string& text, const char* errorCode,
                           bool& behind);
    // The text of a file and of its backup, one after the other (the records of both are read
    // into one); a file that cannot be read is reported and counts as empty.
    std::string ReadFileAndBackup(const char* baseName, const char* errorCode);

    // A save file was written completely and put in place: the one point every successful write
    // passes (ends an outage and catches up the other file).
    void SaveFileWritten(bool ongoing);
    // Ends the outage once no file is behind the records in memory.
    void EndOutageIfCaughtUp();
    void WriteFailed(bool& behind, const char* errorCode, const std::string& why);
    // Adds read records: the last line of a board wins, boards of no list are kept as lines.
    template <typename Ptr>
    void AddReadRecords(std::vector<Ptr> records, std::vector<Ptr>& list,
                        std::unordered_map<std::int32_t, Ptr>& map, std::string& unlisted);
    // Writes the records merged from a damaged file and its backup at once.
    void WriteRecoveredFile(const std::filesystem::path& main, bool movedAside, bool ongoing);
    // Moves a damaged main file aside to "<file>.damaged"; false when it could not be moved.
    bool KeepDamagedFileAside(const std::filesystem::path& main);
    void TellPlayerSavesNotKept(BivoSavesNotKeptReason reason);
    // Removes a backup after a deliberate removal of records (migration, reset).
    void RemoveBackup(const std::filesystem::path& backup);

    std::vector<std::shared_ptr<BivoStaticBoardRaw>> staticBoardsList;
    std::vector<OngoingPtr> savedOngoingList;
    std::vector<FinishedPtr> savedFinishedList;
    std::unordered_map<std::int32_t, std::shared_ptr<BivoStaticBoardRaw>> staticBoardsMap;
    std::unordered_map<std::int32_t, OngoingPtr> savedOngoingMap;
    std::unordered_map<std::int32_t, FinishedPtr> savedFinishedMap;
    std::unordered_set<std::int32_t> unavailableBoardKeys;
    std::array<std::int32_t, 5> cachedBoardsCount{};
    std::string unlistedOngoingLines_;
    std::string unlistedFinishedLines_;
    std::vector<std::shared_ptr<BivoStaticBoardRaw>> generatedBoards_;
    std::array<std::int32_t, 5> generatedBoardsCount_{};
    BivoDailyResults dailyResults_;
    bool generatedBehind_ = false;
    bool dailyBehind_ = false;
    // Boards won while their finished line could not be written: their ongoing lines stay in the
    // ongoing file until it is written (a win is never lost between the two files).
    std::vector<OngoingPtr> wonBeforeFinishedWritten_;

    bool writesDisabled_ = false;
    bool writeFailing_ = false;
    bool ongoingBehind_ = false;
    bool finishedBehind_ = false;
    bool boardOpened_ = false;
    // The player is still to be told (the outage began before any board was open).
    std::optional<BivoSavesNotKeptReason> pendingNotKept_;

    BivoSaveManagerHost& host_;
    BivoPrefsManager& prefs_;
    const TextResourceSource& resources_;
    FileOperations& files_;
    std::filesystem::path dataFolder_;
};

}  // namespace bivo
