#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/calendar_date.h"

namespace bivo {

class BivoSaveManager;
class BivoPrefsManager;

// The player's figures, read from what the game already keeps: the finished records (one per
// solved board, with its best time), the count of wins per difficulty in the settings, and the
// daily results.
struct BivoDifficultyStatistics {
    // Boards of the difficulty with a best time (the tutorial and the daily boards not counted;
    // endless boards are).
    std::int32_t boardsSolved = 0;
    std::optional<std::int32_t> bestTimeSecs;
    // The median of the boards' best times (of the two middle ones, the lower).
    std::optional<std::int32_t> medianTimeSecs;
    // Boards won, a board won again counted again.
    std::int32_t wins = 0;
};

struct BivoPlayerStatistics {
    std::array<BivoDifficultyStatistics, 5> perDifficulty{};
    std::int32_t dailySolved = 0;
    std::int32_t dailyCurrentStreak = 0;
    std::int32_t dailyLongestStreak = 0;

    static BivoPlayerStatistics Compute(const BivoSaveManager& saves, BivoPrefsManager& prefs,
                                        const BivoCalendarDate& today);
};

}  // namespace bivo
