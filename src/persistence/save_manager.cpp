#include "persistence/save_manager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <unordered_set>

#include "model/current_match.h"
#include "model/util.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"
#include "platform/storage/data_folder.h"

namespace bivo {
namespace {

constexpr std::size_t MIN_BOARD_LINE_LENGTH = 5;
constexpr int MAX_ONGOING_REMOVED_PER_WRITE = 10;

std::size_t DiffIndex(BivoDifficultyType diff) {
    return static_cast<std::size_t>(diff);
}

template <typename Ptr>
void RemoveFromList(std::vector<Ptr>& list, std::int32_t key) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [key](const Ptr& r) { return r->keyInt == key; }),
        list.end());
}

template <typename Ptr>
std::string JoinSaveLines(const std::vector<Ptr>& list) {
    std::size_t size = 0;
    for (const Ptr& r : list) {
        size += r->fullSaveString.size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (const Ptr& r : list) {
        text += r->fullSaveString;
        text += '\n';
    }
    return text;
}

}  // namespace

BivoSaveManager::BivoSaveManager(BivoSaveManagerHost& host, BivoPrefsManager& prefs,
                                 const TextResourceSource& resources, FileOperations& files,
                                 std::filesystem::path dataFolder)
    : host_(host),
      prefs_(prefs),
      resources_(resources),
      files_(files),
      dataFolder_(std::move(dataFolder)) {}

// ---- Start-up.

void BivoSaveManager::InitializeReadBoards() {
    if (!staticBoardsList.empty()) {
        return;
    }
    ReadAllStaticBoardsToMemory();
    ReadAllOngoingMatchesToMemory();
    ReadAllFinishedMatchesToMemory();
    ExecuteMigrationDeleteOngoingMatchesOldBoardsV1();
}

void BivoSaveManager::ReadAllStaticBoardsToMemory() {
    for (BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
        AddReadStaticBoards(ReadStaticBoardsFileOfDiff(diff));
    }
}

std::string BivoSaveManager::GetStaticBoardsFilename(BivoDifficultyType diffType) {
    std::string name = BivoDifficultyTypeMethods::GetStringOfType(diffType);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return FormatComposite("boards_{0}", name);
}

std::vector<std::shared_ptr<BivoStaticBoardRaw>> BivoSaveManager::ReadStaticBoardsFileOfDiff(
    BivoDifficultyType diffType) const {
    const std::string name = GetStaticBoardsFilename(diffType);
    const std::optional<std::string> text = resources_.LoadTextResource(name);
    if (!text) {
        throw GameError("ERROR reading boards - resource not found: " + name);
    }
    std::vector<std::shared_ptr<BivoStaticBoardRaw>> boards;
    const std::string_view all(*text);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        const std::string_view piece = all.substr(start, end - start);
        if (piece.size() > MIN_BOARD_LINE_LENGTH) {
            auto board = BivoStaticBoardRaw::BuildFromTextLine(piece, false);
            if (board->diffType != diffType) {
                throw GameError("ERROR reading boards - Diff not expected: " +
                                BivoDifficultyTypeMethods::GetStringOfType(diffType));
            }
            boards.push_back(std::move(board));
        }
        start = end + 1;
    }
    return boards;
}

void BivoSaveManager::AddReadStaticBoards(std::vector<std::shared_ptr<BivoStaticBoardRaw>> boards) {
    std::stable_sort(boards.begin(), boards.end(),
                     [](const auto& a, const auto& b) { return a->boardNum < b->boardNum; });
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const bool repeated = (i > 0 && boards[i]->boardNum == boards[i - 1]->boardNum) ||
                              staticBoardsMap.count(boards[i]->keyInt) > 0;
        if (repeated) {
            throw GameError(
                FormatComposite("ERROR reading boards - Board number repeated: {0} {1}",
                                BivoDifficultyTypeMethods::GetStringOfType(boards[i]->diffType),
                                boards[i]->boardNum));
        }
    }
    for (auto& board : boards) {
        staticBoardsMap.emplace(board->keyInt, board);
        staticBoardsList.push_back(std::move(board));
    }
}

