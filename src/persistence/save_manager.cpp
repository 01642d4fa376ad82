#include "persistence/save_manager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <functional>
#include <unordered_set>

#include "model/current_match.h"
#include "model/text_fields.h"
#include "model/util.h"
#include "persistence/save_file_write.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"
#include "platform/storage/data_folder.h"

namespace bivo {
namespace {

// Pieces of up to this length are passed over silently as blank, with no log line and no refused
// board.
constexpr std::size_t MIN_BOARD_LINE_LENGTH = 5;
// Bounds the trimming loop of one write; a list that is far too long shrinks over several writes.
constexpr int MAX_ONGOING_REMOVED_PER_WRITE = 10;

// The enum's number serves directly as an index into cachedBoardsCount, so the values must stay
// within that array.
std::size_t DiffIndex(BivoDifficultyType diff) {
    return static_cast<std::size_t>(diff);
}

// Takes the key by value because erasing may destroy the record it was read from. Does nothing
// when no record has the key.
template <typename Ptr>
void RemoveFromList(std::vector<Ptr>& list, std::int32_t key) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [key](const Ptr& r) { return r->keyInt == key; }),
        list.end());
}

// The file's text: the lines of unlisted boards as read, then every record's line.
template <typename Ptr>
std::string JoinSaveLines(const std::string& unlisted, const std::vector<Ptr>& list) {
    // The length is added up first, one extra character per line end, so the text is built without
    // growing again and again.
    std::size_t size = unlisted.size();
    for (const Ptr& r : list) {
        size += r->fullSaveString.size() + 1;
    }
    std::string text;
    text.reserve(size);
    // The unlisted text needs no separator, since AddReadRecords ends each of its lines with a
    // line end.
    text += unlisted;
    for (const Ptr& r : list) {
        text += r->fullSaveString;
        text += '\n';
    }
    return text;
}

// One save file as read at start-up.
template <typename Record>
struct SaveFileContent {
    std::vector<std::shared_ptr<const Record>> records;  // every line that reads, in file order
    bool present = false;                                // the file exists (read or not)
    bool unreadable = false;                             // it exists but could not be read
    std::size_t badLines = 0;  // lines that do not read as a record (junk, a line cut short)
};

bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](unsigned char c) { return c == ' ' || c == '\t'; });
}

template <typename Record>
SaveFileContent<Record> ReadSaveFile(FileOperations& files, const std::filesystem::path& path,
                                     const std::function<void(const std::string&)>& onFailure) {
    SaveFileContent<Record> content;
    std::string text;
    try {
        if (!files.Exists(path)) {
            return content;
        }
        content.present = true;
        text = files.ReadAllText(path);
    } catch (const std::exception& e) {
        content.unreadable = true;
        if (onFailure) {
            onFailure(e.what());
        }
        return content;
    }
    // A final line without its line end reads like any other, unless it is a line cut short:
    // then it is not the game's own text of the record it reads as.
    const bool lastLineOpen = !text.empty() && text.back() != '\n' && text.back() != '\r';
    std::vector<std::string> lines = SplitTextLines(text);
    text = std::string();
    content.records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (IsBlankLine(line)) {
            continue;  // reads as nothing, and loses nothing
        }
        auto record = Record::BuildFromTextLine(line);
        if (record && lastLineOpen && i + 1 == lines.size() && record->fullSaveString != line) {
            record.reset();
        }
        if (record) {
            content.records.push_back(std::make_shared<const Record>(std::move(*record)));
        } else {
            ++content.badLines;
        }
    }
    return content;
}

// The last record of each board, in the order of those last records (a later line for the same
// board replaces an earlier one and takes its place at the end). Linear in the number of lines.
template <typename Ptr>
std::vector<Ptr> KeepLastPerBoard(std::vector<Ptr> records) {
    // Maps each board to the index of its last record. Keys 7, 9, 7 give 7 -> 2 and 9 -> 1, so
    // indexes 1 and 2 are kept and the order becomes 9, 7.
    std::unordered_map<std::int32_t, std::size_t> last;
    last.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        last[records[i]->keyInt] = i;
    }
    std::vector<Ptr> kept;
    kept.reserve(last.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (last[records[i]->keyInt] == i) {
            // The move empties records[i], which does no harm because the loop only looks at later
            // indexes from here on.
            kept.push_back(std::move(records[i]));
        }
    }
    return kept;
}

