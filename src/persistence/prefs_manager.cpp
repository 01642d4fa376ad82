/*
 * Turns typed questions about settings, counters and dates into reads and writes of one key-value
 * store under fixed keys. Numbers pass through small helpers that clamp what is read and saturate
 * what is added, so a damaged value is corrected on the way in and again before it is written.
 * Dates are stored as local-time text and compared with the wall clock; a date that is absent or
 * does not parse is replaced by the present moment, so some getters also write. Enum and window
 * texts that do not parse give a default and stay in the store.
 */
#include "persistence/prefs_manager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "model/util.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"

namespace bivo {
namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

// Whole days, truncated toward zero, kept inside the 32-bit range.
std::int32_t TruncateDays(double days) {
    // The bounds are tested before the cast because converting an out-of-range double to an
    // integer is undefined. 1.9 gives 1 and -0.5 gives 0.
    const double t = std::trunc(days);
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(t);
}

// Adds without overflowing: the sum is held at the 32-bit bounds.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is taken in 64 bits, where two 32-bit values cannot overflow, then clamped:
    // 2147483647 + 1 stays 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

BivoPrefsManager::BivoPrefsManager(KeyValueStore& store, const BivoWallClock& clock,
                                   BivoDatePattern devicePattern)
    : store_(store),
      clock_(clock),
      devicePattern_(std::move(devicePattern)),
      invariantPattern_(BivoDatePattern::Invariant()),
      dailyDatePattern_(BivoDatePattern::FromFormat(DAILY_DATE_FORMAT, "C")) {}

// The difficulty's name is part of the stored key, so changing that text would leave the player's
// earlier numbers under a key no longer read.
std::string BivoPrefsManager::GetKeyPerDiff(const char* prefix, BivoDifficultyType diff) {
    return std::string(prefix) + BivoDifficultyTypeMethods::GetStringOfType(diff);
}

// Any positive number counts as true; zero and negative numbers are false.
bool BivoPrefsManager::GetFlag(const char* key, std::int32_t defaultValue) {
    return store_.GetInt(key, defaultValue) > 0;
}

std::int32_t BivoPrefsManager::GetCount(const std::string& key, std::int32_t defaultValue) {
    return std::max<std::int32_t>(store_.GetInt(key, defaultValue), 0);
}

// Reads through GetCount, so a negative stored value counts as 0 before the addition: -5 raised by
// 1 becomes 1.
void BivoPrefsManager::Increment(const std::string& key, std::int32_t by) {
    store_.SetInt(key, SaturatingAdd(GetCount(key, 0), by));
}

bool BivoPrefsManager::IsSoundEnabled() {
    return GetFlag(PREF_IS_SOUND_ENABLED, 1);
}

void BivoPrefsManager::SetSoundEnabled(bool enabled) {
    store_.SetInt(PREF_IS_SOUND_ENABLED, enabled ? 1 : 0);
}

std::int32_t BivoPrefsManager::GetNumberOfCoins() {
    return GetCount(PREF_OWNED_COINS, BivoUtil::INITIAL_NUMBER_OF_COINS);
}

// With no balance stored yet, the starting coins are the base, so the first gain is written as
// that amount plus n.
void BivoPrefsManager::IncrementNumberOfCoins(std::int32_t n) {
    store_.SetInt(PREF_OWNED_COINS, SaturatingAdd(GetNumberOfCoins(), n));
}

void BivoPrefsManager::SpendCoins(std::int32_t n) {
    // Subtracting in 64 bits keeps an extreme n from wrapping. Spending 8 of 5 coins leaves 0 and
    // the shortfall is not reported, so a caller that needs the full price must compare with
    // GetNumberOfCoins first.
    const std::int64_t left = static_cast<std::int64_t>(GetNumberOfCoins()) - n;
    store_.SetInt(PREF_OWNED_COINS, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                        left, 0, std::numeric_limits<std::int32_t>::max())));
}

std::int32_t BivoPrefsManager::GetMiddleElementBoardNumber(BivoDifficultyType diff,
                                                           std::int32_t lastBoardNum) {
    // The inner clamp keeps the upper bound at 1 or more even for an empty list, since std::clamp
    // is undefined when its bounds cross. A stored 250 with lastBoardNum 120 gives 120.
    return std::clamp<std::int32_t>(
        store_.GetInt(GetKeyPerDiff(PREF_BOARD_MIDDLE_ELEM_NUMBER_, diff), 1), 1,
        std::clamp<std::int32_t>(lastBoardNum, 1, MAX_BOARD_NUMBER));
}

