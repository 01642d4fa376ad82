#pragma once

#include <optional>

#include "services/language_type.h"

namespace bivo {

// The store a build is made for.
enum class AppStoreType {
    STORE_ANDROID_GOOGLE_PLAY = 0,
    STORE_ANDROID_AMAZON = 1,
    STORE_IOS_APP_STORE = 2
};

// Build-time debug switches. Each is a constant of this build combined with debug mode, which is
// on exactly in development builds (Debug builds, BIVO_DEV_BUILD=1), so a release build has every
// switch off.
class BivoDebugOptions {
public:
    // Not joined with debug mode, so it has the same value in development and release builds.
    static constexpr AppStoreType DEPLOY_STORE = AppStoreType::STORE_ANDROID_GOOGLE_PLAY;

    static constexpr bool DEBUG_FORCE_DELETE_PREFS = false;
    // Read through IsDebugForceDeleteSaveFiles, which speaks of save files where this name says
    // database.
    static constexpr bool DEBUG_FORCE_DELETE_DATABASE = false;
    static constexpr bool DEBUG_FORCE_CHEAT_MODE = false;
    // The one boolean switch that is true, so IsDebugForceIncrementMatchTime answers exactly what
    // IsDebugModeActive does.
    static constexpr bool DEBUG_FORCE_INCREMENT_MATCH_TIME = true;
    static constexpr bool DEBUG_SHOW_DAILY_REWARD_PANEL = false;
    // An optional, so that "not forced" has a value of its own: with nullopt GetForceLanguage
    // gives nothing even in a development build. With BivoLanguageType::PT here,
    // BivoGameManager::GetDeviceLanguage would return PT in development builds without looking at
    // the device's code.
    static constexpr std::optional<BivoLanguageType> DEBUG_FORCE_LANGUAGE = std::nullopt;
    // Switches that exist but do nothing in this build (all off).
    static constexpr bool DEBUG_FORCE_SHOW_RATING = false;
    static constexpr bool DEBUG_ALWAYS_SHOW_INTERSTITIAL = false;
    static constexpr bool DEBUG_RANDOM_BANNER_HEIGHT = false;
    static constexpr bool DEBUG_SHOW_COMPLETED_RANDOM_BOARDS = false;
    static constexpr bool DEBUG_FORCE_FAKE_WATCHED_VIDEO = false;
    static constexpr bool DEBUG_FORCE_DISABLE_TUTORIAL_ON_EASY1 = false;

    static bool IsDebugModeActive();

    // Rewarded videos are off in the game as shipped: no network is connected that could show
    // one, and the game must not pay for a video nobody can see. BIVO_REWARDED_VIDEOS=1 turns the
    // stand-in's videos on, for testing the flow; the buttons otherwise keep their "loading" state.
    static bool AreRewardedVideosSwitchedOn();

    static bool IsDebugForceDeletePrefs() {
        return DEBUG_FORCE_DELETE_PREFS && IsDebugModeActive();
    }
    static bool IsDebugForceDeleteSaveFiles() {
        return DEBUG_FORCE_DELETE_DATABASE && IsDebugModeActive();
    }
    static bool IsDebugCheatModeActive() { return DEBUG_FORCE_CHEAT_MODE && IsDebugModeActive(); }
    static bool IsDebugForceIncrementMatchTime() {
        return DEBUG_FORCE_INCREMENT_MATCH_TIME && IsDebugModeActive();
    }
    static bool IsDebugForceShowDailyReward() {
        return DEBUG_SHOW_DAILY_REWARD_PANEL && IsDebugModeActive();
    }
    static std::optional<BivoLanguageType> GetForceLanguage() {
        return IsDebugModeActive() ? DEBUG_FORCE_LANGUAGE : std::nullopt;
    }
    static bool IsDebugForceShowRating() { return DEBUG_FORCE_SHOW_RATING && IsDebugModeActive(); }
    static bool IsDebugAlwaysShowInterstitial() {
        return DEBUG_ALWAYS_SHOW_INTERSTITIAL && IsDebugModeActive();
    }
    static bool IsDebugRandomBannerHeight() {
        return DEBUG_RANDOM_BANNER_HEIGHT && IsDebugModeActive();
    }
    static bool IsDebugShowCompletedRandomBoards() {
        return DEBUG_SHOW_COMPLETED_RANDOM_BOARDS && IsDebugModeActive();
    }
    static bool IsDebugForceFakeWatchedVideo() {
        return DEBUG_FORCE_FAKE_WATCHED_VIDEO && IsDebugModeActive();
    }
    static bool IsDebugForceDisableTutorialOnEasy1() {
        return DEBUG_FORCE_DISABLE_TUTORIAL_ON_EASY1 && IsDebugModeActive();
    }
};

}  // namespace bivo