// Records of the backup whose board the main file lacks, backup order.
template <typename Ptr>
std::vector<Ptr> MissingFromMain(const std::vector<Ptr>& main, const std::vector<Ptr>& backup) {
    std::unordered_set<std::int32_t> inMain;
    inMain.reserve(main.size());
    for (const Ptr& r : main) {
        inMain.insert(r->keyInt);
    }
    std::vector<Ptr> missing;
    // The backup is reduced to one record per board first, so the result holds no board twice.
    for (const Ptr& r : KeepLastPerBoard(backup)) {
        if (inMain.count(r->keyInt) == 0) {
            missing.push_back(r);
        }
    }
    return missing;
}

std::filesystem::path DamagedName(const std::filesystem::path& main) {
    std::filesystem::path aside = main;
    // Appended after the extension: a file x.txt is kept as x.txt.damaged.
    aside += ".damaged";
    return aside;
}

}  // namespace

// Reads nothing. Lookups find no board or save until InitializeReadBoards has run.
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
    // Before the saves: a save of a generated board is only kept with its board.
    ReadGeneratedBoards();
    ReadDailyResults();
    // Finished first: whether the ongoing file lost a board depends on which boards were won.
    ReadAllFinishedMatchesToMemory();
    ReadAllOngoingMatchesToMemory();
    ExecuteMigrationDeleteOngoingMatchesOldBoardsV1();
}

void BivoSaveManager::ReadAllStaticBoardsToMemory() {
    for (BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
        std::vector<std::int32_t> refused;
        AddReadStaticBoards(ReadStaticBoardsFileOfDiff(diff, &refused));
        for (const std::int32_t boardNum : refused) {
            const std::int32_t key = BivoUtil::CalculateBoardKey(diff, boardNum);
            // A refused line makes a board unavailable only if no other line supplied that number,
            // so this test has to follow AddReadStaticBoards.
            if (staticBoardsMap.count(key) == 0) {
                unavailableBoardKeys.insert(key);
            }
        }
    }
}

std::string BivoSaveManager::GetStaticBoardsFilename(BivoDifficultyType diffType) {
    std::string name = BivoDifficultyTypeMethods::GetStringOfType(diffType);
    // The lambda takes an unsigned char because std::tolower is undefined for negative char
    // values. A difficulty text EASY gives boards_easy.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return FormatComposite("boards_{0}", name);
}