void BivoPrefsManager::SetMiddleElementBoardNumber(std::int32_t boardNum, BivoDifficultyType diff) {
    // The length of the list is not known here, so only the global limit applies; the getter
    // narrows the number to the list when it is read.
    store_.SetInt(GetKeyPerDiff(PREF_BOARD_MIDDLE_ELEM_NUMBER_, diff),
                  std::clamp<std::int32_t>(boardNum, 1, MAX_BOARD_NUMBER));
}

void BivoPrefsManager::IncrementNumberOfMatchesFinished(BivoDifficultyType diff) {
    // The overall count is a counter of its own, not the sum of the difficulties, so both must be
    // raised together.
    Increment(PREF_NUM_MATCHES_FINISHED, 1);
    Increment(GetKeyPerDiff(PREF_NUM_MATCHES_FINISHED_DIFF_, diff), 1);
}

std::int32_t BivoPrefsManager::GetNumMatchesFinished() {
    return GetCount(PREF_NUM_MATCHES_FINISHED, 0);
}

std::int32_t BivoPrefsManager::GetNumMatchesFinishedDiff(BivoDifficultyType diff) {
    return GetCount(GetKeyPerDiff(PREF_NUM_MATCHES_FINISHED_DIFF_, diff), 0);
}

void BivoPrefsManager::SetAskedRateTheGameNow() {
    // This date uses the invariant pattern, not the daily one; GetDaysSinceLastRateTheGame must
    // parse with the same pattern.
    store_.SetString(PREF_LAST_ASKED_RATE_GAME, invariantPattern_.Format(clock_.Now()));
    Increment(PREF_NUM_TIMES_ASKED_RATE, 1);
}

std::int32_t BivoPrefsManager::GetDaysSinceLastRateTheGame() {
    if (store_.HasKey(PREF_LAST_ASKED_RATE_GAME)) {
        const std::string text = store_.GetString(PREF_LAST_ASKED_RATE_GAME, "");
        // Very short text skips parsing and starts the count afresh without a warning.
        if (text.size() > 4) {
            try {
                const std::time_t then = invariantPattern_.Parse(text);
                // Elapsed time counts, not calendar days: 36 hours give 1. Unlike the daily dates,
                // a stored date ahead of the clock gives a negative result once it is a full day
                // ahead.
                return TruncateDays(std::difftime(clock_.Now(), then) / SECONDS_PER_DAY);
            } catch (const GameError& e) {
                Log::Warning("Except rate game, Invalid date: " + Log::Escape(e.what()));
            }
        }
    }
    // Reached when no usable date is stored. Besides setting the date this raises the asked
    // counter, so on an empty store the first query returns 0 and leaves that counter at 1.
    SetAskedRateTheGameNow();
    return 0;
}

std::int32_t BivoPrefsManager::GetNumTimesAskedForRate() {
    return GetCount(PREF_NUM_TIMES_ASKED_RATE, 0);
}

void BivoPrefsManager::SetHasRateFinished() {
    store_.SetInt(PREF_HAS_RATED_THE_GAME, 1);
}

bool BivoPrefsManager::HasFinishedRateTheGame() {
    return GetFlag(PREF_HAS_RATED_THE_GAME, 0);
}

std::string BivoPrefsManager::GetLastCountryCode() {
    return store_.GetString(PREF_LAST_USER_COUNTRY_CODE, "");
}

void BivoPrefsManager::SetLastCountryCode(const std::string& code) {
    Log::Dev("Country: " + Log::Escape(code));
    store_.SetString(PREF_LAST_USER_COUNTRY_CODE, code);
}

void BivoPrefsManager::IncrementNumberOfPlayedMinutesWithoutInterstitial() {
    Increment(PREF_MINUTES_PLAYED_WITHOUT_INTERSTITIAL, 1);
}

void BivoPrefsManager::ResetNumberOfPlayedMinutesWithoutInterstitial() {
    store_.SetInt(PREF_MINUTES_PLAYED_WITHOUT_INTERSTITIAL, 0);
}

std::int32_t BivoPrefsManager::GetNumberOfPlayedMinutesWithoutInterstitial() {
    return GetCount(PREF_MINUTES_PLAYED_WITHOUT_INTERSTITIAL, 0);
}

