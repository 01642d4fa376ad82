/*
 * Builds the game's shared services, runs them each frame and gives screens and matches their
 * common actions: toasts, error reports, the rate prompt, coins and the current match.
 * Construction has two stages: the constructor settles the surroundings (clock, resources, data
 * folder, SDK objects), then InitializeManagers creates the managers on top of them. From then on
 * Update drives adverts, toast expiry and save retries. Errors funnel into ReportErrorFull, which
 * logs them and passes them to analytics once that manager exists. Results from the SDK's callback
 * wait in atomics until Update collects them.
 */
#include "services/game_manager.h"

#include <cstdlib>

#include "model/util.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/storage/posix_file_operations.h"
#include "platform/storage/sqlite_key_value_store.h"
#include "platform/ui/canvas.h"
#include "services/build_config.h"
#include "services/translation_line.h"

namespace bivo {

// --- Creation --------------------------------------------------------------------------------

std::unique_ptr<BivoGameManager> BivoGameManager::Create(BivoServicesEnvironment environment) {
    // 1. The object with its "none" values; 2. no toast (nobody listens yet); 3. the managers,
    // then the board lists and save files.
    std::unique_ptr<BivoGameManager> gameManager(new BivoGameManager(std::move(environment)));
    gameManager->ResetCurrentToast();
    // Kept out of the constructor because it hands *this to the managers, which may call back into
    // it. If it throws, the unique_ptr destroys the half-initialized object, so the destructor
    // must cope with managers that are still null.
    gameManager->InitializeManagers();
    return gameManager;
}

// Whatever the environment supplies wins; the engine only fills the gaps. Without an engine, the
// environment must bring both a clock and resources, or the constructor throws before touching the
// data folder.
BivoGameManager::BivoGameManager(BivoServicesEnvironment environment)
    : environment_(std::move(environment)) {
    Engine* engine = environment_.engine;
    clock_ = environment_.clock != nullptr ? environment_.clock
                                           : (engine != nullptr ? &engine->GetClock() : nullptr);
    resources_ = environment_.resources != nullptr
                     ? environment_.resources
                     : (engine != nullptr ? &engine->GetResources() : nullptr);
    if (clock_ == nullptr || resources_ == nullptr) {
        throw GameError("BivoGameManager needs an engine, or a clock and resources");
    }
    // The fallbacks capture the engine as a plain pointer, so it must be alive whenever one of
    // them is called. Without an engine, a function left empty stays empty, which is why later
    // code tests these before calling them.
    if (engine != nullptr) {
        if (!environment_.deviceLanguage) {
            environment_.deviceLanguage = [engine] {
                return engine->GetSystem().GetDeviceLanguage();
            };
        }
        if (!environment_.hasTouchScreen) {
            environment_.hasTouchScreen = [engine] { return engine->GetSystem().HasTouchScreen(); };
        }
        if (!environment_.openUrl) {
            environment_.openUrl = [engine](const std::string& url) {
                return engine->GetSystem().OpenUrl(url);
            };
        }
        if (!environment_.screen) {
            environment_.screen = [engine] {
                return ScreenInfo{engine->GetScreenWidth(), engine->GetScreenHeight(),
                                  engine->GetSafeArea()};
            };
        }
    }
    // An unusable data folder (none known, a file, no permission) never stops the game: it plays
    // with its progress in memory, and saving starts once the folder can be written.
    dataFolder_ = environment_.dataFolder.empty() ? ResolveDataFolder() : environment_.dataFolder;
    // Only decides whether a lock is attempted. The path itself is kept even when the folder is
    // unusable; InitializeManagers picks the memory store for an empty path, not for this flag.
    bool folderUsable = true;
    try {
        EnsureFolderExists(dataFolder_);
    } catch (const std::exception& e) {
        folderUsable = false;
        Log::Error(std::string("Data folder unusable, progress is kept in memory: ") + e.what());
    }
    Log::Info("Data folder: " + (dataFolder_.empty() ? std::string("none") : dataFolder_.string()));
    if (folderUsable) {
        folderLock_ = std::make_unique<DataFolderLock>(dataFolder_);
        // Only UNAVAILABLE is handled here. HELD_ELSEWHERE has to wait for InitializeManagers,
        // because turning writes off needs the save manager.
        if (folderLock_->GetState() == DataFolderLock::State::UNAVAILABLE) {
            Log::Warning("Data folder not locked: " + folderLock_->GetReason());
        }
    }
    // Must come before analyticsSdk_ is built below, since the setting is handed over in its
    // constructor.
    if (dataFolder_.empty()) {
        environment_.analyticsSdk.failToLogEvents = true;  // never beside the working directory
    }
    files_ = environment_.files ? environment_.files : std::make_shared<PosixFileOperations>();
    wallClock_ =
        environment_.wallClock != nullptr ? environment_.wallClock : &SystemWallClock::Default();
    if (environment_.random != nullptr) {
        random_ = environment_.random;
    } else {
        ownRandom_ = std::make_unique<SeededRandom>();
        random_ = ownRandom_.get();
    }
    PlatformAnalytics* platform = environment_.platformAnalytics;
    if (platform == nullptr) {
        ownPlatformAnalytics_ = std::make_unique<PlatformAnalytics>();
        platform = ownPlatformAnalytics_.get();
    }
    // Written back so that InitializeManagers finds the platform sink in one place, whether it was
    // supplied or is owned here.
    environment_.platformAnalytics = platform;
    analyticsSdk_ = std::make_unique<AnalyticsSdk>(dataFolder_, environment_.analyticsSdk);
    adNetwork_ = std::make_unique<AdNetwork>(*clock_, environment_.adNetwork);
    if (engine != nullptr) {
        adNetwork_->SetOverlayWorld(&engine->GetWorld());
    }
}

BivoGameManager::~BivoGameManager() {
    // At the end of the process the engine and its world may already be gone: the ad network
    // must stop drawing into it before anything below can ask it to refresh its overlay.
    adNetwork_->ForgetOverlayWorld();
    // The current match and the adverts go before the managers they may reach.
    currentMatch.reset();
    adsManager.reset();
}

// Runs once per object, with saveManager serving as the mark that it has run. The order follows
// the dependencies: the preferences need the store, and the save manager needs the preferences.
void BivoGameManager::InitializeManagers() {
    if (saveManager) {
        throw GameError("Already initialized??");
    }
    // A supplied store comes first, then memory when there is no folder path at all, and SQLite in
    // the data folder otherwise.
    if (environment_.store) {
        store_ = environment_.store;
    } else if (dataFolder_.empty()) {
        store_ = std::make_shared<MemoryKeyValueStore>();
    } else {
        store_ = std::make_shared<SqliteKeyValueStore>(
            dataFolder_ / SqliteKeyValueStore::FILE_NAME,
            [this](const std::string& code, const std::string& text) { ReportError(code, text); });
    }
    prefsManager = std::make_unique<BivoPrefsManager>(
        *store_, *wallClock_,
        environment_.devicePattern ? *environment_.devicePattern : BivoDatePattern::Device());
    saveManager =
        std::make_unique<BivoSaveManager>(*this, *prefsManager, *resources_, *files_, dataFolder_);
    translationManager = std::make_unique<BivoTranslationManager>(
        this, resources_, [this] { OnLanguageChanged.Raise(); });
    // Mouse wording is the opposite of having a touch screen. With no way to ask, the translation
    // manager keeps its own default.
    if (environment_.hasTouchScreen) {
        translationManager->SetMouseWords(!environment_.hasTouchScreen());
    }
    // Gets the address of the readiness flag, not its present value, so the SDK sink opens by
    // itself once StartAnalyticsSdkCheck's callback sets the flag.
    analyticsManager = std::make_unique<BivoAnalyticsManager>(
        this, &ANALYTICS_SDK_INITIALIZED, analyticsSdk_.get(), environment_.platformAnalytics);
    adsManager =
        std::make_unique<BivoAdsManager>(*this, adNetwork_.get(), *clock_, environment_.screen);
    // Comes before InitializeReadBoards, so that the boards are read with writes already off when
    // another running copy holds the folder.
    if (folderLock_ && folderLock_->GetState() == DataFolderLock::State::HELD_ELSEWHERE) {
        Log::Warning("Bivo Tents is already running with the data folder " + dataFolder_.string() +
                     ": this copy plays without saving");
        saveManager->DisableWritesForThisRun();
    }
    saveManager->InitializeReadBoards();
}

// --- Per screen and per frame ----------------------------------------------------------------

void BivoGameManager::InitializeOnScreenStart() {
    adsManager->InitializeOnScreenStart();
}

void BivoGameManager::Update() {
    ReportPendingAnalyticsCheckFailure();
    adsManager->Update();
    UpdateToastState();
    if (saveManager->HasUnwrittenRecords() && Now() >= nextSaveRetryTime_) {
        // The next time is set before the attempt, so a retry that fails or throws still waits
        // SAVE_RETRY_SECONDS instead of running again on the next frame.
        nextSaveRetryTime_ = Now() + SAVE_RETRY_SECONDS;
        saveManager->RetryUnwrittenSaves();
    }
}

// --- Toasts ----------------------------------------------------------------------------------

void BivoGameManager::ShowToast(const std::string& toastString) {
    Log::Dev("Toast: " + toastString);
    currentShowingToastText = toastString;
    currentShowingToastEndTime =
        Now() + TOAST_BASE_SECONDS +
        static_cast<float>(CountCharacters(toastString)) / TOAST_CHARACTERS_PER_SECOND;
    OnToastChanged.Raise();
}

// Needs translationManager to exist. A text that is absent shows nothing, and a GameError from the
// lookup or the toast is logged, so the caller carries on.
void BivoGameManager::ShowSavesNotKept(BivoSavesNotKeptReason reason) {
    try {
        const std::optional<std::string> text =
            reason == BivoSavesNotKeptReason::OTHER_INSTANCE
                ? translationManager->GetTranslatedElement("ToastAlreadyRunning")
                : translationManager->GetTranslatedElement("ToastProgressNotKept");
        if (text) {
            ShowToast(*text);
        }
    } catch (const GameError& e) {
        Log::Error(e.what());
    }
}

void BivoGameManager::UpdateToastState() {
    // The test for a text matters: after a reset the end time is -999, which is already past, and
    // without the test OnToastChanged would be raised on every frame.
    if (currentShowingToastText && currentShowingToastEndTime < Now()) {
        ResetCurrentToast();
    }
}

void BivoGameManager::ResetCurrentToast() {
    currentShowingToastText.reset();
    currentShowingToastEndTime = -999.0f;
    OnToastChanged.Raise();
}

// --- Error reports ---------------------------------------------------------------------------

void BivoGameManager::ReportError(const std::string& errorCode) {
    ReportErrorFull(errorCode, nullptr, std::nullopt);
}

void BivoGameManager::ReportError(const std::string& errorCode, const std::exception& e) {
    ReportErrorFull(errorCode, &e, std::nullopt);
}

void BivoGameManager::ReportError(const std::string& errorCode, const std::string& extraInfo) {
    ReportErrorFull(errorCode, nullptr, extraInfo);
}

void BivoGameManager::ReportError(const std::string& errorCode, const std::exception& e,
                                  const std::string& extraInfo) {
    ReportErrorFull(errorCode, &e, extraInfo);
}

namespace {

// The first `count` characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only the others are counted and a
        // cut never splits one. For "aéb" and count 2, the bytes are 61 C3 A9 62: 61 and C3 bring
        // seen to 2, A9 is skipped, and 62 at index 3 ends the loop with the first 3 bytes, "aé".
        // A text with no more than count characters comes back whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) {
                return text.substr(0, i);
            }
            ++seen;
        }
    }
    return text;
}

}  // namespace

