#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "model/types.h"
#include "persistence/date_pattern.h"
#include "persistence/palette_type.h"
#include "persistence/rewarded_video_type.h"
#include "persistence/wall_clock.h"
#include "platform/storage/key_value_store.h"

namespace bivo {

// The desktop window's place on the screen, in the desktop's window units.
struct BivoWindowPlacement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const BivoWindowPlacement&) const = default;
};

// The player's small settings and counters, kept in the key-value store. Nothing is cached: every
// query reads the store and every change writes it at once. Every number read is held to its
// valid range (a damaged or edited store can hold anything): coins and counters to 0 ... 2^31-1,
// the board-page number to 1 ... MAX_BOARD_NUMBER.
class BivoPrefsManager {
public:
    static constexpr const char* PREF_IS_SOUND_ENABLED = "PREF_IS_SOUND_ENABLED";
    static constexpr const char* PREF_OWNED_COINS = "PREF_OWNED_COINS";
    static constexpr const char* PREF_NUM_MATCHES_FINISHED = "PREF_NUM_MATCHES_FINISHED";
    static constexpr const char* PREF_NUM_MATCHES_FINISHED_DIFF_ =
        "PREF_NUM_MATCHES_FINISHED_DIFF_";
    static constexpr const char* PREF_BOARD_MIDDLE_ELEM_NUMBER_ = "PREF_BOARD_MIDDLE_ELEM_NUMBER_";
    static constexpr const char* PREF_LAST_ASKED_RATE_GAME = "PREF_LAST_ASKED_RATE_GAME";
    static constexpr const char* PREF_NUM_TIMES_ASKED_RATE = "PREF_NUM_TIMES_ASKED_RATE";
    static constexpr const char* PREF_HAS_RATED_THE_GAME = "PREF_HAS_RATED_THE_GAME";
    static constexpr const char* PREF_LAST_USER_COUNTRY_CODE = "PREF_LAST_USER_COUNTRY_CODE";
    static constexpr const char* PREF_MINUTES_PLAYED_WITHOUT_INTERSTITIAL =
        "PREF_MINUTES_PLAYED_WITHOUT_INTERSTITIAL";
    static constexpr const char* PREF_LAST_PLAYED_VIDEO_TYPE = "PREF_LAST_PLAYED_VIDEO_TYPE";
    static constexpr const char* PREF_LAST_GIVEN_DAILY_REWARD = "PREF_LAST_GIVEN_DAILY_REWARD";
    static constexpr const char* PREF_LAST_VIDEO_WATCHED_FOR_DAILY_REWARD_EXTRA_HINTS =
        "PREF_LAST_VIDEO_WATCHED_FOR_DAILY_REWARD_EXTRA_HINTS";
    static constexpr const char* PREF_LAST_VIDEO_WATCHED_MATCH_HINTS =
        "PREF_LAST_VIDEO_WATCHED_MATCH_HINTS";
    static constexpr const char* PREF_USED_TWO_FINGERS_TO_ZOOM = "PREF_USED_TWO_FINGERS_TO_ZOOM";
    static constexpr const char* PREF_USED_TWO_FINGERS_TO_DRAG = "PREF_USED_TWO_FINGERS_TO_DRAG";
    static constexpr const char* PREF_EXECUTED_MIGRATION_V1 = "PREF_EXECUTED_MIGRATION_V1";
    static constexpr const char* PREF_PALETTE_TYPE = "PREF_PALETTE_TYPE";
    static constexpr const char* PREF_WINDOW_PLACEMENT = "PREF_WINDOW_PLACEMENT";

    // Board numbers run from 1 and stay below 100000 (the board key keeps difficulties apart).
    static constexpr std::int32_t MAX_BOARD_NUMBER = 99999;

    // The store and the calendar clock must outlive the manager. The device pattern reads the
    // daily dates earlier versions wrote (by default the user's locale); the game writes them in
    // its own fixed pattern.
    BivoPrefsManager(KeyValueStore& store, const BivoWallClock& clock,
                     BivoDatePattern devicePattern = BivoDatePattern::Device());

    bool IsSoundEnabled();
    void SetSoundEnabled(bool enabled);