BivoRewardedVideoType BivoPrefsManager::GetLastPlayedVideoType() {
    const std::string text = store_.GetString(PREF_LAST_PLAYED_VIDEO_TYPE, "");
    // Empty text is the normal state after ResetLastPlayedVideo, so it is answered before
    // GetTypeFromCode can log it as invalid.
    if (text.empty()) {
        return BivoRewardedVideoType::NO_VIDEO;
    }
    return BivoRewardedVideoTypeMethods::GetTypeFromCode(text).value_or(
        BivoRewardedVideoType::NO_VIDEO);
}

void BivoPrefsManager::SetLastPlayedVideoType(BivoRewardedVideoType type) {
    store_.SetString(PREF_LAST_PLAYED_VIDEO_TYPE,
                     BivoRewardedVideoTypeMethods::GetStringOfType(type));
}

void BivoPrefsManager::ResetLastPlayedVideo() {
    store_.SetString(PREF_LAST_PLAYED_VIDEO_TYPE, "");
}

void BivoPrefsManager::StoreNowDailyDate(const char* key) {
    // The text holds local time to the second without a zone offset, so it is read back in
    // whatever time zone the device has then.
    store_.SetString(key, dailyDatePattern_.Format(clock_.Now()));
}

namespace {

// The day of the year repeats every year, so the year must match as well. 23:50 and 00:10 the next
// morning are different days though only 20 minutes apart.
bool SameLocalDay(std::time_t a, std::time_t b) {
    std::tm da{};
    std::tm db{};
    localtime_r(&a, &da);
    localtime_r(&b, &db);
    return da.tm_year == db.tm_year && da.tm_yday == db.tm_yday;
}

}  // namespace

std::int32_t BivoPrefsManager::DaysSinceDailyDate(const char* key) {
    if (!store_.HasKey(key)) {
        // A first query writes the present moment and goes on to read it back, so the answer is 0
        // and counting starts here.
        StoreNowDailyDate(key);
    }
    const std::string text = store_.GetString(key, "");
    // Written in one fixed pattern that no region's pattern looks like; earlier versions wrote the
    // device's, which is read too (in some locales it never read back at all).
    std::optional<std::time_t> then;
    // The fixed pattern is tried first; a failure only leads on to the next pattern, and the
    // warning waits until both have failed.
    for (const BivoDatePattern* pattern : {&dailyDatePattern_, &devicePattern_}) {
        try {
            then = pattern->Parse(text);
            break;
        } catch (const GameError&) {
        }
    }
    if (!then) {
        // Damaged, or written under other region settings: start counting again from now.
        Log::Warning("Except daily date, Invalid date: " +
                     Log::Escape("Invalid date text: [" + text + "]"));
        // Overwriting the unreadable text lets the next query parse, so the warning does not
        // return on every call.
        StoreNowDailyDate(key);
        return 0;
    }
    const double days = std::difftime(clock_.Now(), *then) / SECONDS_PER_DAY;
    // A clock set back keeps the date: the day it names is paid already, and moving the clock
    // back and forth never pays a calendar day twice. Nothing is due until a day after it.
    if (days < 0 || SameLocalDay(clock_.Now(), *then)) {
        // The same-day test matters when clocks go back: 00:10 to 23:50 on a 25-hour day is over
        // 24 hours and would otherwise count as 1.
        return 0;
    }
    // A new date alone is not enough: from 22:00 to 08:00 the next morning is 10 hours, which
    // truncates to 0.
    return TruncateDays(days);
}

void BivoPrefsManager::SetHasGivenDailyRewardNow() {
    StoreNowDailyDate(PREF_LAST_GIVEN_DAILY_REWARD);
}

std::int32_t BivoPrefsManager::GetDaysSinceLastDailyReward() {
    return DaysSinceDailyDate(PREF_LAST_GIVEN_DAILY_REWARD);
}

void BivoPrefsManager::SetHasWatchedVideoForExtraDailyRewardNow() {
    StoreNowDailyDate(PREF_LAST_VIDEO_WATCHED_FOR_DAILY_REWARD_EXTRA_HINTS);
}

std::int32_t BivoPrefsManager::GetDaysSinceLastVideoWatchedForDailyReward() {
    return DaysSinceDailyDate(PREF_LAST_VIDEO_WATCHED_FOR_DAILY_REWARD_EXTRA_HINTS);
}

