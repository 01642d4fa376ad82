/*
 * Checks a calendar date against day numbers counted from 1970-01-01, against Unix seconds and
 * against its text form. Fixed days anchor the numbering, and a walk over four centuries then
 * shows that the conversions undo each other without gaps or repeats.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/calendar_date.h"

namespace bivo {
namespace {

struct KnownDay {
    const char* text;
    std::int64_t dayNumber;
    std::int32_t weekday;  // 0 = Monday
};

// Covers both directions for days around the epoch and around leap days: 2000 has a 29 February,
// so 1 March is one number after it.
TEST(CalendarDate, KnownDaysHaveTheirNumberWeekdayAndText) {
    const KnownDay days[] = {
        {"1970-01-01", 0, 3},     {"1969-12-31", -1, 2},    {"2000-01-01", 10957, 5},
        {"2000-02-29", 11016, 1}, {"2000-03-01", 11017, 2}, {"2027-01-04", 20822, 0},
        {"2100-03-01", 47541, 0}, {"2199-12-31", 84005, 1},
    };
    for (const KnownDay& known : days) {
        SCOPED_TRACE(known.text);
        const auto date = BivoCalendarDate::Parse(known.text);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(date->ToDayNumber(), known.dayNumber);
        EXPECT_EQ(date->GetWeekday(), known.weekday);
        EXPECT_EQ(BivoCalendarDate::FromDayNumber(known.dayNumber), *date);
        EXPECT_EQ(date->ToText(), known.text);
    }
}

TEST(CalendarDate, EveryDayOfFourCenturiesRoundTrips) {
    // Advanced by hand, one day per step, so FromDayNumber is compared with a plain count. The
    // range holds 2000, a leap year, and 1900, 2100, 2200 and 2300, which are not.
    BivoCalendarDate expected{1900, 1, 1};
    for (std::int64_t n = BivoCalendarDate{1900, 1, 1}.ToDayNumber();
         n <= BivoCalendarDate{2300, 12, 31}.ToDayNumber(); ++n) {
        const BivoCalendarDate date = BivoCalendarDate::FromDayNumber(n);
        // Stops at the first wrong day; otherwise one slip could print a failure for more than
        // 146,000 days.
        ASSERT_EQ(date, expected) << n;
        ASSERT_EQ(date.ToDayNumber(), n);
        if (++expected.day > BivoCalendarDate::DaysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
}

TEST(CalendarDate, UnixSecondsGiveTheUtcDay) {
    EXPECT_EQ(BivoCalendarDate::FromUnixSeconds(0), (BivoCalendarDate{1970, 1, 1}));
    EXPECT_EQ(BivoCalendarDate::FromUnixSeconds(86399), (BivoCalendarDate{1970, 1, 1}));
    EXPECT_EQ(BivoCalendarDate::FromUnixSeconds(86400), (BivoCalendarDate{1970, 1, 2}));
    // Seconds before the epoch must round down: plain integer division gives -1 / 86400 = 0, which
    // would be 1 January.
    EXPECT_EQ(BivoCalendarDate::FromUnixSeconds(-1), (BivoCalendarDate{1969, 12, 31}));
    // 2027-01-04 23:59:59 UTC and the second after it.
    EXPECT_EQ(BivoCalendarDate::FromUnixSeconds(1799107199), (BivoCalendarDate{2027, 1, 4}));
    EXPECT_EQ(BivoCalendarDate::FromUnixSeconds(1799107200), (BivoCalendarDate{2027, 1, 5}));
}

TEST(CalendarDate, ParseTakesOnlyRealDaysInTheExactForm) {
    for (const char* bad : {"", "2027-1-04", "2027-01-4", "27-01-04", "2027/01/04", "2027-13-01",
                            "2027-00-10", "2027-02-29", "2100-02-29", "2027-04-31", "2027-01-00",
                            "2027-01-04 ", "２027-01-04", "+027-01-04"}) {
        // A leading plus keeps the length at ten characters, so length alone cannot reject it.
        EXPECT_FALSE(BivoCalendarDate::Parse(bad).has_value()) << bad;
    }
    EXPECT_TRUE(BivoCalendarDate::Parse("2024-02-29").has_value());
    EXPECT_TRUE(BivoCalendarDate::Parse("2000-02-29").has_value());
}

}  // namespace
}  // namespace bivo
