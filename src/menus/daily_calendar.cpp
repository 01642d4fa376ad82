/*
 * Turns one month into a fixed grid of day cells, taking a day's state from today's date and the
 * saved results. Build makes the grid that the daily screen paints, AddMonths finds the month to
 * page to, and the two HasMonth checks bound the paging. They keep no state between calls.
 */
#include "menus/daily_calendar.h"

#include "model/board_numbers.h"
#include "persistence/daily_results.h"

namespace bivo {

BivoDailyCalendarMonth BivoDailyCalendarMonth::Build(std::int32_t year, std::int32_t month,
                                                     const BivoCalendarDate& today,
                                                     const BivoDailyResults& results) {
    BivoDailyCalendarMonth calendar;
    calendar.year = year;
    calendar.month = month;
    const BivoCalendarDate first{year, month, 1};
    const std::int32_t offset = first.GetWeekday();
    const std::int32_t days = BivoCalendarDate::DaysInMonth(year, month);
    for (std::int32_t d = 1; d <= days; ++d) {
        // A month that begins on a Wednesday has offset 2, so day 1 goes to cell 2 and day 31 to
        // cell 32. Cells not written here keep no date and the state NONE.
        BivoDailyDayCell& cell = calendar.cells[static_cast<std::size_t>(offset + d - 1)];
        const BivoCalendarDate date{year, month, d};
        cell.date = date;
        cell.isToday = date == today;
        const BivoDailyResult* result = results.Find(date);
        // Tested before the result, so a result saved for a day after today does not show as
        // solved.
        if (date > today || !BivoBoardNumbers::GetDailyBoardNum(date)) {
            cell.state = BivoDailyDayState::UNAVAILABLE;
        } else if (result == nullptr) {
            cell.state = BivoDailyDayState::OPEN;
        } else {
            cell.state = result->solvedOnItsDay ? BivoDailyDayState::SOLVED_ON_DAY
                                                : BivoDailyDayState::SOLVED_LATER;
        }
    }
    return calendar;
}

BivoCalendarDate BivoDailyCalendarMonth::AddMonths(std::int32_t year, std::int32_t month,
                                                   std::int32_t delta) {
    // Months counted from year 0 need no special case at a year's end: January 2025 with delta -1
    // gives 24299, which splits into year 2024 and month 12.
    const std::int32_t index = year * 12 + (month - 1) + delta;
    return {index / 12, index % 12 + 1, 1};
}

bool BivoDailyCalendarMonth::HasMonthBefore(std::int32_t year, std::int32_t month) {
    const BivoCalendarDate first = BivoBoardNumbers::FIRST_DAILY_DATE;
    return year * 12 + month > first.year * 12 + first.month;
}

bool BivoDailyCalendarMonth::HasMonthAfter(std::int32_t year, std::int32_t month,
                                           const BivoCalendarDate& today) {
    return year * 12 + month < today.year * 12 + today.month;
}

}  // namespace bivo
