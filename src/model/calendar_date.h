#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bivo {

// A day of the proleptic Gregorian calendar, with no time zone of its own: the game's daily
// boards and results name days of UTC+0.
struct BivoCalendarDate {
    std::int32_t year = 1970;
    std::int32_t month = 1;  // 1 ... 12
    std::int32_t day = 1;    // 1 ... days of the month

    // Days since 1970-01-01 (negative before it).
    std::int64_t ToDayNumber() const;
    static BivoCalendarDate FromDayNumber(std::int64_t dayNumber);
    // The UTC+0 day of a moment given in seconds since 1970-01-01 00:00 UTC.
    static BivoCalendarDate FromUnixSeconds(std::int64_t seconds);

    // 0 = Monday ... 6 = Sunday.
    std::int32_t GetWeekday() const;
    static std::int32_t DaysInMonth(std::int32_t year, std::int32_t month);
    BivoCalendarDate AddDays(std::int64_t days) const {
        return FromDayNumber(ToDayNumber() + days);
    }

    // "YYYY-MM-DD"; Parse takes exactly that form (four-digit year, a real day) or gives none.
    std::string ToText() const;
    static std::optional<BivoCalendarDate> Parse(const std::string& text);

    friend bool operator==(const BivoCalendarDate&, const BivoCalendarDate&) = default;
    friend auto operator<=>(const BivoCalendarDate&, const BivoCalendarDate&) = default;
};

}  // namespace bivo