void BivoPrefsManager::SetHasWatchedVideoForMatchHintsNow() {
    StoreNowDailyDate(PREF_LAST_VIDEO_WATCHED_MATCH_HINTS);
}

void BivoPrefsManager::DebugResetDailyRewardPrefs() {
    // Three whole days are 259200 seconds, so both daily queries then give 3. The match-hints date
    // is left alone.
    const std::string threeDaysAgo =
        dailyDatePattern_.Format(clock_.Now() - static_cast<std::time_t>(3 * SECONDS_PER_DAY));
    store_.SetString(PREF_LAST_GIVEN_DAILY_REWARD, threeDaysAgo);
    store_.SetString(PREF_LAST_VIDEO_WATCHED_FOR_DAILY_REWARD_EXTRA_HINTS, threeDaysAgo);
}

void BivoPrefsManager::SetHasUsedTwoFingerToZoom() {
    store_.SetInt(PREF_USED_TWO_FINGERS_TO_ZOOM, 1);
}

bool BivoPrefsManager::HasUsedTwoFingerToZoom() {
    return GetFlag(PREF_USED_TWO_FINGERS_TO_ZOOM, 0);
}

void BivoPrefsManager::SetHasUsedTwoFingerToDrag() {
    store_.SetInt(PREF_USED_TWO_FINGERS_TO_DRAG, 1);
}

bool BivoPrefsManager::HasUsedTwoFingerToDrag() {
    return GetFlag(PREF_USED_TWO_FINGERS_TO_DRAG, 0);
}

bool BivoPrefsManager::HasExecutedMigrationDeleteOngoingOldBoardsV1() {
    return GetFlag(PREF_EXECUTED_MIGRATION_V1, 0);
}

void BivoPrefsManager::SetExecutedMigrationDeleteOngoingOldBoardsV1() {
    store_.SetInt(PREF_EXECUTED_MIGRATION_V1, 1);
}

BivoPaletteType BivoPrefsManager::GetPaletteType() {
    const std::string text = store_.GetString(PREF_PALETTE_TYPE, "");
    // No choice yet is not an error, so it returns without the warning that unknown text gets.
    if (text.empty()) {
        return BivoPaletteType::STANDARD;
    }
    try {
        return BivoPaletteTypeMethods::GetTypeFromString(text);
    } catch (const GameError& e) {
        Log::Warning("Palette not known, the standard one is used: " + Log::Escape(e.what()));
        return BivoPaletteType::STANDARD;
    }
}

void BivoPrefsManager::SetPaletteType(BivoPaletteType type) {
    store_.SetString(PREF_PALETTE_TYPE, BivoPaletteTypeMethods::GetStringOfType(type));
}

std::optional<BivoWindowPlacement> BivoPrefsManager::GetWindowPlacement() {
    const std::string text = store_.GetString(PREF_WINDOW_PLACEMENT, "");
    std::array<std::int32_t, 4> values{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The first three fields end at a comma and the last takes all that remains. For
        // "10,20,800,600" the fields start at 0, 3, 6 and 10; empty text fails at the first
        // search.
        const std::size_t end = i + 1 < values.size() ? text.find(',', start) : text.size();
        if (end == std::string::npos) {
            return std::nullopt;
        }
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        const auto [ptr, ec] = std::from_chars(first, last, values[i]);
        // The number must fill its whole field, so "10, 20", a fifth value or a number beyond 32
        // bits is refused.
        if (ec != std::errc() || ptr != last) {
            return std::nullopt;
        }
        start = end + 1;
    }
    // Only the size must be positive; x and y may be negative, as on a monitor left of the main
    // one.
    if (values[2] <= 0 || values[3] <= 0) {
        return std::nullopt;
    }
    return BivoWindowPlacement{values[0], values[1], values[2], values[3]};
}

void BivoPrefsManager::SetWindowPlacement(const BivoWindowPlacement& placement) {
    // Nothing is checked on writing; a placement without a positive size is stored but read back
    // as none.
    store_.SetString(PREF_WINDOW_PLACEMENT, fmt::format("{0},{1},{2},{3}", placement.x, placement.y,
                                                        placement.width, placement.height));
}

void BivoPrefsManager::DebugDeleteAllPrefs() {
    store_.DeleteAll();
}

void BivoPrefsManager::SavePrefsNow() {
    store_.Save();
}

}  // namespace bivo
