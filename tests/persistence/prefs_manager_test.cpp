/*
 * Checks the settings manager against the key-value store beneath it: tests write through the
 * manager and look at the raw key, or plant a raw value and see what the manager makes of it. The
 * fixture pairs an in-memory store with a clock moved by hand, so day counts come out exact; the
 * disk test uses an SQLite file to cover restarts and damage. Steps inside a test build on each
 * other, since balances, counters and dates carry over. Some getters write as well: asking for the
 * days since a missing or unreadable date stores the present time, so even the order of queries
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "model/util.h"
#include "persistence/prefs_manager.h"
#include "platform/core/log_capture.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/storage/sqlite_key_value_store.h"
#include "platform/storage/temp_folder.h"

namespace bivo {
namespace {

// Local noon of a fixed day, so that hour steps never cross midnight surprises.
std::time_t LocalNoon(int year, int month, int day) {
    // `tm` counts years from 1900 and months from 0, so 2026, 3 becomes 126, 2. The -1 for
    // daylight saving lets mktime find out whether it applies on that day; a fixed value could
    // shift the result by an hour.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Members are built in the order they are declared, so the store and the clock must stay above the
// manager that is given them. Each test gets a new fixture and with it an empty store.
class PrefsTest : public ::testing::Test {
protected:
    MemoryKeyValueStore store;
    ManualWallClock clock{LocalNoon(2026, 3, 10)};
    BivoPrefsManager prefs{store, clock};
};

// A store that was damaged or edited can hold any 32-bit number: what the game reads back stays
// in range, so that the board page (middle - tiles / 2 + 1) and the counters never overflow.
TEST_F(PrefsTest, NumbersReadFromTheStoreAreHeldToTheirRange) {
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    const std::string middle = "PREF_BOARD_MIDDLE_ELEM_NUMBER_HARD";
    // `read` picks the getter to check, so page numbers and counters share one loop although their
    // lower bounds differ: 1 for a page, 0 for a count.
    struct Case {
        std::string key;
        std::int32_t stored;
        std::function<std::int32_t(BivoPrefsManager&)> read;
        std::int32_t expected;
    };
    auto page = [](BivoPrefsManager& p) {
        return p.GetMiddleElementBoardNumber(BivoDifficultyType::HARD);
    };
    // The extra argument is the highest board in the list and replaces MAX_BOARD_NUMBER as the
    // upper bound: a stored 401 reads as 400, while 400 itself is kept.
    auto pageOf400 = [](BivoPrefsManager& p) {
        return p.GetMiddleElementBoardNumber(BivoDifficultyType::HARD, 400);
    };
    auto coins = [](BivoPrefsManager& p) { return p.GetNumberOfCoins(); };
    auto finished = [](BivoPrefsManager& p) { return p.GetNumMatchesFinished(); };
    auto finishedHard = [](BivoPrefsManager& p) {
        return p.GetNumMatchesFinishedDiff(BivoDifficultyType::HARD);
    };
    auto asked = [](BivoPrefsManager& p) { return p.GetNumTimesAskedForRate(); };
    auto minutes = [](BivoPrefsManager& p) {
        return p.GetNumberOfPlayedMinutesWithoutInterstitial();
    };
    const Case cases[] = {
        {middle, MIN, page, 1},
        {middle, MAX, page, BivoPrefsManager::MAX_BOARD_NUMBER},
        {middle, 0, page, 1},
        {middle, 123, page, 123},
        // Held to the list, not to the largest number: the real boards stay one page away.
        {middle, 99999, pageOf400, 400},
        {middle, 401, pageOf400, 400},
        {middle, 400, pageOf400, 400},
        {middle, 0, pageOf400, 1},
        {"PREF_OWNED_COINS", MIN, coins, 0},
        {"PREF_OWNED_COINS", -3, coins, 0},
        {"PREF_NUM_MATCHES_FINISHED", MIN, finished, 0},
        {"PREF_NUM_MATCHES_FINISHED_DIFF_HARD", -1, finishedHard, 0},
        {"PREF_NUM_TIMES_ASKED_RATE", MIN, asked, 0},
        {"PREF_MINUTES_PLAYED_WITHOUT_INTERSTITIAL", MIN, minutes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + std::to_string(c.stored));
        // Writing to the store directly goes round the manager's own range check and so imitates a
        // damaged value.
        store.SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(prefs), c.expected);
    }
    // Adding to a damaged negative count starts from 0.
    store.SetInt("PREF_OWNED_COINS", MIN);
    // The damaged count is read as 0 before adding, which gives 2. Adding to the raw number would
    // leave it far below zero, and the coins would read as 0.
    prefs.IncrementNumberOfCoins(2);
    EXPECT_EQ(prefs.GetNumberOfCoins(), 2);
    store.SetInt("PREF_NUM_MATCHES_FINISHED", MIN);
    // One call raises the total and the count of the difficulty, each under its own key.
    prefs.IncrementNumberOfMatchesFinished(BivoDifficultyType::HARD);
    EXPECT_EQ(prefs.GetNumMatchesFinished(), 1);
    // A page number out of range is not stored either.
    prefs.SetMiddleElementBoardNumber(MIN, BivoDifficultyType::HARD);
    // Read from the store and not through the getter, which would hide an out-of-range number by
    // correcting it on the way out.
    EXPECT_EQ(store.GetInt(middle, 0), 1);
}

TEST_F(PrefsTest, NewInstallationDefaults) {
    EXPECT_TRUE(prefs.IsSoundEnabled());
    EXPECT_EQ(prefs.GetNumberOfCoins(), BivoUtil::INITIAL_NUMBER_OF_COINS);
    // The literal pins the starting balance: changing the constant alone makes this test fail.
    // Other tests here count on 8 coins too.
    EXPECT_EQ(prefs.GetNumberOfCoins(), 8);
    for (BivoDifficultyType d : BivoDifficultyTypeMethods::enumTypesArray) {
        EXPECT_EQ(prefs.GetMiddleElementBoardNumber(d), 1);
        EXPECT_EQ(prefs.GetNumMatchesFinishedDiff(d), 0);
    }
    EXPECT_EQ(prefs.GetNumMatchesFinished(), 0);
    EXPECT_EQ(prefs.GetNumTimesAskedForRate(), 0);
    EXPECT_FALSE(prefs.HasFinishedRateTheGame());
    EXPECT_EQ(prefs.GetLastCountryCode(), "");
    EXPECT_EQ(prefs.GetNumberOfPlayedMinutesWithoutInterstitial(), 0);
    EXPECT_EQ(prefs.GetLastPlayedVideoType(), BivoRewardedVideoType::NO_VIDEO);
    EXPECT_FALSE(prefs.HasUsedTwoFingerToZoom());
    EXPECT_FALSE(prefs.HasUsedTwoFingerToDrag());
    EXPECT_FALSE(prefs.HasExecutedMigrationDeleteOngoingOldBoardsV1());
    // The counter and the flag of the rate request can be read without starting its date. Asking
    // for the days since the last request would store one.
    EXPECT_FALSE(
        store.HasKey(BivoPrefsManager::PREF_LAST_ASKED_RATE_GAME));  // queries wrote nothing
}

// The keys are spelled out because existing installations hold their values under these names; a
// renamed key would make a player's stored value read as the default.
TEST_F(PrefsTest, FlagsAndCountersAreStoredUnderTheirKeys) {
    prefs.SetSoundEnabled(false);
    EXPECT_FALSE(prefs.IsSoundEnabled());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("PREF_IS_SOUND_ENABLED", -1), 0);
    prefs.SetSoundEnabled(true);
    EXPECT_EQ(store.GetInt("PREF_IS_SOUND_ENABLED", -1), 1);

    prefs.IncrementNumberOfMatchesFinished(BivoDifficultyType::HARD);
    prefs.IncrementNumberOfMatchesFinished(BivoDifficultyType::HARD);
    prefs.IncrementNumberOfMatchesFinished(BivoDifficultyType::EASY);
    // Two HARD matches and one EASY match: the total is 3, and the counts by difficulty are 2 and
    // 1.
    EXPECT_EQ(store.GetInt("PREF_NUM_MATCHES_FINISHED", -1), 3);
    EXPECT_EQ(store.GetInt("PREF_NUM_MATCHES_FINISHED_DIFF_HARD", -1), 2);
    EXPECT_EQ(store.GetInt("PREF_NUM_MATCHES_FINISHED_DIFF_EASY", -1), 1);
    EXPECT_EQ(prefs.GetNumMatchesFinishedDiff(BivoDifficultyType::MEDIUM), 0);

    prefs.SetMiddleElementBoardNumber(37, BivoDifficultyType::INSANE);
    EXPECT_EQ(store.GetInt("PREF_BOARD_MIDDLE_ELEM_NUMBER_INSANE", -1), 37);
    // The page is kept for each difficulty separately, so moving INSANE to 37 leaves EXTREME at 1.
    EXPECT_EQ(prefs.GetMiddleElementBoardNumber(BivoDifficultyType::EXTREME), 1);

    prefs.IncrementNumberOfPlayedMinutesWithoutInterstitial();
    prefs.IncrementNumberOfPlayedMinutesWithoutInterstitial();
    EXPECT_EQ(prefs.GetNumberOfPlayedMinutesWithoutInterstitial(), 2);
    prefs.ResetNumberOfPlayedMinutesWithoutInterstitial();
    EXPECT_EQ(store.GetInt("PREF_MINUTES_PLAYED_WITHOUT_INTERSTITIAL", -1), 0);

    prefs.SetHasUsedTwoFingerToZoom();
    prefs.SetHasUsedTwoFingerToDrag();
    prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    prefs.SetHasRateFinished();
    EXPECT_TRUE(prefs.HasUsedTwoFingerToZoom());
    EXPECT_TRUE(prefs.HasUsedTwoFingerToDrag());
    EXPECT_TRUE(prefs.HasExecutedMigrationDeleteOngoingOldBoardsV1());
    EXPECT_TRUE(prefs.HasFinishedRateTheGame());
    EXPECT_EQ(store.GetInt("PREF_USED_TWO_FINGERS_TO_ZOOM", -1), 1);
    EXPECT_EQ(store.GetInt("PREF_USED_TWO_FINGERS_TO_DRAG", -1), 1);
    EXPECT_EQ(store.GetInt("PREF_EXECUTED_MIGRATION_V1", -1), 1);
    EXPECT_EQ(store.GetInt("PREF_HAS_RATED_THE_GAME", -1), 1);

    LogCapture log;
    Log::SetDevelopmentBuild(true);
    prefs.SetLastCountryCode("IN");
    EXPECT_TRUE(log.ContainsSubstring("Country: IN"));
    EXPECT_EQ(store.GetString("PREF_LAST_USER_COUNTRY_CODE", ""), "IN");
}

TEST_F(PrefsTest, CoinsNeverGoBelowZero) {
    // A 0 in `add` or `spend` means that the call is left out, not that it is made with 0.
    struct Step {
        std::int32_t add, spend, expected;
    };
    // The balance runs on from row to row, so the rows cannot be reordered. It starts at 8:
    // spending 12 stops at 0, then 5, 5 - 3 = 2, 2 + 16 = 18 and 18 - 18 = 0. The last two rows
    // reach the 32-bit maximum and stay there.
    const Step steps[] = {
        {0, 12, 0},                                       // 8 owned, 12 spent
        {5, 0, 5},                                        // the daily reward
        {0, 3, 2},                                        // a hint
        {16, 0, 18},                                      // an INSANE board
        {0, 18, 0},         {2147483647, 0, 2147483647},  // no overflow past the top
        {1, 0, 2147483647},
    };
    for (const Step& s : steps) {
        if (s.add != 0) {
            prefs.IncrementNumberOfCoins(s.add);
        }
        if (s.spend != 0) {
            prefs.SpendCoins(s.spend);
        }
        EXPECT_EQ(prefs.GetNumberOfCoins(), s.expected);
    }
}

TEST_F(PrefsTest, DailyRewardDaysCount) {
    // First query ever stores now and gives 0.
    EXPECT_FALSE(store.HasKey("PREF_LAST_GIVEN_DAILY_REWARD"));
    // This query is what starts the count; without it there would be no date for the following
    // hours to be measured from.
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 0);
    EXPECT_TRUE(store.HasKey("PREF_LAST_GIVEN_DAILY_REWARD"));
    // 23 hours after noon is already the next calendar day, yet the answer is 0: full periods of
    // 24 hours count, not dates.
    clock.AdvanceHours(23);
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 0);
    clock.AdvanceHours(7);  // 30 hours
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 1);
    // 30 + 72 = 102 hours, which is 4 full days and 6 hours.
    clock.AdvanceHours(24 * 3);
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 4);

    prefs.SetHasGivenDailyRewardNow();
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 0);

    // The video date has its own key.
    EXPECT_EQ(prefs.GetDaysSinceLastVideoWatchedForDailyReward(), 0);
    // The reward and the video date were both set at the same moment, so 49 hours make 2 days for
    // each. Watching the video then resets only its own date.
    clock.AdvanceHours(49);
    EXPECT_EQ(prefs.GetDaysSinceLastVideoWatchedForDailyReward(), 2);
    prefs.SetHasWatchedVideoForExtraDailyRewardNow();
    EXPECT_EQ(prefs.GetDaysSinceLastVideoWatchedForDailyReward(), 0);
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 2);

    // Afterwards both dates read as 3 days old, so both rewards are due again without moving the
    // clock.
    prefs.DebugResetDailyRewardPrefs();
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 3);
    EXPECT_EQ(prefs.GetDaysSinceLastVideoWatchedForDailyReward(), 3);
}

TEST_F(PrefsTest, DailyDateInTheFutureAfterTheClockWasSetBack) {
    const BivoDatePattern stored = BivoDatePattern::FromFormat("%Y-%m-%dT%H:%M:%S", "C");
    // 50 hours ahead is more than two full days, so a plain difference would be negative; the
    // answer is held at 0.
    for (const double hoursAhead : {3.0, 2.0, 50.0}) {
        const std::string text =
            stored.Format(clock.Now() + static_cast<std::time_t>(hoursAhead * 3600));
        store.SetString("PREF_LAST_GIVEN_DAILY_REWARD", text);
        // A future date is not handled like an unreadable one, which is replaced by the present
        // time. Replacing it here would let a day that was already paid pay again.
        EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 0) << hoursAhead;
        // The date stays: its day was paid, whatever the clock says now.
        EXPECT_EQ(store.GetString("PREF_LAST_GIVEN_DAILY_REWARD", ""), text) << hoursAhead;
    }
}

// The player moves the clock a day forward, back, forward ...: each calendar day pays once.
TEST_F(PrefsTest, AClockMovedBackNeverPaysADayTwice) {
    int paid = 0;
    // Pays when at least one full day has passed and stores the new date at once, as a claim in
    // the game would need to.
    const auto claim = [&] {
        if (prefs.GetDaysSinceLastDailyReward() >= 1) {
            ++paid;
            prefs.SetHasGivenDailyRewardNow();
        }
    };
    // Stores the starting date, so that day 1 in the list below is one full day later.
    claim();  // the first start: nothing due yet
    const std::time_t start = clock.Now();
    const int days[] = {1, 0, 1, 0, 1, 2, 1, 2, 3};
    std::vector<int> paidAfter;
    for (const int day : days) {
        // Each day is counted from the same start and not from the previous step, so a smaller
        // number moves the clock back.
        clock.Set(start + day * 86400);
        claim();
        paidAfter.push_back(paid);
    }
    // The running total after each step. Day 1 pays; going back to 0 and forward to 1 finds the
    // date of day 1 still stored and adds nothing. Day 2 pays the second time, the return to 1 and
    // 2 nothing, and day 3 the third.
    EXPECT_EQ(paidAfter, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 3}));
}

// Dates are written in one fixed pattern in every locale; a date an earlier version wrote in the
// device's pattern still reads.
TEST_F(PrefsTest, DailyDatesAreWrittenInOneFixedPatternAndOldOnesStillRead) {
    prefs.SetHasGivenDailyRewardNow();
    const std::string text = store.GetString("PREF_LAST_GIVEN_DAILY_REWARD", "");
    EXPECT_EQ(text, "2026-03-10T12:00:00");
    const BivoDatePattern device = BivoDatePattern::Device();
    // The manager itself no longer writes this pattern, so the text is put in the store directly,
    // dated two days back.
    store.SetString("PREF_LAST_GIVEN_DAILY_REWARD", device.Format(clock.Now() - 2 * 86400));
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 2);
}

TEST_F(PrefsTest, DailyDateThatNoLongerParsesStartsAgain) {
    // A date written under other region settings ("10.03.2026 12:00") does not read back.
    const BivoDatePattern other = BivoDatePattern::FromFormat("%d.%m.%Y %H:%M", "C");
    // Both keys first get a date in the foreign pattern, then the reward key is overwritten with
    // plain garbage. The two queries below thus meet one kind of unreadable text each.
    for (const char* key :
         {"PREF_LAST_GIVEN_DAILY_REWARD", "PREF_LAST_VIDEO_WATCHED_FOR_DAILY_REWARD_EXTRA_HINTS"}) {
        store.SetString(key, other.Format(clock.Now() - 5 * 86400));
    }
    store.SetString("PREF_LAST_GIVEN_DAILY_REWARD", "garbage");
    LogCapture log;
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 0);
    EXPECT_EQ(prefs.GetDaysSinceLastVideoWatchedForDailyReward(), 0);
    EXPECT_TRUE(log.ContainsSubstring("Invalid date"));
    // Each failed read stored the present time under its key, so 25 hours later both give 1. Had
    // the bad text stayed, they would give 0 again.
    clock.AdvanceHours(25);  // counting starts again from the repair
    EXPECT_EQ(prefs.GetDaysSinceLastDailyReward(), 1);
    EXPECT_EQ(prefs.GetDaysSinceLastVideoWatchedForDailyReward(), 1);
}

TEST_F(PrefsTest, RateRequestDaysCount) {
    // No stored date: counts as a request now.
    EXPECT_EQ(prefs.GetDaysSinceLastRateTheGame(), 0);
    // The query above did more than read: finding no date, it stored one and counted a request.
    EXPECT_EQ(prefs.GetNumTimesAskedForRate(), 1);
    const std::string stored = store.GetString("PREF_LAST_ASKED_RATE_GAME", "");
    EXPECT_EQ(stored, BivoDatePattern::Invariant().Format(clock.Now()));
    // The month comes first in this pattern, unlike the year-first one of the daily dates, so the
    // two kinds of date cannot share a format.
    EXPECT_EQ(stored, "03/10/2026 12:00:00");

    // 6 * 24 - 1 = 143 hours are 5 full days; the one hour added next completes the sixth.
    clock.AdvanceHours(24 * 6 - 1);
    EXPECT_EQ(prefs.GetDaysSinceLastRateTheGame(), 5);
    clock.AdvanceHours(1);
    EXPECT_EQ(prefs.GetDaysSinceLastRateTheGame(), 6);
    EXPECT_EQ(prefs.GetNumTimesAskedForRate(), 1);  // reading asked nothing

    prefs.SetAskedRateTheGameNow();
    EXPECT_EQ(prefs.GetNumTimesAskedForRate(), 2);
    EXPECT_EQ(prefs.GetDaysSinceLastRateTheGame(), 0);

    // Too short, or not a date: logged, a request is counted now, 0 days.
    struct Case {
        const char* text;
        bool logged;
    };
    // The first two texts are too short to be tried as a date and are replaced without a message.
    // The third has the length of one but fails as a date, with month 31 and hour 99, and that is
    // logged.
    const Case cases[] = {{"", false}, {"1/2", false}, {"31/31/2025 99:00:00", true}};
    for (const Case& c : cases) {
        store.SetString("PREF_LAST_ASKED_RATE_GAME", c.text);
        // Taken anew for each text, because every unreadable date raises the count by one. The log
        // capture is also new each time, so a message cannot be credited to the wrong text.
        const std::int32_t asked = prefs.GetNumTimesAskedForRate();
        LogCapture log;
        EXPECT_EQ(prefs.GetDaysSinceLastRateTheGame(), 0) << c.text;
        EXPECT_EQ(prefs.GetNumTimesAskedForRate(), asked + 1) << c.text;
        EXPECT_EQ(log.ContainsSubstring("Except rate game, Invalid date: "), c.logged) << c.text;
    }
}

TEST_F(PrefsTest, LastPlayedVideoType) {
    prefs.SetLastPlayedVideoType(BivoRewardedVideoType::DAILY_EXTRA_HINTS);
    EXPECT_EQ(store.GetString("PREF_LAST_PLAYED_VIDEO_TYPE", ""), "DAILY_EXTRA_HINTS");
    EXPECT_EQ(prefs.GetLastPlayedVideoType(), BivoRewardedVideoType::DAILY_EXTRA_HINTS);
    prefs.ResetLastPlayedVideo();
    // The reset stores an empty text and keeps the key, otherwise the default "x" would come back.
    // Empty text reads as NO_VIDEO.
    EXPECT_EQ(store.GetString("PREF_LAST_PLAYED_VIDEO_TYPE", "x"), "");
    EXPECT_EQ(prefs.GetLastPlayedVideoType(), BivoRewardedVideoType::NO_VIDEO);

    store.SetString("PREF_LAST_PLAYED_VIDEO_TYPE", "match_hints");  // case matters
    LogCapture log;
    EXPECT_EQ(prefs.GetLastPlayedVideoType(), BivoRewardedVideoType::NO_VIDEO);
    EXPECT_TRUE(log.Contains(
        "Parse - invalid video type. ElemString[match_hints] Unknown type: match_hints"));
}

TEST_F(PrefsTest, PaletteIsStandardUntilChosenAndAnUnknownNameFallsBack) {
    EXPECT_EQ(prefs.GetPaletteType(), BivoPaletteType::STANDARD);
    prefs.SetPaletteType(BivoPaletteType::COLOR_BLIND);
    // The palette is stored by its name, so a name that this build does not know can be told apart
    // and falls back to STANDARD.
    EXPECT_EQ(store.GetString("PREF_PALETTE_TYPE", ""), "COLOR_BLIND");
    EXPECT_EQ(prefs.GetPaletteType(), BivoPaletteType::COLOR_BLIND);
    store.SetString("PREF_PALETTE_TYPE", "PASTEL");  // written by a later version
    EXPECT_EQ(prefs.GetPaletteType(), BivoPaletteType::STANDARD);
}

TEST_F(PrefsTest, WindowPlacementReadsOnlyFourNumbersWithAPositiveSize) {
    EXPECT_EQ(prefs.GetWindowPlacement(), std::nullopt);
    // A negative position is valid, for instance on a screen to the left of the main one; only the
    // width and the height must be positive.
    prefs.SetWindowPlacement({-40, 25, 600, 1000});
    EXPECT_EQ(store.GetString("PREF_WINDOW_PLACEMENT", ""), "-40,25,600,1000");
    EXPECT_EQ(prefs.GetWindowPlacement(), (BivoWindowPlacement{-40, 25, 600, 1000}));
    // Each text breaks one rule: too few or too many numbers, a zero width, a negative height, a
    // letter, a space, trailing text, an empty field or a number too large for 32 bits. One bad
    // field rejects the whole placement, so no half-read window is used.
    for (const char* text : {"", "1,2,3", "1,2,3,4,5", "1,2,0,4", "1,2,3,-4", "a,2,3,4", "1, 2,3,4",
                             "1,2,3,4x", "1,,3,4", "99999999999,2,3,4"}) {
        store.SetString("PREF_WINDOW_PLACEMENT", text);
        EXPECT_EQ(prefs.GetWindowPlacement(), std::nullopt) << text;
    }
}

TEST_F(PrefsTest, MatchHintsVideoDateIsWrittenOnly) {
    prefs.SetHasWatchedVideoForMatchHintsNow();
    EXPECT_EQ(store.GetString("PREF_LAST_VIDEO_WATCHED_MATCH_HINTS", ""), "2026-03-10T12:00:00");
}

TEST(PrefsOnDisk, ValuesSurviveARestartAndADamagedDatabaseGivesDefaults) {
    testing::TempFolder folder;
    const auto path = folder / SqliteKeyValueStore::FILE_NAME;
    ManualWallClock clock(LocalNoon(2026, 3, 10));
    {
        // The block closes the database before the next one opens it, so the values read there
        // come from the file and not from memory.
        SqliteKeyValueStore store(path);
        BivoPrefsManager prefs(store, clock);
        prefs.SpendCoins(3);
        prefs.SetSoundEnabled(false);
        prefs.IncrementNumberOfMatchesFinished(BivoDifficultyType::MEDIUM);
    }
    {
        SqliteKeyValueStore store(path);
        BivoPrefsManager prefs(store, clock);
        // 8 coins at the start less the 3 spent.
        EXPECT_EQ(prefs.GetNumberOfCoins(), 5);
        EXPECT_FALSE(prefs.IsSoundEnabled());
        EXPECT_EQ(prefs.GetNumMatchesFinishedDiff(BivoDifficultyType::MEDIUM), 1);
    }
    // Replaces the whole database with bytes that are no SQLite file, at a moment when no store
    // has it open.
    testing::WriteFileText(path, std::string(4096, '#'));
    LogCapture log;
    std::vector<std::string> codes;
    // The callback keeps a reference to `codes`, which is declared first and so outlives the store
    // that may call it.
    SqliteKeyValueStore store(
        path, [&](const std::string& code, const std::string&) { codes.push_back(code); });
    BivoPrefsManager prefs(store, clock);
    // The starting balance is back and not the 5 from before: nothing is recovered from a damaged
    // file, and the damage is reported exactly once.
    EXPECT_EQ(prefs.GetNumberOfCoins(), 8);
    EXPECT_TRUE(prefs.IsSoundEnabled());
    EXPECT_EQ(codes, std::vector<std::string>{"ERROR_PREFS_DB_DAMAGED"});
}

TEST(BivoDatePattern, InvariantTextsAndStrictReading) {
    const BivoDatePattern invariant = BivoDatePattern::Invariant();
    std::tm t{};
    // 7 March is a day whose month and day can be swapped and still form a date, so a pattern with
    // the wrong order gives 3 July and not an error.
    t.tm_year = 2025 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    EXPECT_EQ(invariant.Format(when), "03/07/2025 14:05:09");
    EXPECT_EQ(invariant.Parse("03/07/2025 14:05:09"), when);
    // White space around the date is accepted, such as the carriage return left by a Windows line
    // end. Other text after it is not, as the list below shows.
    EXPECT_EQ(invariant.Parse(" 03/07/2025 14:05:09\r"), when);
    for (const char* bad :
         {"", "03/07/2025", "03/07/2025 14:05:09 extra", "13/07/2025 14:05:09", "hello"}) {
        EXPECT_THROW(invariant.Parse(bad), GameError) << bad;
    }
    const BivoDatePattern device = BivoDatePattern::Device();
    // The device's pattern varies, so no text is expected here, only that the same second comes
    // back. With 14:05:09 this fails if the pattern drops the seconds or confuses morning and
    // afternoon.
    EXPECT_EQ(device.Parse(device.Format(when)), when);
}

}  // namespace
}  // namespace bivo
