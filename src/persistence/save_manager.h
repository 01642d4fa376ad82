#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/board_raw.h"
#include "model/match_save_data.h"
#include "model/types.h"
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
// a complete main file. File failures are reported through the host and never thrown.
class BivoSaveManager {
public:
    using OngoingPtr = std::shared_ptr<const BivoDynamicBoardOngoingSaveRaw>;
    using FinishedPtr = std::shared_ptr<const BivoDynamicBoardFinishedDataRaw>;

    // Everything is borrowed and must outlive the manager. `dataFolder` holds the save files.
    BivoSaveManager(BivoSaveManagerHost& host, BivoPrefsManager& prefs,
                    const TextResourceSource& resources, FileOperations& files,
                    std::filesystem::path dataFolder);

    // Start-up reading: the five board lists, the ongoing and the finished save file, then the
    // one-time migration. Does nothing once boards are loaded. A broken board list fails with its
    // GameError; damaged save files never fail.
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
    std::int32_t GetCountOfBoardsByDiff(BivoDifficultyType refDiffType);

    // Builds the host's current match on the selected board, from its saved state if there is one.
    // A selection that names no board fails with "No board to open: {DIFF} {num}".
    void StartOrContinueSelectedMatch();

    // Takes a record from the match screen and writes the file(s). None, or a record of the
    // tutorial board, is ignored.
    void SaveOngoingMatch(const std::optional<BivoDynamicBoardOngoingSaveRaw>& ongoingDataRaw);
    void SaveOngoingMatch(const std::optional<BivoOngoingMatchSaveData>& ongoingData);
    void SaveFinishedMatch(const std::optional<BivoDynamicBoardFinishedDataRaw>& finishedDataRaw);
    void SaveFinishedMatch(const std::optional<BivoFinishedMatchSaveData>& finishedData);

    // Empties both lists and writes both files empty (a development switch).
    void DeleteAllSaveFiles();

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

    // The steps of the reading and writing above, public for the tools and the tests.
    void ReadAllStaticBoardsToMemory();
    std::vector<std::shared_ptr<BivoStaticBoardRaw>> ReadStaticBoardsFileOfDiff(
        BivoDifficultyType diffType) const;
    void AddReadStaticBoards(std::vector<std::shared_ptr<BivoStaticBoardRaw>> boards);
    void ReadAllOngoingMatchesToMemory();
    void ReadAllFinishedMatchesToMemory();
    void AddOngoingMatch(OngoingPtr record);
    void AddFinishedMatch(FinishedPtr record);
    void RemoveOngoingMatch(const BivoDynamicBoardOngoingSaveRaw& record);
    void DeleteOngoingMatchFromMem(BivoDifficultyType diffType, std::int32_t boardNum);
    void WriteOngoingMatchesFileNow();
    void WriteFinishedMatchesFileNow();
    void ExecuteMigrationDeleteOngoingMatchesOldBoardsV1();

private:
    // Writes the text as `main` through the temporary file; false (after the report) on failure.
    bool WriteSaveFileNow(const std::string& text, bool ongoing, const char* errorCode);
    std::vector<std::string> ReadSaveFileLines(const std::filesystem::path& path,
                                               const char* errorCode);

    std::vector<std::shared_ptr<BivoStaticBoardRaw>> staticBoardsList;
    std::vector<OngoingPtr> savedOngoingList;
    std::vector<FinishedPtr> savedFinishedList;
    std::unordered_map<std::int32_t, std::shared_ptr<BivoStaticBoardRaw>> staticBoardsMap;
    std::unordered_map<std::int32_t, OngoingPtr> savedOngoingMap;
    std::unordered_map<std::int32_t, FinishedPtr> savedFinishedMap;
    std::array<std::int32_t, 5> cachedBoardsCount{};

    BivoSaveManagerHost& host_;
    BivoPrefsManager& prefs_;
    const TextResourceSource& resources_;
    FileOperations& files_;
    std::filesystem::path dataFolder_;
};

}  // namespace bivo
