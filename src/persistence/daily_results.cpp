/*
 * Keeps one result per date and derives streaks from the results flagged as solved on their own
 * day. Solved boards and loaded text lines both go through Merge, so repeated dates combine
 * instead of replacing each other. The latest date seen only moves forward and guards the streaks
 * against a clock set back. BuildText writes the lines that AddFromText reads.
 */
#include "persistence/daily_results.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "model/util.h"
#include "platform/storage/file_operations.h"

namespace bivo {

namespace {

// Keeps empty fields, so a closing separator adds one: "a;75;1;" gives four fields, the last
// empty. Callers therefore test for a minimum count.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(';', start);
        fields.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// The whole text must be a non-negative number that fits 32 bits: "75" gives 75, while "", "75x"
// and "-1" give nothing.
std::optional<std::int32_t> ParseSeconds(const std::string& text) {
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool BivoDailyResults::NoteToday(const BivoCalendarDate& today) {
    if (latestSeen_ && today <= *latestSeen_) {
        return false;
    }
    latestSeen_ = today;
    return true;
}

bool BivoDailyResults::RecordSolved(const BivoCalendarDate& date, std::int32_t seconds,
                                    const BivoCalendarDate& today) {
    // A future date is refused before anything changes.
    if (date > today) {
        return false;
    }
    // A clock set back shows a date before the latest one seen: nothing counts on its day then.
    const bool clockSetBack = latestSeen_ && today < *latestSeen_;
    NoteToday(today);
    Merge({date, std::max(seconds, BivoUtil::MIN_VALID_BEST_TIME_SECS),
           date == today && !clockSetBack});
    return true;
}

// Keeps the smaller time and an on-its-day flag once set, so replaying an old board later can
// improve its time without breaking a streak.
void BivoDailyResults::Merge(const BivoDailyResult& result) {
    auto [it, added] = results_.emplace(result.date, result);
    if (!added) {
        it->second.bestTimeSecs = std::min(it->second.bestTimeSecs, result.bestTimeSecs);
        it->second.solvedOnItsDay = it->second.solvedOnItsDay || result.solvedOnItsDay;
    }
}

const BivoDailyResult* BivoDailyResults::Find(const BivoCalendarDate& date) const {
    const auto found = results_.find(date);
    return found == results_.end() ? nullptr : &found->second;
}

std::int32_t BivoDailyResults::GetCurrentStreak(const BivoCalendarDate& today) const {
    // Counted up to the latest date seen when the clock shows an earlier one.
    BivoCalendarDate day = latestSeen_ && today < *latestSeen_ ? *latestSeen_ : today;
    const auto countsOn = [this](const BivoCalendarDate& d) {
        const BivoDailyResult* result = Find(d);
        return result != nullptr && result->solvedOnItsDay;
    };
    // With today unsolved and the two days before it solved on their days, counting starts
    // yesterday and gives 2. If yesterday does not count either, the streak is 0.
    if (!countsOn(day)) {
        day = day.AddDays(-1);  // today's board may still be solved
    }
    std::int32_t streak = 0;
    while (countsOn(day)) {
        ++streak;
        day = day.AddDays(-1);
    }
    return streak;
}

// Relies on results_ iterating in ascending date order. Day numbers 5, 6, 8 give runs 1, 2, 1, so
// the answer is 2.
std::int32_t BivoDailyResults::GetLongestStreak() const {
    std::int32_t longest = 0;
    std::int32_t run = 0;
    std::optional<std::int64_t> previous;
    for (const auto& [date, result] : results_) {
        if (!result.solvedOnItsDay) {
            continue;
        }
        const std::int64_t n = date.ToDayNumber();
        run = previous && *previous + 1 == n ? run + 1 : 1;
        previous = n;
        longest = std::max(longest, run);
    }
    return longest;
}

std::string BivoDailyResults::BuildText() const {
    std::string text;
    if (latestSeen_) {
        text += "seen;" + latestSeen_->ToText() + ";\n";
    }
    for (const auto& [date, result] : results_) {
        text += date.ToText() + ";" + std::to_string(result.bestTimeSecs) + ";" +
                (result.solvedOnItsDay ? "1" : "0") + ";\n";
    }
    return text;
}

// Adds to what is already held and returns the number of rejected lines; a bad line does not stop
// the later ones.
std::int32_t BivoDailyResults::AddFromText(const std::string& text) {
    std::int32_t bad = 0;
    for (const std::string& line : SplitTextLines(text)) {
        if (line.empty()) {
            continue;
        }
        const auto fields = SplitFields(line);
        // A "seen" line whose date does not parse falls through to the bad count.
        if (fields.size() >= 2 && fields[0] == "seen") {
            if (const auto date = BivoCalendarDate::Parse(fields[1])) {
                NoteToday(*date);
                continue;
            }
        } else if (fields.size() >= 3) {
            const auto date = BivoCalendarDate::Parse(fields[0]);
            const auto seconds = ParseSeconds(fields[1]);
            if (date && seconds && (fields[2] == "0" || fields[2] == "1")) {
                Merge({*date, std::max(*seconds, BivoUtil::MIN_VALID_BEST_TIME_SECS),
                       fields[2] == "1"});
                continue;
            }
        }
        ++bad;
    }
    return bad;
}

}  // namespace bivo
