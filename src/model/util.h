#pragma once

#include <cstdint>
#include <string>

#include "model/types.h"

namespace bivo {

// Static utilities of the whole game (board keys, link directions and characters, adjacency, time
// texts) and the game-wide values.
class BivoUtil {
public:
    // Days between two requests to rate the game.
    static constexpr std::int32_t DAYS_BETWEEN_RATES = 6;
    // Smallest recorded match time, in seconds.
    static constexpr std::int32_t MIN_VALID_BEST_TIME_SECS = 5;
    // Bound of the saved in-progress list.
    static constexpr std::int32_t MAX_ONGOING_SAVED_MATCHES = 20;
    static constexpr std::int32_t INITIAL_NUMBER_OF_COINS = 8;
    static constexpr std::int32_t COINS_GIVEN_DAILY_REWARD = 5;
    static constexpr std::int32_t COINS_GIVEN_MATCH_VIDEO = 7;
    static constexpr std::int32_t COINS_GIVEN_DAILY_REWARD_VIDEO = 9;
    // Delay step of the board's opening animation per unit of line + column, in SECONDS.
    static constexpr float ANIM_MATCH_START_SQUARE_TIME_MS = 0.037f;
    // Extra margin kept next to the advert banner, canvas units.
    static constexpr float BANNER_EXTRA_BORDER_CANVAS_UNITS = 30.0f;

    static std::int32_t CalculateBoardKey(BivoDifficultyType diffType, std::int32_t boardNum);
    static bool IsTutorialMatch(BivoDifficultyType diffType, std::int32_t boardNum);

    // The link from a tree to an orthogonally next square; any other pair is INVALID_POS.
    static BivoLinkDirectionType GetLinkDirection(std::int32_t fromTreeLine,
                                                  std::int32_t fromTreeCol, std::int32_t toTentLine,
                                                  std::int32_t toTentCol);
    // Line delta (isLine) or column delta of a link direction.
    static std::int32_t GetDeltaFromLink(bool isLine, BivoLinkDirectionType link);

    // The tree-link character of the save format: '0' not linked, '1' ... '4' up, right, down,
    // left.
    static char ConvertTreeLinkToChar(BivoLinkDirectionType link);
    static BivoLinkDirectionType ConvertTreeCharToLink(char c);

    // True for the same square and for its eight neighbours.
    static bool IsSquaresAdjacent(std::int32_t refLineA, std::int32_t refColA,
                                  std::int32_t refLineB, std::int32_t refColB);

    static std::string FormatHoursMinutesSecondsString(std::int32_t t);
    // Drops the hours: for t below 3600 only.
    static std::string FormatMinutesSecondsString(std::int32_t t);

    static std::string GetFilenameSuffix(SaveFileType fileType);
};

}  // namespace bivo
