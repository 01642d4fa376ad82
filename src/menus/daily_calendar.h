#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/calendar_date.h"

namespace bivo {

class BivoDailyResults;

// What a day of the daily screen's calendar shows.
enum class BivoDailyDayState {
    NONE,           // a cell outside the month
    UNAVAILABLE,    // after today, or before the first daily board
    OPEN,           // its board can be played, not solved yet
    SOLVED_ON_DAY,  // solved on its own date: counts for the streak
    SOLVED_LATER,   // solved from the calendar on a later day
};

struct BivoDailyDayCell {
    std::optional<BivoCalendarDate> date;
    BivoDailyDayState state = BivoDailyDayState::NONE;
    bool isToday = false;
};

// One month of the calendar: six weeks of seven days, Monday first, the month's first day in
// its weekday's column.
struct BivoDailyCalendarMonth {
    static constexpr std::size_t CELLS = 42;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::array<BivoDailyDayCell, CELLS> cells{};

    static BivoDailyCalendarMonth Build(std::int32_t year, std::int32_t month,
                                        const BivoCalendarDate& today,
                                        const BivoDailyResults& results);
    // Whether the month before or after holds a playable day.
    static bool HasMonthBefore(std::int32_t year, std::int32_t month);
    static bool HasMonthAfter(std::int32_t year, std::int32_t month, const BivoCalendarDate& today);
    // The first day of the month `delta` months away.
    static BivoCalendarDate AddMonths(std::int32_t year, std::int32_t month, std::int32_t delta);
};

}  // namespace bivo
