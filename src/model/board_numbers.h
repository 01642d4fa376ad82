#pragma once

#include <cstdint>
#include <optional>

#include "model/calendar_date.h"

namespace bivo {

// The ranges of board numbers in every difficulty: the shipped list (1 ... 400), endless boards
// made on the device (401 ... 9999) and daily boards (10000 + days since 2000-01-01, up to the
// last day of 2199). Board keys stay below the next difficulty's (numbers below 100000).
struct BivoBoardNumbers {
    static constexpr std::int32_t FIRST_ENDLESS_BOARD_NUM = 401;
    static constexpr std::int32_t FIRST_DAILY_BOARD_NUM = 10000;
    static constexpr BivoCalendarDate FIRST_DAILY_DATE{2000, 1, 1};
    static constexpr BivoCalendarDate LAST_DAILY_DATE{2199, 12, 31};

    static bool IsEndlessBoardNum(std::int32_t boardNum) {
        return boardNum >= FIRST_ENDLESS_BOARD_NUM && boardNum < FIRST_DAILY_BOARD_NUM;
    }
    // The date whose daily board has this number; none for any other number.
    static std::optional<BivoCalendarDate> GetDailyBoardDate(std::int32_t boardNum);
    // The daily board number of a date; none outside FIRST_DAILY_DATE ... LAST_DAILY_DATE.
    static std::optional<std::int32_t> GetDailyBoardNum(const BivoCalendarDate& date);
    static bool IsDailyBoardNum(std::int32_t boardNum) {
        return GetDailyBoardDate(boardNum).has_value();
    }
};

}  // namespace bivo