namespace {

// The board number of a refused board line of the list's difficulty, when its first two fields
// still read; none otherwise (or for a number no page can show).
std::optional<std::int32_t> ReadRefusedBoardNum(std::string_view line,
                                                BivoDifficultyType diffType) {
    try {
        const auto fields = SplitFields(line, ';');
        // The field count is tested before either field is read. A line of another difficulty
        // gives none, so it cannot mark a board of this list as unavailable.
        if (fields.size() < 2 ||
            ParseInt32(fields[0]) != BivoDifficultyTypeMethods::GetDiffNumFromType(diffType)) {
            return std::nullopt;
        }
        const std::int32_t boardNum = ParseInt32(fields[1]);
        // The board key holds the difficulty in units of 100000, so a larger number would run into
        // the keys of another difficulty.
        if (boardNum < 1 || boardNum >= 100000) {
            return std::nullopt;
        }
        return boardNum;
    } catch (const GameError&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<std::shared_ptr<BivoStaticBoardRaw>> BivoSaveManager::ReadStaticBoardsFileOfDiff(
    BivoDifficultyType diffType, std::vector<std::int32_t>* refusedBoardNums) const {
    const std::string name = GetStaticBoardsFilename(diffType);
    const std::optional<std::string> text = resources_.LoadTextResource(name);
    if (!text) {
        throw GameError("ERROR reading boards - resource not found: " +
                        resources_.DescribeResource(name));
    }
    std::vector<std::shared_ptr<BivoStaticBoardRaw>> boards;
    const std::string_view all(*text);
    std::size_t start = 0;
    std::int32_t lineNumber = 0;
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        ++lineNumber;
        const std::string_view piece = all.substr(start, end - start);
        start = end + 1;
        if (piece.size() <= MIN_BOARD_LINE_LENGTH) {
            continue;
        }
        try {
            auto board = BivoStaticBoardRaw::BuildFromTextLine(piece, false);
            if (board->diffType != diffType) {
                throw GameError("ERROR reading boards - Diff not expected: " +
                                BivoDifficultyTypeMethods::GetStringOfType(diffType));
            }
            // Opening a board whose lists do not fit its size would fail half-way through the
            // match; such a board is refused here, and the rest of the list plays.
            board->CheckListsMatchSize(true);
            boards.push_back(std::move(board));
        } catch (const std::exception& e) {
            Log::Error(FormatComposite("ERROR reading boards - board skipped: {0} line {1}: {2}",
                                       name, lineNumber, Log::Escape(e.what())));
            if (refusedBoardNums != nullptr) {
                if (const auto boardNum = ReadRefusedBoardNum(piece, diffType)) {
                    refusedBoardNums->push_back(*boardNum);
                }
            }
        }
    }
    return boards;
}

void BivoSaveManager::AddReadStaticBoards(std::vector<std::shared_ptr<BivoStaticBoardRaw>> boards) {
    // The sort is stable so that boards with equal numbers keep their order in the file; the first
    // of them then wins the emplace below.
    std::stable_sort(boards.begin(), boards.end(),
                     [](const auto& a, const auto& b) { return a->boardNum < b->boardNum; });
    for (auto& board : boards) {
        // The map takes a copy of the pointer, so the board is still there for the log line or for
        // the move into the list. Map and list share one object.
        if (!staticBoardsMap.emplace(board->keyInt, board).second) {
            // The first board of a number plays; a repeated one is left out.
            Log::Error(FormatComposite("ERROR reading boards - Board number repeated: {0} {1}",
                                       BivoDifficultyTypeMethods::GetStringOfType(board->diffType),
                                       board->boardNum));
            continue;
        }
        staticBoardsList.push_back(std::move(board));
    }
}

// True for a board whose line exists but was refused, false both for one that loaded and for a
// number not in the list.
bool BivoSaveManager::IsStaticBoardUnavailable(BivoDifficultyType refDiff,
                                               std::int32_t refBoardNum) const {
    return unavailableBoardKeys.count(BivoUtil::CalculateBoardKey(refDiff, refBoardNum)) > 0;
}

template <typename Ptr>
void BivoSaveManager::AddReadRecords(std::vector<Ptr> records, std::vector<Ptr>& list,
                                     std::unordered_map<std::int32_t, Ptr>& map,
                                     std::string& unlisted) {
    for (Ptr& record : KeepLastPerBoard(std::move(records))) {
        // A record of a board that is not in the lists is kept as text and written back with every
        // save, so progress survives a list that lacks the board.
        if (staticBoardsMap.count(record->keyInt) == 0) {
            unlisted += record->fullSaveString;
            unlisted += '\n';
            continue;
        }
        // KeepLastPerBoard leaves one record per board, so this replaces only a record that was in
        // memory before the call.
        if (map.count(record->keyInt) > 0) {
            RemoveFromList(list, record->keyInt);
        }
        // The map copies the pointer before the list takes it by move; the other way round the map
        // would hold null.
        map[record->keyInt] = record;
        list.push_back(std::move(record));
    }
}

bool BivoSaveManager::KeepDamagedFileAside(const std::filesystem::path& main) {
    if (writesDisabled_) {
        return false;  // a copy that must not write renames nothing either
    }
    try {
        if (files_.Exists(main)) {
            files_.Move(main, DamagedName(main));
        }
        return true;
    } catch (const std::exception& e) {
        Log::Warning(std::string("Could not keep the damaged save file aside: ") + e.what());
        return false;
    }
}

namespace {

// The one log line of a recovery from the backup.
void LogRecovery(const std::filesystem::path& main, const std::filesystem::path& backup,
                 bool present, bool unreadable, std::size_t badLines, std::size_t recovered,
                 bool keptAside) {
    // The first matching cause is the one logged: missing, then unreadable, then bad lines. What
    // remains is a file that reads well but has fewer boards than its backup.
    std::string what = !present       ? "is missing"
                       : unreadable   ? "could not be read"
                       : badLines > 0 ? FormatComposite("is damaged ({0} bad lines)", badLines)
                                      : std::string("lacks boards of its backup");
    // keptAside is also true when there was no file to move, so present is tested with it before a
    // kept file is mentioned.
    Log::Warning(FormatComposite(
        "Save file {0} {1}: {2} boards read from {3}{4}", main.filename().string(), what, recovered,
        backup.filename().string(),
        present && keptAside
            ? "; the damaged file is kept as " + DamagedName(main).filename().string()
            : std::string()));
}

}  // namespace

void BivoSaveManager::ReadAllOngoingMatchesToMemory() {
    if (dataFolder_.empty()) {
        return;  // no data folder is known: nothing to read (never the working directory)
    }
    const std::filesystem::path main = GetOngoingMatchesFullPath(SaveFileType::MAIN_FILE);
    const std::filesystem::path backup = GetOngoingMatchesFullPath(SaveFileType::PREV_FILE);
    auto file = ReadSaveFile<BivoDynamicBoardOngoingSaveRaw>(
        files_, main,
        [this](const std::string& why) { host_.ReportError("ERROR_READ_ONGOING_MATCHES", why); });
    auto prev = ReadSaveFile<BivoDynamicBoardOngoingSaveRaw>(files_, backup, {});
    std::vector<OngoingPtr> missing = MissingFromMain(file.records, prev.records);
    // The save of a win removed the board's line: a won board never comes back in progress.
    std::erase_if(missing,
                  [this](const OngoingPtr& r) { return savedFinishedMap.count(r->keyInt) > 0; });
    // A save removes an ongoing line only when its board was won, or when the bound of 19 drops
    // the least recently saved board: any other board lost since the backup is damage.
    const bool damaged = !file.present || file.unreadable || file.badLines > 0;
    const bool boardsLost = KeepLastPerBoard(file.records).size() + 1 <
                            static_cast<std::size_t>(BivoUtil::MAX_ONGOING_SAVED_MATCHES);
    const bool recover = !missing.empty() && (damaged || boardsLost);
    bool aside = false;
    if (recover) {
        aside = KeepDamagedFileAside(main);
        LogRecovery(main, backup, file.present, file.unreadable, file.badLines, missing.size(),
                    aside);
        missing.insert(missing.end(), file.records.begin(), file.records.end());
        file.records = std::move(missing);
    }
    AddReadRecords(std::move(file.records), savedOngoingList, savedOngoingMap,
                   unlistedOngoingLines_);
    if (recover) {
        WriteRecoveredFile(main, aside, true);
    }
}

void BivoSaveManager::ReadAllFinishedMatchesToMemory() {
    if (dataFolder_.empty()) {
        return;
    }
    const std::filesystem::path main = GetFinishedMatchesFullPath(SaveFileType::MAIN_FILE);
    const std::filesystem::path backup = GetFinishedMatchesFullPath(SaveFileType::PREV_FILE);
    auto file = ReadSaveFile<BivoDynamicBoardFinishedDataRaw>(
        files_, main,
        [this](const std::string& why) { host_.ReportError("ERROR_READ_FINISHED_MATCHES", why); });
    auto prev = ReadSaveFile<BivoDynamicBoardFinishedDataRaw>(files_, backup, {});
    // No save ever removes a finished board: every board of the backup the main file lacks was
    // lost from it.
    std::vector<FinishedPtr> missing = MissingFromMain(file.records, prev.records);
    const bool recover = !missing.empty();
    bool aside = false;
    if (recover) {
        aside = KeepDamagedFileAside(main);
        LogRecovery(main, backup, file.present, file.unreadable, file.badLines, missing.size(),
                    aside);
        missing.insert(missing.end(), file.records.begin(), file.records.end());
        file.records = std::move(missing);
    }
    AddReadRecords(std::move(file.records), savedFinishedList, savedFinishedMap,
                   unlistedFinishedLines_);
    if (recover) {
        WriteRecoveredFile(main, aside, false);
    }
}

// The merged records are written at once: with the damaged file moved aside, the next start
// would otherwise read the backup alone and lose what only the damaged file held. When that
// write fails the damaged file goes back in place, so the next start recovers again.
void BivoSaveManager::WriteRecoveredFile(const std::filesystem::path& main, bool movedAside,
                                         bool ongoing) {
    if (writesDisabled_) {
        return;  // another copy owns the folder: it reads the same files and recovers itself
    }
    const bool written = ongoing ? WriteOngoingMatchesFileNow() : WriteFinishedMatchesFileNow();
    if (written || !movedAside) {
        return;
    }
    try {
        if (!files_.Exists(main)) {
            files_.Move(DamagedName(main), main);
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("Could not put the damaged save file back: ") + e.what());
    }
}

// ---- Queries.

std::shared_ptr<BivoStaticBoardRaw> BivoSaveManager::GetStaticBoardData(
    BivoDifficultyType refDiff, std::int32_t refBoardNum) const {
    const auto it = staticBoardsMap.find(BivoUtil::CalculateBoardKey(refDiff, refBoardNum));
    return it == staticBoardsMap.end() ? nullptr : it->second;
}

// The pointer belongs to the saved record and may dangle once that board is saved again, removed
// or dropped by the limit, so use it at once. Null when there is no save.
const BivoDynamicBoardOngoingSaveRaw* BivoSaveManager::GetSaveOngoingData(
    BivoDifficultyType refDiff, std::int32_t refBoardNum) const {
    if (BivoUtil::IsTutorialMatch(refDiff, refBoardNum)) {
        return nullptr;
    }
    const auto it = savedOngoingMap.find(BivoUtil::CalculateBoardKey(refDiff, refBoardNum));
    return it == savedOngoingMap.end() ? nullptr : it->second.get();
}

// Null for the tutorial, which the save methods skip as well, and for a board not yet won. Saving
// the board again can end the pointer's life.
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
    // Zero stands for not counted yet, so a call made before the boards are read does not fix a
    // wrong count; a difficulty without boards is counted anew each time.
    if (cached > 0) {
        return cached;
    }
    const auto ofDiff = [refDiffType](const auto& b) { return b->diffType == refDiffType; };
    // Integer division takes the difficulty out of the key: 200015 / 100000 is 2.
    const auto unavailable = [refDiffType](std::int32_t key) {
        return key / 100000 == static_cast<std::int32_t>(refDiffType);
    };
    // Boards whose lines were refused are included, so the count can exceed the number of boards
    // that open.
    cached = static_cast<std::int32_t>(
        std::count_if(staticBoardsList.begin(), staticBoardsList.end(), ofDiff) +
        std::count_if(unavailableBoardKeys.begin(), unavailableBoardKeys.end(), unavailable));
    return cached;
}

// ---- Opening a board.

void BivoSaveManager::StartOrContinueSelectedMatch() {
    // Set before the pending message is passed on, since TellPlayerSavesNotKept only stores the
    // reason while no board has been opened.
    boardOpened_ = true;
    if (pendingNotKept_) {
        TellPlayerSavesNotKept(*pendingNotKept_);
    }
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
    // A board without a finished record gets a best time of 0.
    std::unique_ptr<BivoCurrentMatch> match = BivoCurrentMatch::BuildFromStatic(
        std::move(board), finished != nullptr ? finished->bestTimeSecs : 0,
        host_.BuildMatchEnvironment());
    // Called with or without a save; an empty optional tells the match that there is no saved
    // state to restore.
    match->LoadMatchStateFromSave(
        ongoing != nullptr ? std::optional<BivoOngoingMatchSaveData>(ongoing->ToMatchSaveData())
                           : std::nullopt);
    // Handed over last, so an error while building or loading leaves the host's current match as
    // it was.
    host_.SetCurrentMatch(std::move(match));
}

// ---- Records in memory.

void BivoSaveManager::AddOngoingMatch(OngoingPtr record) {
    RemoveFromList(savedOngoingList, record->keyInt);
    RemoveFromList(wonBeforeFinishedWritten_, record->keyInt);
    savedOngoingMap[record->keyInt] = record;
    savedOngoingList.push_back(std::move(record));
}

void BivoSaveManager::AddFinishedMatch(FinishedPtr record) {
    // Asking the map first spares a pass through the list when a board is won for the first time.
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

// Changes memory only; the caller has to write the ongoing file afterwards. A board without an
// ongoing save is ignored.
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
    // With no data or for the tutorial, neither memory nor the file is touched.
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
    // Naming the optional's type selects the overload for raw records, which does the checks and
    // the writing.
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
    const bool finishedOnDisk = WriteFinishedMatchesFileNow();
    RecordDailyResultIfDaily(*finishedDataRaw);
    const auto ongoing = savedOngoingMap.find(finishedDataRaw->keyInt);
    if (ongoing != savedOngoingMap.end()) {
        if (!finishedOnDisk && !writesDisabled_) {
            // Until the win reaches the disk, the board's ongoing line stays in its file.
            wonBeforeFinishedWritten_.push_back(ongoing->second);
        }
        RemoveOngoingMatch(*ongoing->second);
    }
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
    if (writesDisabled_) {
        return false;
    }
    const auto path = [&](SaveFileType type) {
        return ongoing ? GetOngoingMatchesFullPath(type) : GetFinishedMatchesFullPath(type);
    };
    try {
        WriteSaveFileWithBackup(files_, dataFolder_,
                                {path(SaveFileType::MAIN_FILE), path(SaveFileType::TEMP_WRITE),
                                 path(SaveFileType::PREV_FILE)},
                                text);
    } catch (const std::exception& e) {
        WriteFailed(ongoing ? ongoingBehind_ : finishedBehind_, errorCode, e.what());
        return false;
    }
    SaveFileWritten(ongoing);
    return true;
}

void BivoSaveManager::WriteFailed(bool& behind, const char* errorCode, const std::string& why) {
    behind = true;
    if (writeFailing_) {
        return;  // reported when the outage began
    }
    writeFailing_ = true;
    host_.ReportError(errorCode, why);
    Log::Warning("Saving failed: progress is kept in memory and saved when writing works again");
    TellPlayerSavesNotKept(BivoSavesNotKeptReason::WRITE_FAILED);
}

// Every save file that was written completely and put in place passes here: the point where a
// save is on the disk.
void BivoSaveManager::SaveFileWritten(bool ongoing) {
    (ongoing ? ongoingBehind_ : finishedBehind_) = false;
    if (!ongoing && !wonBeforeFinishedWritten_.empty()) {
        // Those wins are on the disk now: their ongoing lines can go.
        wonBeforeFinishedWritten_.clear();
        ongoingBehind_ = true;
    }
    if (!writeFailing_) {
        return;
    }
    // The other file may hold records that failed to be written during the outage; a failure
    // of that write stays part of the same outage (no second report).
    if (ongoing && finishedBehind_) {
        WriteFinishedMatchesFileNow();
    } else if (!ongoing && ongoingBehind_) {
        WriteOngoingMatchesFileNow();
    }
    if (writeFailing_ && generatedBehind_) {
        WriteGeneratedBoardsFileNow();
    }
    if (writeFailing_ && dailyBehind_) {
        WriteDailyResultsFileNow();
    }
    EndOutageIfCaughtUp();
}

void BivoSaveManager::EndOutageIfCaughtUp() {
    if (writeFailing_ && !ongoingBehind_ && !finishedBehind_ && !generatedBehind_ &&
        !dailyBehind_) {
        writeFailing_ = false;
        pendingNotKept_.reset();
        Log::Info("Saving works again");
    }
}

void BivoSaveManager::TellPlayerSavesNotKept(BivoSavesNotKeptReason reason) {
    // Only one reason is held; a later one replaces it.
    if (!boardOpened_) {
        pendingNotKept_ = reason;  // nobody would see it now: when the next board opens
        return;
    }
    pendingNotKept_.reset();
    host_.ShowSavesNotKept(reason);
}

// From here on saves change memory only, and the backups are not deleted either.
void BivoSaveManager::DisableWritesForThisRun() {
    writesDisabled_ = true;
    TellPlayerSavesNotKept(BivoSavesNotKeptReason::OTHER_INSTANCE);
}

void BivoSaveManager::RetryUnwrittenSaves() {
    if (!HasUnwrittenRecords()) {
        return;
    }
    if (finishedBehind_) {
        WriteFinishedMatchesFileNow();  // a success writes the ongoing file too
    } else {
        WriteOngoingMatchesFileNow();
    }
}

bool BivoSaveManager::WriteOngoingMatchesFileNow() {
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
    std::string kept = unlistedOngoingLines_;
    for (const OngoingPtr& r : wonBeforeFinishedWritten_) {
        kept += r->fullSaveString;
        kept += '\n';
    }
    return WriteSaveFileNow(JoinSaveLines(kept, savedOngoingList), true,
                            "ERROR_WRITE_ONGOING_MATCHES");
}

bool BivoSaveManager::WriteFinishedMatchesFileNow() {
    if (!WriteSaveFileNow(JoinSaveLines(unlistedFinishedLines_, savedFinishedList), false,
                          "ERROR_WRITE_FINISHED_MATCHES")) {
        return false;
    }
    Log::Dev("WriteFinishedMatchesFileNow - saved matches: " +
             std::to_string(savedFinishedList.size()));
    return true;
}

// ---- Migration and reset.

void BivoSaveManager::ExecuteMigrationDeleteOngoingMatchesOldBoardsV1() {
    if (prefs_.HasExecutedMigrationDeleteOngoingOldBoardsV1()) {
        return;
    }
    prefs_.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    // Only settings kept from an earlier run can be older than the board lists. New, recovered
    // or in-memory settings (deleted, damaged or locked) say nothing about the save files, which
    // this version may well have written: they never cost a board.
    if (!prefs_.AreSettingsOfAnEarlierVersion()) {
        Log::Info("Migration v1 not needed: the settings are new");
        return;
    }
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
    // The backup still holds the deleted boards; it would be read as a loss at the next start.
    RemoveBackup(GetOngoingMatchesFullPath(SaveFileType::PREV_FILE));
}

void BivoSaveManager::DeleteAllSaveFiles() {
    Log::Info("Deleting all save files");
    savedOngoingList.clear();
    savedOngoingMap.clear();
    savedFinishedList.clear();
    savedFinishedMap.clear();
    unlistedOngoingLines_.clear();
    unlistedFinishedLines_.clear();
    dailyResults_ = BivoDailyResults();
    wonBeforeFinishedWritten_.clear();
    WriteOngoingMatchesFileNow();
    WriteFinishedMatchesFileNow();
    WriteDailyResultsFileNow();
    RemoveBackup(BivoSaveFilePaths::InFolder(dataFolder_, DAILY_RESULTS_FILE).prev);
    // Otherwise the next start would read the deleted boards back from the backups.
    RemoveBackup(GetOngoingMatchesFullPath(SaveFileType::PREV_FILE));
    RemoveBackup(GetFinishedMatchesFullPath(SaveFileType::PREV_FILE));
}

void BivoSaveManager::RemoveBackup(const std::filesystem::path& backup) {
    // With writes off, the files on disk are left as they are.
    if (writesDisabled_) {
        return;
    }
    try {
        // A failure is only logged, so the caller goes on; a backup that stays may bring its
        // boards back at the next start.
        files_.Delete(backup);
    } catch (const std::exception& e) {
        Log::Warning(std::string("Could not remove the save backup: ") + e.what());
    }
}

// ---- Paths.

std::filesystem::path BivoSaveManager::GetOngoingMatchesFullPath(SaveFileType fileType) const {
    // With an empty data folder this is a bare file name in the working directory, which is why
    // both read methods return early in that case.
    return dataFolder_ / ("save_ongoing" + BivoUtil::GetFilenameSuffix(fileType) + ".txt");
}

// Main, backup and temporary file differ only in their suffix and share one folder.
std::filesystem::path BivoSaveManager::GetFinishedMatchesFullPath(SaveFileType fileType) const {
    return dataFolder_ / ("save_finished" + BivoUtil::GetFilenameSuffix(fileType) + ".txt");
}

}  // namespace bivo