std::vector<std::string> BivoSaveManager::ReadSaveFileLines(const std::filesystem::path& path,
                                                            const char* errorCode) {
    try {
        if (!files_.Exists(path)) {
            return {};
        }
        return files_.ReadAllLines(path);
    } catch (const std::exception& e) {
        // An unreadable save file reads as empty; the next save writes a good one.
        host_.ReportError(errorCode, e.what());
        return {};
    }
}

void BivoSaveManager::ReadAllOngoingMatchesToMemory() {
    for (const std::string& line : ReadSaveFileLines(
             GetOngoingMatchesFullPath(SaveFileType::MAIN_FILE), "ERROR_READ_ONGOING_MATCHES")) {
        if (auto record = BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine(line)) {
            AddOngoingMatch(std::make_shared<const BivoDynamicBoardOngoingSaveRaw>(*record));
        }
    }
}

void BivoSaveManager::ReadAllFinishedMatchesToMemory() {
    for (const std::string& line : ReadSaveFileLines(
             GetFinishedMatchesFullPath(SaveFileType::MAIN_FILE), "ERROR_READ_FINISHED_MATCHES")) {
        if (auto record = BivoDynamicBoardFinishedDataRaw::BuildFromTextLine(line)) {
            AddFinishedMatch(std::make_shared<const BivoDynamicBoardFinishedDataRaw>(*record));
        }
    }
}

// ---- Queries.

std::shared_ptr<BivoStaticBoardRaw> BivoSaveManager::GetStaticBoardData(
    BivoDifficultyType refDiff, std::int32_t refBoardNum) const {
    const auto it = staticBoardsMap.find(BivoUtil::CalculateBoardKey(refDiff, refBoardNum));
    return it == staticBoardsMap.end() ? nullptr : it->second;
}

const BivoDynamicBoardOngoingSaveRaw* BivoSaveManager::GetSaveOngoingData(
    BivoDifficultyType refDiff, std::int32_t refBoardNum) const {
    if (BivoUtil::IsTutorialMatch(refDiff, refBoardNum)) {
        return nullptr;
    }
    const auto it = savedOngoingMap.find(BivoUtil::CalculateBoardKey(refDiff, refBoardNum));
    return it == savedOngoingMap.end() ? nullptr : it->second.get();
}

const BivoDynamicBoardFinishedDataRaw* BivoSaveManager::GetSaveFinishedData(
    BivoDifficultyType refDiff, std::int32_t refBoardNum) const {
    if (BivoUtil::IsTutorialMatch(refDiff, refBoardNum)) {
        return nullptr;
    }
    const auto it = savedFinishedMap.find(BivoUtil::CalculateBoardKey(refDiff, refBoardNum));
    return it == savedFinishedMap.end() ? nullptr : it->second.get();
}

std::int32_t BivoSaveManager::GetCountOfBoardsByDiff(BivoDifficultyType refDiffType) {
    std::int32_t& cached = cachedBoardsCount[DiffIndex(refDiffType)];
    if (cached > 0) {
        return cached;
    }
    cached = static_cast<std::int32_t>(
        std::count_if(staticBoardsList.begin(), staticBoardsList.end(),
                      [refDiffType](const auto& b) { return b->diffType == refDiffType; }));
    return cached;
}

// ---- Opening a board.