    std::int32_t GetNumberOfCoins();
    void IncrementNumberOfCoins(std::int32_t n);
    // Never below 0.
    void SpendCoins(std::int32_t n);

    // The board in the middle of the difficulty's page, held to 1 ... lastBoardNum (the boards
    // the list shows): a stored number past the list opens on its last page, never an empty one.
    std::int32_t GetMiddleElementBoardNumber(BivoDifficultyType diff,
                                             std::int32_t lastBoardNum = MAX_BOARD_NUMBER);
    void SetMiddleElementBoardNumber(std::int32_t boardNum, BivoDifficultyType diff);

    void IncrementNumberOfMatchesFinished(BivoDifficultyType diff);
    std::int32_t GetNumMatchesFinished();
    std::int32_t GetNumMatchesFinishedDiff(BivoDifficultyType diff);

    void SetAskedRateTheGameNow();
    std::int32_t GetDaysSinceLastRateTheGame();
    std::int32_t GetNumTimesAskedForRate();
    void SetHasRateFinished();
    bool HasFinishedRateTheGame();

    std::string GetLastCountryCode();
    void SetLastCountryCode(const std::string& code);

    void IncrementNumberOfPlayedMinutesWithoutInterstitial();
    void ResetNumberOfPlayedMinutesWithoutInterstitial();
    std::int32_t GetNumberOfPlayedMinutesWithoutInterstitial();

    BivoRewardedVideoType GetLastPlayedVideoType();
    void SetLastPlayedVideoType(BivoRewardedVideoType type);
    void ResetLastPlayedVideo();

    void SetHasGivenDailyRewardNow();
    std::int32_t GetDaysSinceLastDailyReward();
    void SetHasWatchedVideoForExtraDailyRewardNow();
    std::int32_t GetDaysSinceLastVideoWatchedForDailyReward();
    void SetHasWatchedVideoForMatchHintsNow();
    // Both daily dates become now − 3 days, so the daily reward is due.
    void DebugResetDailyRewardPrefs();

    void SetHasUsedTwoFingerToZoom();
    bool HasUsedTwoFingerToZoom();
    void SetHasUsedTwoFingerToDrag();
    bool HasUsedTwoFingerToDrag();

    bool HasExecutedMigrationDeleteOngoingOldBoardsV1();
    void SetExecutedMigrationDeleteOngoingOldBoardsV1();
    // True when the settings were written by an earlier version of the game (not created by this
    // one, recovered from damage, in memory, or unreadable): only then can they be older than the
    // save files.
    bool AreSettingsOfAnEarlierVersion() const { return store_.HoldsSettingsOfAnEarlierVersion(); }

    // The board's palette; STANDARD when none was chosen or the stored text names none.
    BivoPaletteType GetPaletteType();
    void SetPaletteType(BivoPaletteType type);

    // Where the desktop window was and how large, kept as "x,y,width,height"; none when never
    // stored or when the text is not four numbers with a positive size.
    std::optional<BivoWindowPlacement> GetWindowPlacement();
    void SetWindowPlacement(const BivoWindowPlacement& placement);

    // Erases every stored preference (a development switch at the first main menu).
    void DebugDeleteAllPrefs();
    // Flushes the store (the player leaves the game from the main menu).
    void SavePrefsNow();

    static std::string GetKeyPerDiff(const char* prefix, BivoDifficultyType diff);

    // The calendar clock the dates are read from (the daily board's day too).
    const BivoWallClock& GetWallClock() const { return clock_; }

private:
    bool GetFlag(const char* key, std::int32_t defaultValue);
    // The value, or 0 for a negative one (counters and coins never go below 0).
    std::int32_t GetCount(const std::string& key, std::int32_t defaultValue);
    void Increment(const std::string& key, std::int32_t by);
    std::int32_t DaysSinceDailyDate(const char* key);
    void StoreNowDailyDate(const char* key);

    KeyValueStore& store_;
    const BivoWallClock& clock_;
    BivoDatePattern devicePattern_;
    BivoDatePattern invariantPattern_;
    // The daily dates' own pattern ("2026-03-10T12:00:00", local time): the same in every locale.
    static constexpr const char* DAILY_DATE_FORMAT = "%Y-%m-%dT%H:%M:%S";
    BivoDatePattern dailyDatePattern_;
};

}  // namespace bivo
