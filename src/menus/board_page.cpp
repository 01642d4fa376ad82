/*
 * Works out which boards a page of tiles shows, where paging leads and which marks a tile carries,
 * purely from the arguments. A caller keeps the middle number, derives the first board from it and
 * passes that on to the shown-tests and the range label, while the paging methods take and return
 * middle numbers. Halving tileCount rounds down in the first-board and paging formulas alike, so
 * they have to change together.
 */
#include "menus/board_page.h"

#include <algorithm>
#include <string>

#include "model/util.h"

namespace bivo {

// With 20 tiles, middle 30 gives 30 - 10 + 1 = 21, and a middle of 10 or less gives 1.
std::int32_t BivoBoardPage::GetFirstBoardNum(std::int32_t middleNum, std::int32_t tileCount) {
    return std::max<std::int32_t>(1, middleNum - tileCount / 2 + 1);
}

bool BivoBoardPage::IsPrevPageShown(std::int32_t firstBoardNum) {
    return firstBoardNum > 1;
}

bool BivoBoardPage::IsNextPageShown(std::int32_t firstBoardNum, std::int32_t tileCount,
                                    std::int32_t boardCount) {
    return firstBoardNum + tileCount - 1 < boardCount;
}

std::optional<std::int32_t> BivoBoardPage::GetNextPageMiddle(std::int32_t middleNum,
                                                             std::int32_t tileCount,
                                                             std::int32_t boardCount) {
    // A middle below half a page still shows the first page, so it is raised before the step. With
    // 20 tiles, middle 1 counts as 10 and leads to 30, the page from 21; a plain 1 + 20 would
    // start at 12 and repeat boards.
    const std::int32_t m = std::max(middleNum, tileCount / 2);
    if (m < boardCount - tileCount / 2) {
        // The cap pulls a short last page back: from 30 with 45 boards the result is 45, whose
        // page starts at 36.
        return std::min(m + tileCount, boardCount);
    }
    return std::nullopt;
}

std::optional<std::int32_t> BivoBoardPage::GetPrevPageMiddle(std::int32_t middleNum,
                                                             std::int32_t tileCount) {
    // Holds exactly when the first board is above 1, so it agrees with IsPrevPageShown.
    if (middleNum > tileCount / 2) {
        return std::max<std::int32_t>(middleNum - tileCount, 1);
    }
    return std::nullopt;
}

std::int32_t BivoBoardPage::GetColumnCount(std::int32_t columnsThatFit, std::int32_t rowsThatFit,
                                           std::int32_t maxTiles) {
    std::int32_t best = std::max<std::int32_t>(1, columnsThatFit);
    std::int32_t bestTiles = -1;
    std::int32_t bestRows = -1;
    for (std::int32_t columns = 1; columns <= columnsThatFit; ++columns) {
        // With 13 columns and 5 rows fitting and 30 tiles allowed, 6 columns get 5 rows and 10 get
        // 3; both show 30, so the tie goes to 6.
        const std::int32_t rows = std::min(std::max<std::int32_t>(rowsThatFit, 1),
                                           std::max<std::int32_t>(maxTiles / columns, 1));
        const std::int32_t tiles = columns * rows;
        if (tiles > bestTiles || (tiles == bestTiles && rows > bestRows)) {
            best = columns;
            bestTiles = tiles;
            bestRows = rows;
        }
    }
    return best;
}

std::string BivoBoardPage::GetRangeText(std::int32_t firstBoardNum, std::int32_t tileCount,
                                        std::int32_t boardCount) {
    const std::int32_t last = std::min(firstBoardNum + tileCount - 1, boardCount);
    if (last <= firstBoardNum) {
        return std::to_string(firstBoardNum);
    }
    return std::to_string(firstBoardNum) + "\xE2\x80\x93" + std::to_string(last);  // an en dash
}

BivoBoardTileMarks ComputeBoardTileMarks(bool isTutorialBoard,
                                         std::optional<std::int32_t> ongoingMatchSeconds,
                                         std::optional<std::int32_t> bestTimeSeconds) {
    BivoBoardTileMarks marks;
    if (isTutorialBoard) {
        marks.showBestTime = true;
        marks.bestTimeText = "TUTORIAL";
        marks.showPlate = true;
        return marks;
    }
    const std::int32_t best = bestTimeSeconds.value_or(-1);
    const bool inProgress = ongoingMatchSeconds.has_value() &&
                            *ongoingMatchSeconds >= BivoUtil::MIN_VALID_BEST_TIME_SECS;
    if (!ongoingMatchSeconds.has_value() && !bestTimeSeconds.has_value()) {
        return marks;
    }
    const bool solved = best >= BivoUtil::MIN_VALID_BEST_TIME_SECS;
    marks.showStar = solved;
    // The star is already set, so a solved board being replayed keeps it while the label replaces
    // its time.
    if (inProgress) {
        marks.showUnsolved = true;
    } else if (solved) {
        marks.showBestTime = true;
        marks.bestTimeText = best < 3600 ? BivoUtil::FormatMinutesSecondsString(best)
                                         : BivoUtil::FormatHoursMinutesSecondsString(best);
    }
    marks.showPlate = marks.showBestTime || marks.showStar || marks.showUnsolved;
    return marks;
}

}  // namespace bivo
