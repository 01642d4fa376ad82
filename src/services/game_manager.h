#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/current_match.h"
#include "model/types.h"
#include "persistence/date_pattern.h"
#include "persistence/prefs_manager.h"
#include "persistence/save_manager.h"
#include "persistence/save_manager_host.h"
#include "persistence/wall_clock.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/device/backend.h"
#include "platform/scene/event.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/file_operations.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/resource_locator.h"
#include "services/ads_host.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/debug_options.h"
#include "services/language_type.h"
#include "services/translation_manager.h"

namespace bivo {

class Engine;

// Where the game manager finds the platform. The game (and a screen test) sets the engine; every
// other field has a default taken from the engine or the platform, and tests replace what they
// need (a stepped clock, a memory store, in-memory resources, a temporary data folder).
struct BivoServicesEnvironment {
    Engine* engine = nullptr;
    const RealTimeClock* clock = nullptr;           // default: the engine's clock
    const TextResourceSource* resources = nullptr;  // default: the engine's resources
    std::filesystem::path dataFolder;               // default: the app's private folder
    std::shared_ptr<KeyValueStore> store;           // default: SQLite "prefs.sqlite" in it
    std::shared_ptr<FileOperations> files;          // default: POSIX files
    const BivoWallClock* wallClock = nullptr;       // default: the system calendar
    std::optional<BivoDatePattern> devicePattern;   // default: the user's locale
    RandomSource* random = nullptr;                 // default: a randomly seeded source
    // System services; defaults from the engine (nothing without one).
    std::function<std::string()> deviceLanguage;  // two-letter code ("pt", "es", "en", "")
    // Opens a web address; false when nothing could open it.
    std::function<bool(const std::string&)> openUrl;
    // A touch screen is there; without one the controls are explained in mouse words.
    std::function<bool()> hasTouchScreen;
    std::function<ScreenInfo()> screen;
    // The stand-ins of the ad network and the analytics SDK, and the platform analytics service.
    AdNetworkOptions adNetwork;
    AnalyticsSdk::Options analyticsSdk;
    PlatformAnalytics* platformAnalytics = nullptr;  // default: the log
    // Builds the tutorial manager of the tutorial board (the app gives the tutorial's factory;
    // without one the tutorial board plays as a normal board).
    std::function<std::shared_ptr<BivoTutorialManager>(BivoCurrentMatch&)> buildTutorialManager;
};

// The game's long-lived state. The app creates one after the engine and hands it to the scene
// builders; it outlives every screen. It owns the five service managers and the current match,
// carries the menus' choices to the match screen and a finished match's result back, and offers
// the toast, the three change notifications, error reports, the rate rule, coins per difficulty
// and the device language. Screens drive it: InitializeOnScreenStart when created, Update every
// frame.
class BivoGameManager : public BivoSaveManagerHost, public BivoAdsHost {
public:
    static constexpr float TOAST_BASE_SECONDS = 3.0f;
    static constexpr float TOAST_CHARACTERS_PER_SECOND = 25.0f;
    static constexpr std::size_t MAX_EXTRA_INFO_CHARS = 30;
    static constexpr std::size_t CUT_EXTRA_INFO_CHARS = 28;
    static constexpr std::int32_t DAYS_UNTIL_RATE_AGAIN = 5;  // more than this: ask again
    // While a save file is behind (writing failed), Update tries again this often.
    static constexpr float SAVE_RETRY_SECONDS = 10.0f;

    // --- Creation ------------------------------------------------------------------------------
    // A game manager over the platform the environment names (an engine, or a clock and
    // resources), with its managers made and the board lists and save files read. Throws when
    // the environment is not enough or a manager cannot start.
    static std::unique_ptr<BivoGameManager> Create(BivoServicesEnvironment environment);

    // --- Notifications -----------------------------------------------------------------------
    Event<> OnLanguageChanged;
    Event<> OnToastChanged;
    Event<> OnBannerSizeChanged;

    ~BivoGameManager() override;
    BivoGameManager(const BivoGameManager&) = delete;
    BivoGameManager& operator=(const BivoGameManager&) = delete;

    // --- Managers, in declaration order (created: prefs, save, translation, analytics, ads) --
    std::unique_ptr<BivoSaveManager> saveManager;
    std::unique_ptr<BivoPrefsManager> prefsManager;
    std::unique_ptr<BivoTranslationManager> translationManager;
    std::unique_ptr<BivoAnalyticsManager> analyticsManager;
    std::unique_ptr<BivoAdsManager> adsManager;

    // --- State carried across screens ---------------------------------------------------------
    std::unique_ptr<BivoCurrentMatch> currentMatch;
    // The undo histories of the boards in progress while the game runs (SetCurrentMatch).
    BivoKeptUndoHistories keptUndoHistories;
    BivoDifficultyType selectedDiff = BivoDifficultyType::EASY;
    std::int32_t selectedBoardNum = -1;
    // Set from the analytics SDK's thread once its check passed; gates the SDK sink.
    std::atomic<bool> ANALYTICS_SDK_INITIALIZED{false};
    std::int32_t isPendingAnimateStarToBoardNum = -1;
    std::int32_t timesShownMainMenu = 0;
    // Seconds of play short of a whole minute of the played-minutes counter (the match clock's).
    std::int32_t playedSecondsNotYetCounted = 0;
    std::int32_t lastFinishedMatchBoardNum = -1;
    BivoDifficultyType lastFinishedMatchBoardDiff = BivoDifficultyType::EASY;
    std::optional<std::string> currentShowingToastText;
    float currentShowingToastEndTime = -999.0f;