void BivoSaveManager::StartOrContinueSelectedMatch() {
    const BivoDifficultyType diff = host_.GetSelectedDiff();
    const std::int32_t boardNum = host_.GetSelectedBoardNum();
    std::shared_ptr<BivoStaticBoardRaw> board = GetStaticBoardData(diff, boardNum);
    if (!board) {
        throw GameError(FormatComposite("No board to open: {0} {1}",
                                        BivoDifficultyTypeMethods::GetStringOfType(diff),
                                        boardNum));
    }
    const BivoDynamicBoardOngoingSaveRaw* ongoing = GetSaveOngoingData(diff, boardNum);
    const BivoDynamicBoardFinishedDataRaw* finished = GetSaveFinishedData(diff, boardNum);
    std::unique_ptr<BivoCurrentMatch> match = BivoCurrentMatch::BuildFromStatic(
        std::move(board), finished != nullptr ? finished->bestTimeSecs : 0,
        host_.BuildMatchEnvironment());
    match->LoadMatchStateFromSave(
        ongoing != nullptr ? std::optional<BivoOngoingMatchSaveData>(ongoing->ToMatchSaveData())
                           : std::nullopt);
    host_.SetCurrentMatch(std::move(match));
}

// ---- Records in memory.

void BivoSaveManager::AddOngoingMatch(OngoingPtr record) {
    RemoveFromList(savedOngoingList, record->keyInt);
    savedOngoingMap[record->keyInt] = record;
    savedOngoingList.push_back(std::move(record));
}

void BivoSaveManager::AddFinishedMatch(FinishedPtr record) {
    if (savedFinishedMap.count(record->keyInt) > 0) {
        RemoveFromList(savedFinishedList, record->keyInt);
    }
    savedFinishedMap[record->keyInt] = record;
    savedFinishedList.push_back(std::move(record));
}

void BivoSaveManager::RemoveOngoingMatch(const BivoDynamicBoardOngoingSaveRaw& record) {
    const std::int32_t key = record.keyInt;  // the record may die with its last holder below
    RemoveFromList(savedOngoingList, key);
    savedOngoingMap.erase(key);
}

void BivoSaveManager::DeleteOngoingMatchFromMem(BivoDifficultyType diffType,
                                                std::int32_t boardNum) {
    const auto it = savedOngoingMap.find(BivoUtil::CalculateBoardKey(diffType, boardNum));
    if (it != savedOngoingMap.end()) {
        RemoveOngoingMatch(*it->second);
    }
}

// ---- Saving.

void BivoSaveManager::SaveOngoingMatch(
    const std::optional<BivoDynamicBoardOngoingSaveRaw>& ongoingDataRaw) {
    if (!ongoingDataRaw ||
        BivoUtil::IsTutorialMatch(ongoingDataRaw->diffType, ongoingDataRaw->boardNum)) {
        return;
    }
    AddOngoingMatch(std::make_shared<const BivoDynamicBoardOngoingSaveRaw>(*ongoingDataRaw));
    WriteOngoingMatchesFileNow();
}

void BivoSaveManager::SaveOngoingMatch(const std::optional<BivoOngoingMatchSaveData>& ongoingData) {
    if (!ongoingData) {
        return;
    }
    SaveOngoingMatch(std::optional<BivoDynamicBoardOngoingSaveRaw>(
        BivoDynamicBoardOngoingSaveRaw::FromMatchSaveData(*ongoingData)));
}

void BivoSaveManager::SaveFinishedMatch(
    const std::optional<BivoDynamicBoardFinishedDataRaw>& finishedDataRaw) {
    if (!finishedDataRaw ||
        BivoUtil::IsTutorialMatch(finishedDataRaw->diffType, finishedDataRaw->boardNum)) {
        return;
    }
    AddFinishedMatch(std::make_shared<const BivoDynamicBoardFinishedDataRaw>(*finishedDataRaw));
    WriteFinishedMatchesFileNow();
    DeleteOngoingMatchFromMem(finishedDataRaw->diffType, finishedDataRaw->boardNum);
    WriteOngoingMatchesFileNow();
}

void BivoSaveManager::SaveFinishedMatch(
    const std::optional<BivoFinishedMatchSaveData>& finishedData) {
    if (!finishedData) {
        return;
    }
    SaveFinishedMatch(std::optional<BivoDynamicBoardFinishedDataRaw>(
        BivoDynamicBoardFinishedDataRaw::FromMatchSaveData(*finishedData)));
}