// Catches its own standard exceptions and only logs them, because it is called from catch blocks
// and callbacks where a second failure would hide the first.
void BivoGameManager::ReportErrorFull(const std::string& errorCode, const std::exception* e,
                                      const std::optional<std::string>& extraInfo) {
    try {
        if (e != nullptr) {
            Log::Error(e->what());
        }
        Log::Warning(FormatComposite("ReportError: {0} / {1}", errorCode, extraInfo.value_or("")));
        std::optional<std::string> extra = extraInfo;
        // The exception's text stands in only when no extra info was given; an empty extra info
        // counts as given and is kept.
        if (!extra && e != nullptr) {
            extra = std::string(e->what());
        }
        // Limit and cut are both counted in characters, not bytes, so accented text is not
        // shortened early.
        if (extra && CountCharacters(*extra) > MAX_EXTRA_INFO_CHARS) {
            extra = FirstCharacters(*extra, CUT_EXTRA_INFO_CHARS);
        }
        if (analyticsManager) {
            analyticsManager->SendErrorCode("ERROR__" + errorCode, extra);
        }
    } catch (const std::exception& failure) {
        Log::Error(std::string("ReportError failed: ") + failure.what());
    }
}

// --- Rate the game ---------------------------------------------------------------------------

bool BivoGameManager::IsPendingRateTheGame() {
    BivoPrefsManager& prefs = *prefsManager;
    if (prefs.HasFinishedRateTheGame()) {
        return false;
    }
    // One difficulty above its limit is enough, since all five conditions must hold to refuse. Ten
    // easy matches alone pass, as does a single insane one; 9 easy, 3 medium, 2 hard and 1 extreme
    // together still do not.
    if (prefs.GetNumMatchesFinishedDiff(BivoDifficultyType::EASY) <= 9 &&
        prefs.GetNumMatchesFinishedDiff(BivoDifficultyType::MEDIUM) <= 3 &&
        prefs.GetNumMatchesFinishedDiff(BivoDifficultyType::HARD) <= 2 &&
        prefs.GetNumMatchesFinishedDiff(BivoDifficultyType::EXTREME) <= 1 &&
        prefs.GetNumMatchesFinishedDiff(BivoDifficultyType::INSANE) <= 0) {
        return false;
    }
    // The first request needs no waiting. After that, more than DAYS_UNTIL_RATE_AGAIN days must
    // have passed; exactly that many is still too soon.
    if (prefs.GetNumTimesAskedForRate() <= 0 ||
        prefs.GetDaysSinceLastRateTheGame() > DAYS_UNTIL_RATE_AGAIN) {
        Log::Dev("IsPendingRateTheGame true, will ask to rate");
        return true;
    }
    Log::Dev("IsPendingRateTheGame false: DAYS_BETWEEN_RATES");
    return false;
}

