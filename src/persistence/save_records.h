#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/match_save_data.h"
#include "model/types.h"

namespace bivo {

// A board in progress as one save line: "{diffNum};{boardNum};{time};{squares};{links};;;".
// Immutable; the save line is built once by the constructor.
class BivoDynamicBoardOngoingSaveRaw {
public:
    // The time is raised to at least MIN_VALID_BEST_TIME_SECS.
    BivoDynamicBoardOngoingSaveRaw(BivoDifficultyType refDiffType, std::int32_t refBoardNum,
                                   std::int32_t refCurrentMatchTime, std::string squaresStateString,
                                   std::string treeLinksString);

    // A record from one save line, or none for an absent line, one of 5 characters or fewer,
    // one with fewer than 5 fields (logs "Num fields wrong?! {count}"), or one whose numbers do
    // not parse or whose difficulty number is outside 1 ... 5 (logged; the line is skipped).
    static std::optional<BivoDynamicBoardOngoingSaveRaw> BuildFromTextLine(
        const std::optional<std::string_view>& textLine);

    // The match's hand-off, and back.
    static BivoDynamicBoardOngoingSaveRaw FromMatchSaveData(const BivoOngoingMatchSaveData& data);
    BivoOngoingMatchSaveData ToMatchSaveData() const;

    // One integer per digit of the squares text (digit − '0').
    std::vector<std::int32_t> BuildSquareStatesIntArray() const;

    const BivoDifficultyType diffType;
    const std::int32_t boardNum;
    const std::int32_t keyInt;
    const std::int32_t currentMatchTime;
    const std::string squaresStateString;
    const std::string treeLinksString;
    const std::string fullSaveString;

private:
    std::string BuildFullSaveString() const;
};

// A solved board as one save line: "{diffNum};{boardNum};{bestSeconds};;;".
class BivoDynamicBoardFinishedDataRaw {
public:
    BivoDynamicBoardFinishedDataRaw(BivoDifficultyType diffTypeParam, std::int32_t boardNumParam,
                                    std::int32_t bestTimeSecsParam);

    // As for the ongoing record, with at least 3 fields.
    static std::optional<BivoDynamicBoardFinishedDataRaw> BuildFromTextLine(
        const std::optional<std::string_view>& textLine);

    static BivoDynamicBoardFinishedDataRaw FromMatchSaveData(const BivoFinishedMatchSaveData& data);

    const BivoDifficultyType diffType;
    const std::int32_t boardNum;
    const std::int32_t keyInt;
    const std::int32_t bestTimeSecs;
    const std::string fullSaveString;

private:
    std::string BuildFullSaveString() const;
};

}  // namespace bivo
