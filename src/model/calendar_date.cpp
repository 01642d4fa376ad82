/*
 * Converts calendar dates to and from day counts and text. ToDayNumber and FromDayNumber are
 * inverses of each other and carry the other date sums: FromUnixSeconds reduces a moment to a day
 * count first, and GetWeekday works on the day count alone. Text takes its own path, where Parse
 * accepts a date only after DaysInMonth has confirmed that the day exists. Nothing here keeps
 * state.
 */
#include "model/calendar_date.h"

#include <cstdio>

namespace bivo {

// Days from civil and back: the usual era arithmetic over 400-year cycles (146097 days), with
// years starting in March so that the leap day is the last day of its year.
std::int64_t BivoCalendarDate::ToDayNumber() const {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so a negative year is shifted by 399 to round down;
    // yearOfEra then stays within 0 ... 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t m = month;
    // Days since 1 March: January counts as month 10 of the previous year, so 1 January gives (153
    // * 10 + 2) / 5 = 306.
    const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

BivoCalendarDate BivoCalendarDate::FromDayNumber(std::int64_t dayNumber) {
    const std::int64_t z = dayNumber + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t d = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<std::int32_t>(y), static_cast<std::int32_t>(m),
            static_cast<std::int32_t>(d)};
}

BivoCalendarDate BivoCalendarDate::FromUnixSeconds(std::int64_t seconds) {
    // Rounds down before 1970 as well: second -1 gives day -1, not day 0.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    return FromDayNumber(days);
}

std::int32_t BivoCalendarDate::GetWeekday() const {
    // 1970-01-01 was a Thursday (3 with Monday = 0).
    const std::int64_t w = (ToDayNumber() + 3) % 7;
    // The remainder is negative for early days: day -4 gives -1, which becomes 6, a Sunday.
    return static_cast<std::int32_t>(w < 0 ? w + 7 : w);
}

std::int32_t BivoCalendarDate::DaysInMonth(std::int32_t y, std::int32_t m) {
    static constexpr std::int32_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) {
        // A month outside 1 ... 12 has no days and never reaches the table.
        return 0;
    }
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : DAYS[m - 1];
}

std::string BivoCalendarDate::ToText() const {
    char text[32];
    // Years are padded to four digits; a year above 9999 makes a longer text, which Parse refuses.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year),
                  static_cast<int>(month), static_cast<int>(day));
    return text;
}

std::optional<BivoCalendarDate> BivoCalendarDate::Parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    std::int32_t parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t i = 0; i < lengths[p]; ++i) {
            const char c = text[starts[p] + i];
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    const BivoCalendarDate date{parts[0], parts[1], parts[2]};
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

}  // namespace bivo