    // Raises "Already initialized??" when the managers exist.
    void InitializeManagers();
    void InitializeOnScreenStart();
    void Update();

    void ShowToast(const std::string& toastString);
    void ResetCurrentToast();
    void UpdateToastState();

    void ReportError(const std::string& errorCode);
    void ReportError(const std::string& errorCode, const std::exception& e);
    void ReportError(const std::string& errorCode, const std::string& extraInfo) override;
    void ReportError(const std::string& errorCode, const std::exception& e,
                     const std::string& extraInfo);
    // The full form: an absent exception or extra information is passed as none.
    void ReportErrorFull(const std::string& errorCode, const std::exception* e,
                         const std::optional<std::string>& extraInfo) override;

    bool IsPendingRateTheGame();
    // Opens the store page; the game counts as rated only when it opened, otherwise a toast
    // says so. Answers whether it opened.
    bool ExecuteRateTheGame();
    // BIVO_STORE_URL when set, else the game's page (BivoBuildConfig::STORE_PAGE_URL).
    static std::string GetStorePageUrl();

    BivoLanguageType GetDeviceLanguage() const;
    static BivoLanguageType LanguageFromDeviceCode(const std::string& code);

    void GiveCoinsDueToMatchFinished(BivoDifficultyType diffType);
    static std::int32_t GetNumberOfCoinsPerDiff(BivoDifficultyType diffType);

    // Starts the analytics SDK's start-up check (the main menu, once per process until it
    // succeeded). A check that cannot start is reported as ERR_ANALYTICS_INIT_EXCEPT. Its answer
    // comes on the SDK's thread and is only stored: ready sets ANALYTICS_SDK_INITIALIZED; not
    // ready is reported as ERR_ANALYTICS_FAILED_INIT, with an error log line, by the next Update.
    void StartAnalyticsSdkCheck();

    // --- Platform access for the screens ------------------------------------------------------
    const RealTimeClock& GetClock() const { return *clock_; }
    float Now() const { return static_cast<float>(clock_->GetRealTimeSinceStartup()); }
    Engine* GetEngine() const { return environment_.engine; }
    AnalyticsSdk& GetAnalyticsSdk() { return *analyticsSdk_; }
    AdNetwork& GetAdNetwork() { return *adNetwork_; }
    const std::filesystem::path& GetDataFolder() const { return dataFolder_; }

    // --- BivoSaveManagerHost ------------------------------------------------------------------
    BivoDifficultyType GetSelectedDiff() const override { return selectedDiff; }
    std::int32_t GetSelectedBoardNum() const override { return selectedBoardNum; }
    // The match that goes leaves its undo history behind for its board; the one that comes
    // takes its board's history back when it shows the same marking.
    void SetCurrentMatch(std::unique_ptr<BivoCurrentMatch> match) override;
    BivoMatchEnvironment BuildMatchEnvironment() override;
    // The toast "progress cannot be kept right now", or "already running with this data folder".
    void ShowSavesNotKept(BivoSavesNotKeptReason reason) override;

    // --- BivoAdsHost --------------------------------------------------------------------------
    BivoPrefsManager& GetPrefs() override { return *prefsManager; }
    BivoAnalyticsManager* GetAnalytics() override { return analyticsManager.get(); }
    const BivoCurrentMatch* GetCurrentMatch() const override { return currentMatch.get(); }

private:
    explicit BivoGameManager(BivoServicesEnvironment environment);
    void ReportPendingAnalyticsCheckFailure();

    BivoServicesEnvironment environment_;
    const RealTimeClock* clock_ = nullptr;
    const TextResourceSource* resources_ = nullptr;
    std::filesystem::path dataFolder_;
    // The data folder for this process alone, taken at start when the folder is usable.
    std::unique_ptr<DataFolderLock> folderLock_;
    float nextSaveRetryTime_ = -999.0f;
    std::shared_ptr<KeyValueStore> store_;
    std::shared_ptr<FileOperations> files_;
    const BivoWallClock* wallClock_ = nullptr;
    std::unique_ptr<RandomSource> ownRandom_;
    RandomSource* random_ = nullptr;
    std::unique_ptr<PlatformAnalytics> ownPlatformAnalytics_;
    std::unique_ptr<AnalyticsSdk> analyticsSdk_;
    std::unique_ptr<AdNetwork> adNetwork_;
    // Answer of the analytics check, stored by the SDK's thread: -1 none, else the status.
    std::shared_ptr<std::atomic<int>> pendingAnalyticsCheckFailure_ =
        std::make_shared<std::atomic<int>>(-1);
};

}  // namespace bivo