std::string BivoGameManager::GetStorePageUrl() {
    // A variable that is set but empty counts as not set.
    if (const char* setting = std::getenv("BIVO_STORE_URL");
        setting != nullptr && *setting != '\0') {
        return setting;
    }
    return BivoBuildConfig::STORE_PAGE_URL;
}

// No opener, an opener that returns false and one that throws all end the same way: a toast,
// false, and the finished mark left unset. The mark is stored only after the page has opened.
bool BivoGameManager::ExecuteRateTheGame() {
    const std::string url = GetStorePageUrl();
    bool opened = false;
    if (environment_.openUrl) {
        try {
            opened = environment_.openUrl(url);
        } catch (const std::exception& e) {
            ReportError("ERROR_OPEN_STORE_PAGE", e);
        }
    }
    if (!opened) {
        // Not rated: the prompt comes again in a few days, and the player knows why nothing
        // opened.
        Log::Warning("Store page not opened: " + url);
        ShowToast(translationManager->GetPhraseStorePageNotOpened());
        return false;
    }
    prefsManager->SetHasRateFinished();
    return true;
}

// --- Language and coins ----------------------------------------------------------------------

BivoLanguageType BivoGameManager::LanguageFromDeviceCode(const std::string& code) {
    // Compares the whole code, so only a bare "pt" or "es" matches; "pt-BR" or an empty code gives
    // English.
    if (code == "pt") {
        return BivoLanguageType::PT;
    }
    if (code == "es") {
        return BivoLanguageType::ES;
    }
    return BivoLanguageType::EN;
}

