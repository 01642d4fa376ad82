/*
 * Turns saved results into the figures of the statistics page. The finished records are first
 * split into one list of best times per difficulty; each list then yields its count, best and
 * median, while the wins come from the settings. The daily figures come from the daily results,
 * with the current streak reckoned for the date passed in.
 */
#include "menus/statistics.h"

#include <algorithm>
#include <vector>

#include "model/board_numbers.h"
#include "model/util.h"
#include "persistence/prefs_manager.h"
#include "persistence/save_manager.h"

namespace bivo {

BivoPlayerStatistics BivoPlayerStatistics::Compute(const BivoSaveManager& saves,
                                                   BivoPrefsManager& prefs,
                                                   const BivoCalendarDate& today) {
    BivoPlayerStatistics stats;
    std::array<std::vector<std::int32_t>, 5> times;
    for (const auto& record : saves.GetSavedFinishedList()) {
        // Daily boards are counted from the daily results further down; a record below the minimum
        // time counts neither as solved nor in the times.
        if (BivoUtil::IsTutorialMatch(record->diffType, record->boardNum) ||
            BivoBoardNumbers::IsDailyBoardNum(record->boardNum) ||
            record->bestTimeSecs < BivoUtil::MIN_VALID_BEST_TIME_SECS) {
            continue;
        }
        times[static_cast<std::size_t>(record->diffType)].push_back(record->bestTimeSecs);
    }
    for (const auto diff : BivoDifficultyTypeMethods::enumTypesArray) {
        const std::size_t d = static_cast<std::size_t>(diff);
        std::vector<std::int32_t>& list = times[d];
        BivoDifficultyStatistics& out = stats.perDifficulty[d];
        out.boardsSolved = static_cast<std::int32_t>(list.size());
        out.wins = prefs.GetNumMatchesFinishedDiff(diff);
        // An empty list leaves both times unset. The median needs the sorted order: of 30, 50, 70
        // and 90, index (4 - 1) / 2 = 1 gives 50.
        if (!list.empty()) {
            std::sort(list.begin(), list.end());
            out.bestTimeSecs = list.front();
            out.medianTimeSecs = list[(list.size() - 1) / 2];
        }
    }
    const BivoDailyResults& daily = saves.GetDailyResults();
    stats.dailySolved = static_cast<std::int32_t>(daily.GetResults().size());
    stats.dailyCurrentStreak = daily.GetCurrentStreak(today);
    stats.dailyLongestStreak = daily.GetLongestStreak();
    return stats;
}

}  // namespace bivo
