// The save manager's boards made on the device (generated_boards.txt) and the daily results
// (daily_results.txt).

#include <algorithm>
#include <exception>

#include "model/board_numbers.h"
#include "model/util.h"
#include "persistence/save_file_write.h"
#include "persistence/save_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/storage/file_operations.h"

namespace bivo {

// Joins the backup and the main file into one text, backup first, so a board present in both is
// kept from the backup's line. Each file has its own try: a failed read is reported and the other
// file still counts. With neither file present the result is empty.
std::string BivoSaveManager::ReadFileAndBackup(const char* baseName, const char* errorCode) {
    const BivoSaveFilePaths paths = BivoSaveFilePaths::InFolder(dataFolder_, baseName);
    std::string text;
    for (const auto& path : {paths.prev, paths.main}) {
        try {
            if (files_.Exists(path)) {
                text += files_.ReadAllText(path);
                // Keeps the backup's last line from running into the main file's first one when
                // the backup has no final line break. The blank lines this can produce are skipped
                // by ReadGeneratedBoards.
                text += '\n';
            }
        } catch (const std::exception& e) {
            host_.ReportError(errorCode, e.what());
        }
    }
    return text;
}

void BivoSaveManager::ReadGeneratedBoards() {
    std::int32_t bad = 0;
    for (const std::string& line :
         SplitTextLines(ReadFileAndBackup(GENERATED_BOARDS_FILE, "ERROR_READ_GENERATED_BOARDS"))) {
        if (line.empty()) {
            continue;
        }
        // The try sits inside the loop, so a damaged line costs just itself; the lines after it
        // are still read.
        try {
            auto board = BivoStaticBoardRaw::BuildFromTextLine(line, false);
            board->CheckListsMatchSize(true);
            // The backup and the main file hold the same boards: the second is no error.
            if (staticBoardsMap.count(board->keyInt) == 0 && !KeepGeneratedBoard(board)) {
                // The key is known to be new here, so a refusal means that the board number is
                // neither endless nor daily.
                ++bad;
            }
        } catch (const std::exception&) {
            ++bad;
        }
    }
    if (bad > 0) {
        Log::Warning(FormatComposite("Generated boards: {0} lines skipped", bad));
    }
}

// Changes memory only, so reading the file at start-up does not write it again; AddGeneratedBoard
// does the writing. A refused board leaves everything untouched. Both kinds enter the map and
// generatedBoards_, but a daily board stays out of staticBoardsList and its counts.
bool BivoSaveManager::KeepGeneratedBoard(std::shared_ptr<BivoStaticBoardRaw> board) {
    const std::size_t diff = static_cast<std::size_t>(board->diffType);
    const bool endless = BivoBoardNumbers::IsEndlessBoardNum(board->boardNum);
    const bool daily = BivoBoardNumbers::IsDailyBoardNum(board->boardNum);
    if ((!endless && !daily) || staticBoardsMap.count(board->keyInt) > 0) {
        return false;
    }
    staticBoardsMap.emplace(board->keyInt, board);
    generatedBoards_.push_back(board);
    if (endless) {
        // The list stays grouped by difficulty and ordered by number.
        const auto at =
            std::find_if(staticBoardsList.begin(), staticBoardsList.end(), [&](const auto& other) {
                return other->diffType > board->diffType ||
                       (other->diffType == board->diffType && other->boardNum > board->boardNum);
            });
        // Inserts before the first greater entry, or at the end if there is none: with 5 and 9
        // listed for a difficulty, 7 goes before 9. This relies on the list being in order
        // already.
        staticBoardsList.insert(at, board);
        // The list has just grown, so a count cached earlier for this difficulty no longer holds.
        cachedBoardsCount[diff] = 0;
        ++generatedBoardsCount_[diff];
    }
    return true;
}

// True means that the board was kept in memory, not that it reached the disk: the outcome of the
// write is not passed on.
bool BivoSaveManager::AddGeneratedBoard(std::shared_ptr<BivoStaticBoardRaw> board) {
    if (!KeepGeneratedBoard(std::move(board))) {
        return false;
    }
    WriteGeneratedBoardsFileNow();
    return true;
}

std::int32_t BivoSaveManager::GetCountOfGeneratedBoardsByDiff(BivoDifficultyType diffType) const {
    return generatedBoardsCount_[static_cast<std::size_t>(diffType)];
}

// The list also holds the endless generated boards, so their number is taken off: 120 entries with
// 20 generated give 100. Daily boards are in neither figure.
std::int32_t BivoSaveManager::GetCountOfListedBoardsByDiff(BivoDifficultyType diffType) const {
    return static_cast<std::int32_t>(
               std::count_if(staticBoardsList.begin(), staticBoardsList.end(),
                             [&](const auto& board) { return board->diffType == diffType; })) -
           GetCountOfGeneratedBoardsByDiff(diffType);
}

void BivoSaveManager::ReadDailyResults() {
    const std::int32_t bad = dailyResults_.AddFromText(
        ReadFileAndBackup(DAILY_RESULTS_FILE, "ERROR_READ_DAILY_RESULTS"));
    if (bad > 0) {
        Log::Warning(FormatComposite("Daily results: {0} lines skipped", bad));
    }
}

void BivoSaveManager::NoteDailyToday(const BivoCalendarDate& today) {
    if (dailyResults_.NoteToday(today)) {
        WriteDailyResultsFileNow();
    }
}

void BivoSaveManager::SaveDailyResult(const BivoCalendarDate& date, std::int32_t seconds,
                                      const BivoCalendarDate& today) {
    if (dailyResults_.RecordSolved(date, seconds, today)) {
        WriteDailyResultsFileNow();
    }
}

// The date solved for comes from the board number and today from the wall clock, so the two differ
// when an earlier day's board is finished. Other boards have no date and pass without effect.
void BivoSaveManager::RecordDailyResultIfDaily(const BivoDynamicBoardFinishedDataRaw& record) {
    const auto date = BivoBoardNumbers::GetDailyBoardDate(record.boardNum);
    if (date) {
        SaveDailyResult(*date, record.bestTimeSecs,
                        BivoCalendarDate::FromUnixSeconds(prefs_.GetWallClock().Now()));
    }
}

// The whole file is built anew from generatedBoards_, in the order the boards were kept.
void BivoSaveManager::WriteGeneratedBoardsFileNow() {
    std::string text;
    for (const auto& board : generatedBoards_) {
        text += board->BuildTextLine();
        text += '\n';
    }
    WriteExtraFileNow(GENERATED_BOARDS_FILE, text, "ERROR_WRITE_GENERATED_BOARDS",
                      generatedBehind_);
}

void BivoSaveManager::WriteDailyResultsFileNow() {
    WriteExtraFileNow(DAILY_RESULTS_FILE, dailyResults_.BuildText(), "ERROR_WRITE_DAILY_RESULTS",
                      dailyBehind_);
}

// The caller passes its own behind flag, so each file's failure is tracked separately. With writes
// disabled it returns early and leaves that flag as it was.
bool BivoSaveManager::WriteExtraFileNow(const char* baseName, const std::string& text,
                                        const char* errorCode, bool& behind) {
    if (writesDisabled_) {
        return false;
    }
    try {
        WriteSaveFileWithBackup(files_, dataFolder_,
                                BivoSaveFilePaths::InFolder(dataFolder_, baseName), text);
    } catch (const std::exception& e) {
        WriteFailed(behind, errorCode, e.what());
        return false;
    }
    behind = false;
    if (writeFailing_) {
        // Writing works again: catch up the save files too.
        if (ongoingBehind_) {
            WriteOngoingMatchesFileNow();
        }
        if (finishedBehind_) {
            WriteFinishedMatchesFileNow();
        }
        // Comes after the catch-up writes, since either of them may fail again and keep the outage
        // going.
        EndOutageIfCaughtUp();
    }
    return true;
}

}  // namespace bivo
