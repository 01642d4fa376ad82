#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bivo {

// The arithmetic of one page of board tiles. The page is stored as the board number of its middle
// element m; with n tiles the page shows first .. first + n - 1, first = max(1, m - n/2 + 1).
class BivoBoardPage {
public:
    static std::int32_t GetFirstBoardNum(std::int32_t middleNum, std::int32_t tileCount);
    static bool IsPrevPageShown(std::int32_t firstBoardNum);
    static bool IsNextPageShown(std::int32_t firstBoardNum, std::int32_t tileCount,
                                std::int32_t boardCount);
    // The middle number after "next page", or none when there is no next page.
    static std::optional<std::int32_t> GetNextPageMiddle(std::int32_t middleNum,
                                                         std::int32_t tileCount,
                                                         std::int32_t boardCount);
    // The middle number after "previous page", or none when there is no previous page.
    static std::optional<std::int32_t> GetPrevPageMiddle(std::int32_t middleNum,
                                                         std::int32_t tileCount);
    // The columns of a page of at most maxTiles tiles in whole rows, when columnsThatFit columns
    // and rowsThatFit rows of tiles fit the page: the count that shows the most tiles, and of
    // those the one with the most rows, so a wide window gets a block that fills the page's
    // height instead of two long rows under an empty page (6 x 5 rather than 13 x 2 for 30).
    static std::int32_t GetColumnCount(std::int32_t columnsThatFit, std::int32_t rowsThatFit,
                                       std::int32_t maxTiles);
    // The boards a page shows, as its label says: "21–40" (the last one at most boardCount).
    static std::string GetRangeText(std::int32_t firstBoardNum, std::int32_t tileCount,
                                    std::int32_t boardCount);
};

// What one board tile shows besides its number.
struct BivoBoardTileMarks {
    bool showStar = false;
    bool showUnsolved = false;
    bool showBestTime = false;
    bool showPlate = false;
    std::string bestTimeText;  // "TUTORIAL" on the tutorial board

    friend bool operator==(const BivoBoardTileMarks&, const BivoBoardTileMarks&) = default;
};

// The marks of a tile: the tutorial board shows "TUTORIAL"; a best time of at least 5 s earns the
// star; an in-progress save of at least 5 s shows the in-progress label instead of the time; the
// plate stands behind any mark. Times are seconds; none when there is no record.
BivoBoardTileMarks ComputeBoardTileMarks(bool isTutorialBoard,
                                         std::optional<std::int32_t> ongoingMatchSeconds,
                                         std::optional<std::int32_t> bestTimeSeconds);

}  // namespace bivo