BivoLanguageType BivoGameManager::GetDeviceLanguage() const {
    // A forced language is tested first, so the device is not even asked when there is one.
    if (const std::optional<BivoLanguageType> forced = BivoDebugOptions::GetForceLanguage()) {
        return *forced;
    }
    return LanguageFromDeviceCode(environment_.deviceLanguage ? environment_.deviceLanguage()
                                                              : std::string());
}

// The reward doubles with each step: 1, 2, 4, 8, 16. The final return serves EASY and also a value
// outside the enumeration.
std::int32_t BivoGameManager::GetNumberOfCoinsPerDiff(BivoDifficultyType diffType) {
    switch (diffType) {
        case BivoDifficultyType::MEDIUM:
            return 2;
        case BivoDifficultyType::HARD:
            return 4;
        case BivoDifficultyType::EXTREME:
            return 8;
        case BivoDifficultyType::INSANE:
            return 16;
        case BivoDifficultyType::EASY:
            break;
    }
    return 1;
}

void BivoGameManager::GiveCoinsDueToMatchFinished(BivoDifficultyType diffType) {
    prefsManager->IncrementNumberOfCoins(GetNumberOfCoinsPerDiff(diffType));
}

// --- Analytics start-up check ----------------------------------------------------------------

void BivoGameManager::StartAnalyticsSdkCheck() {
    try {
        // The callback may run on the SDK's thread, so it touches atomics and nothing else of the
        // manager; a failure is left for the next Update to report. The box is held weakly, so a
        // late failure is dropped once the box is gone. The ready flag is a plain pointer and must
        // outlive the callback.
        std::weak_ptr<std::atomic<int>> failure = pendingAnalyticsCheckFailure_;
        std::atomic<bool>* ready = &ANALYTICS_SDK_INITIALIZED;
        analyticsSdk_->CheckAndFixDependenciesAsync([ready, failure](AnalyticsDependencyStatus s) {
            if (s == AnalyticsDependencyStatus::AVAILABLE) {
                ready->store(true);
            } else if (const auto box = failure.lock()) {
                box->store(static_cast<int>(s));
            }
        });
    } catch (const std::exception& e) {
        ReportError("ERR_ANALYTICS_INIT_EXCEPT", e);
    }
}

