/*
 * Converts board, link, time and save-file values into the compact forms used elsewhere, without
 * keeping any state. A link direction is derived from two squares by GetLinkDirection, turned back
 * into a step by GetDeltaFromLink, and written or read as one character by the two Convert
 * functions. Enum values that have no answer throw GameError, while an unknown link character is
 * only logged.
 */
#include "model/util.h"

#include <cstdlib>

#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"

namespace bivo {

std::int32_t BivoUtil::CalculateBoardKey(BivoDifficultyType diffType, std::int32_t boardNum) {
    // Each difficulty has its own block of 100000 keys: MEDIUM board 7 gives 100007. Keys stay
    // distinct only while board numbers are within 0 ... 99999.
    return boardNum + static_cast<std::int32_t>(diffType) * 100000;
}

bool BivoUtil::IsTutorialMatch(BivoDifficultyType diffType, std::int32_t boardNum) {
    return diffType == BivoDifficultyType::EASY && boardNum == 1;
}

BivoLinkDirectionType BivoUtil::GetLinkDirection(std::int32_t fromTreeLine,
                                                 std::int32_t fromTreeCol, std::int32_t toTentLine,
                                                 std::int32_t toTentCol) {
    // Widened to 64 bits so that the difference of two extreme coordinates cannot overflow. Lines
    // grow downwards, so a tent at (1, 3) for a tree at (2, 3) gives dLine -1, which is LINK_UP.
    const std::int64_t dLine = static_cast<std::int64_t>(toTentLine) - fromTreeLine;
    const std::int64_t dCol = static_cast<std::int64_t>(toTentCol) - fromTreeCol;
    if (dLine == -1 && dCol == 0) {
        return BivoLinkDirectionType::LINK_UP;
    }
    if (dLine == 0 && dCol == 1) {
        return BivoLinkDirectionType::LINK_RIGHT;
    }
    if (dLine == 0 && dCol == -1) {
        return BivoLinkDirectionType::LINK_LEFT;
    }
    if (dLine == 1 && dCol == 0) {
        return BivoLinkDirectionType::LINK_DOWN;
    }
    return BivoLinkDirectionType::INVALID_POS;
}

// Adding the line delta and the column delta to the tree's square gives the tent's square.
// TREE_NOT_LINKED has no delta and throws like the two INVALID values, so check that the tree is
// linked before calling.
std::int32_t BivoUtil::GetDeltaFromLink(bool isLine, BivoLinkDirectionType link) {
    switch (link) {
        case BivoLinkDirectionType::LINK_UP:
            return isLine ? -1 : 0;
        case BivoLinkDirectionType::LINK_RIGHT:
            return isLine ? 0 : 1;
        case BivoLinkDirectionType::LINK_DOWN:
            return isLine ? 1 : 0;
        case BivoLinkDirectionType::LINK_LEFT:
            return isLine ? 0 : -1;
        default:
            throw GameError("Invalid direction for delta:  " +
                            BivoLinkDirectionTypeMethods::GetStringOfType(link));
    }
}

char BivoUtil::ConvertTreeLinkToChar(BivoLinkDirectionType link) {
    switch (link) {
        case BivoLinkDirectionType::TREE_NOT_LINKED:
            return '0';
        case BivoLinkDirectionType::LINK_UP:
            return '1';
        case BivoLinkDirectionType::LINK_RIGHT:
            return '2';
        case BivoLinkDirectionType::LINK_DOWN:
            return '3';
        case BivoLinkDirectionType::LINK_LEFT:
            return '4';
        default:
            throw GameError("Invalid tree link : " +
                            BivoLinkDirectionTypeMethods::GetStringOfType(link));
    }
}

BivoLinkDirectionType BivoUtil::ConvertTreeCharToLink(char c) {
    switch (c) {
        case '0':
            return BivoLinkDirectionType::TREE_NOT_LINKED;
        case '1':
            return BivoLinkDirectionType::LINK_UP;
        case '2':
            return BivoLinkDirectionType::LINK_RIGHT;
        case '3':
            return BivoLinkDirectionType::LINK_DOWN;
        case '4':
            return BivoLinkDirectionType::LINK_LEFT;
        default:
            // A bad character costs only this one link: the tree is read as not linked and the
            // caller can go on with the others.
            Log::Warning(std::string("Unknown tree link char: ") + c);
            return BivoLinkDirectionType::TREE_NOT_LINKED;
    }
}

bool BivoUtil::IsSquaresAdjacent(std::int32_t refLineA, std::int32_t refColA, std::int32_t refLineB,
                                 std::int32_t refColB) {
    // Both distances may be 1 at once, so diagonal neighbours count, unlike in GetLinkDirection.
    return std::llabs(static_cast<long long>(refLineA) - refLineB) <= 1 &&
           std::llabs(static_cast<long long>(refColA) - refColB) <= 1;
}

std::string BivoUtil::FormatHoursMinutesSecondsString(std::int32_t t) {
    // For 3725 the parts are 1, 2 and 5. The hours are not reduced by days, so 90000 gives 25
    // hours.
    return FormatComposite("{0:00}:{1:00}:{2:00}", t / 3600, (t / 60) % 60, t % 60);
}

std::string BivoUtil::FormatMinutesSecondsString(std::int32_t t) {
    return FormatComposite("{0:00}:{1:00}", (t / 60) % 60, t % 60);
}

std::string BivoUtil::GetFilenameSuffix(SaveFileType fileType) {
    switch (fileType) {
        case SaveFileType::MAIN_FILE:
            return "";
        case SaveFileType::TEMP_WRITE:
            return "_temp";
        case SaveFileType::PREV_FILE:
            return "_prev";
    }
    // Reached only by a value outside the three enumerators, since each case above returns.
    throw GameError("Unknown fileType: " + std::to_string(static_cast<std::int32_t>(fileType)));
}

}  // namespace bivo