bool BivoSaveManager::WriteSaveFileNow(const std::string& text, bool ongoing,
                                       const char* errorCode) {
    const auto path = [&](SaveFileType type) {
        return ongoing ? GetOngoingMatchesFullPath(type) : GetFinishedMatchesFullPath(type);
    };
    try {
        const std::filesystem::path temp = path(SaveFileType::TEMP_WRITE);
        const std::filesystem::path main = path(SaveFileType::MAIN_FILE);
        EnsureFolderExists(dataFolder_);  // the folder may have been removed meanwhile
        if (files_.Exists(temp)) {
            files_.Delete(temp);
        }
        files_.WriteAllText(temp, text);
        if (files_.Exists(main)) {
            files_.ReplaceWithBackup(temp, main, path(SaveFileType::PREV_FILE));
        } else {
            files_.Move(temp, main);
        }
        return true;
    } catch (const std::exception& e) {
        host_.ReportError(errorCode, e.what());
        return false;
    }
}

void BivoSaveManager::WriteOngoingMatchesFileNow() {
    int removed = 0;
    while (savedOngoingList.size() >=
               static_cast<std::size_t>(BivoUtil::MAX_ONGOING_SAVED_MATCHES) &&
           removed < MAX_ONGOING_REMOVED_PER_WRITE) {
        const OngoingPtr oldest = savedOngoingList.front();
        RemoveOngoingMatch(*oldest);
        ++removed;
    }
    if (removed >= 9) {
        Log::Warning("ERROR deleting old ongoing matches?");
    }
    WriteSaveFileNow(JoinSaveLines(savedOngoingList), true, "ERROR_WRITE_ONGOING_MATCHES");
}

void BivoSaveManager::WriteFinishedMatchesFileNow() {
    if (WriteSaveFileNow(JoinSaveLines(savedFinishedList), false, "ERROR_WRITE_FINISHED_MATCHES")) {
        Log::Dev("WriteFinishedMatchesFileNow - saved matches: " +
                 std::to_string(savedFinishedList.size()));
    }
}

// ---- Migration and reset.

void BivoSaveManager::ExecuteMigrationDeleteOngoingMatchesOldBoardsV1() {
    if (prefs_.HasExecutedMigrationDeleteOngoingOldBoardsV1()) {
        return;
    }
    prefs_.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    Log::Info("Executing Migration v1");
    std::vector<OngoingPtr> toDelete;
    for (const OngoingPtr& r : savedOngoingList) {
        const bool oldEasy = r->diffType == BivoDifficultyType::EASY && r->boardNum >= 3;
        if (oldEasy || r->diffType == BivoDifficultyType::MEDIUM ||
            r->diffType == BivoDifficultyType::HARD) {
            toDelete.push_back(r);
        }
    }
    if (toDelete.empty()) {
        return;
    }
    Log::Info("Migration - Deleting " + std::to_string(toDelete.size()) + " ongoing matches");
    for (const OngoingPtr& r : toDelete) {
        RemoveOngoingMatch(*r);
    }
    WriteOngoingMatchesFileNow();
}

void BivoSaveManager::DeleteAllSaveFiles() {
    Log::Info("Deleting all save files");
    savedOngoingList.clear();
    savedOngoingMap.clear();
    savedFinishedList.clear();
    savedFinishedMap.clear();
    WriteOngoingMatchesFileNow();
    WriteFinishedMatchesFileNow();
}

// ---- Paths.

std::filesystem::path BivoSaveManager::GetOngoingMatchesFullPath(SaveFileType fileType) const {
    return dataFolder_ / ("save_ongoing" + BivoUtil::GetFilenameSuffix(fileType) + ".txt");
}

std::filesystem::path BivoSaveManager::GetFinishedMatchesFullPath(SaveFileType fileType) const {
    return dataFolder_ / ("save_finished" + BivoUtil::GetFilenameSuffix(fileType) + ".txt");
}

}  // namespace bivo