void BivoGameManager::ReportPendingAnalyticsCheckFailure() {
    // Takes the status and clears it in one step, so a failure is reported once and one stored
    // meanwhile is not lost. -1 means nothing is waiting.
    const int status = pendingAnalyticsCheckFailure_->exchange(-1);
    if (status < 0) {
        return;
    }
    ReportError("ERR_ANALYTICS_FAILED_INIT");
    Log::Error("Could not resolve all analytics dependencies: " +
               AnalyticsDependencyStatusName(static_cast<AnalyticsDependencyStatus>(status)));
}

// --- The match's environment -----------------------------------------------------------------

void BivoGameManager::SetCurrentMatch(std::unique_ptr<BivoCurrentMatch> match) {
    // The outgoing match is kept before the new one is restored, so its history is already on hand
    // if the new match can use it. Both must happen before the assignment, which destroys the old
    // match. Passing null just ends the current match.
    if (currentMatch) {
        keptUndoHistories.Keep(*currentMatch);
    }
    if (match) {
        keptUndoHistories.Restore(*match);
    }
    currentMatch = std::move(match);
}

BivoMatchEnvironment BivoGameManager::BuildMatchEnvironment() {
    BivoMatchEnvironment env;
    env.clock = clock_;
    env.random = random_;
    // The match is the game manager's own (currentMatch, destroyed first when it goes), so it
    // never calls a game manager that is gone.
    env.showToast = [this](const std::string& text) { ShowToast(text); };
    env.sendErrorCode = [this](const std::string& code) {
        if (analyticsManager) {
            // Goes straight to analytics, without the log lines and the "ERROR__" prefix of
            // ReportError. The empty string is a present value, so the extra info parameter is
            // sent along with the code.
            analyticsManager->SendErrorCode(code, std::string());
        }
    };
    env.sendAnalyticsEvent = [this](const std::string& name) {
        if (!analyticsManager) {
            return;
        }
        try {
            // The match names its events as text. A GameError, as from a name that cannot be
            // converted, is logged here and does not interrupt the match.
            analyticsManager->SendEvent(BivoAnalyticsEventMethods::GetTypeFromString(name));
        } catch (const GameError& e) {
            Log::Error(e.what());
        }
    };
    env.buildTutorialManager = environment_.buildTutorialManager;
    return env;
}

}  // namespace bivo
