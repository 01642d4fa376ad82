#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "model/calendar_date.h"

namespace bivo {

// One solved daily board.
struct BivoDailyResult {
    BivoCalendarDate date;
    // Best time in seconds.
    std::int32_t bestTimeSecs = 0;
    // Solved on its own date (by the device clock, never set back): only these count for the
    // streak. A past day solved from the calendar is solved, but not on its day.
    bool solvedOnItsDay = false;
};

// The daily boards the player solved, and the streaks they make.
//
// Streak rules (every date is a UTC+0 day):
//  - a date counts for the streak when its board was solved on that date;
//  - the current streak is the run of such dates that ends today, or yesterday while today's
//    board is still open (a day missed breaks it);
//  - a past day solved from the calendar is marked solved but never counts;
//  - the latest date the game has seen is kept: while the device clock shows an earlier date
//    (set back), solving gives the day as solved but not on its day, and the streaks are counted
//    up to the latest date seen, so setting the clock back gives nothing twice.
//
// Text form, one line each, any order: "seen;YYYY-MM-DD;" (the latest date seen) and
// "YYYY-MM-DD;seconds;1;" (1 solved on its day, 0 not). Lines that do not read are skipped; a
// later line for the same date keeps the better of both.
class BivoDailyResults {
public:
    // The game saw `today` (the daily screen opened, a daily board was solved): true when the
    // latest date seen moved forward (the caller writes the file).
    bool NoteToday(const BivoCalendarDate& today);
    // Records the board of `date` solved in `seconds` while the device shows `today` (the better
    // time is kept). A date after today is refused: false, nothing recorded.
    bool RecordSolved(const BivoCalendarDate& date, std::int32_t seconds,
                      const BivoCalendarDate& today);

    const BivoDailyResult* Find(const BivoCalendarDate& date) const;
    const std::map<BivoCalendarDate, BivoDailyResult>& GetResults() const { return results_; }
    std::optional<BivoCalendarDate> GetLatestSeen() const { return latestSeen_; }

    std::int32_t GetCurrentStreak(const BivoCalendarDate& today) const;
    std::int32_t GetLongestStreak() const;

    std::string BuildText() const;
    // Adds what the text holds to these results (a file and its backup read into one).
    // Returns the number of lines that did not read.
    std::int32_t AddFromText(const std::string& text);

private:
    void Merge(const BivoDailyResult& result);

    std::map<BivoCalendarDate, BivoDailyResult> results_;
    std::optional<BivoCalendarDate> latestSeen_;
};

}  // namespace bivo
