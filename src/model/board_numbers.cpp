/*
 * Converts between daily board numbers and dates by counting days from FIRST_DAILY_DATE: 10031
 * stands for 2000-02-01, and the last number is 83048.
 */
#include "model/board_numbers.h"

namespace bivo {

std::optional<BivoCalendarDate> BivoBoardNumbers::GetDailyBoardDate(std::int32_t boardNum) {
    const std::int64_t last = LAST_DAILY_DATE.ToDayNumber() - FIRST_DAILY_DATE.ToDayNumber();
    // The lower bound is tested first, so the subtraction cannot overflow.
    if (boardNum < FIRST_DAILY_BOARD_NUM || boardNum - FIRST_DAILY_BOARD_NUM > last) {
        return std::nullopt;
    }
    return FIRST_DAILY_DATE.AddDays(boardNum - FIRST_DAILY_BOARD_NUM);
}

std::optional<std::int32_t> BivoBoardNumbers::GetDailyBoardNum(const BivoCalendarDate& date) {
    // A day its month lacks, such as 2001-02-29, gets no number.
    if (date < FIRST_DAILY_DATE || date > LAST_DAILY_DATE || date.day < 1 ||
        date.day > BivoCalendarDate::DaysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return FIRST_DAILY_BOARD_NUM +
           static_cast<std::int32_t>(date.ToDayNumber() - FIRST_DAILY_DATE.ToDayNumber());
}

}  // namespace bivo
