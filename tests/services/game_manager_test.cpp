/*
 * Drives a real game manager through toasts, error reports, the rating prompt, coins, languages,
 * analytics and the match environment, with time and system calls under the test's control. SetUp
 * fills an environment, the first call of gm() moves it into a manager, and the tests then step
 * the clocks and read back what reached the toast, the recorded analytics or the opened addresses.
 * Values copied into the environment must be set before SetUp runs, while those read through its
 * callbacks can change at any time. Two tests build their own environments, because they vary what
 * the fixture fixes.
 */
#include "services/game_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/core/log_capture.h"
#include "platform/storage/memory_key_value_store.h"
#include "services/ads_fixture.h"
#include "services/temp_folder.h"

namespace bivo {
namespace {

constexpr std::time_t kJan2026 = 1767268800;  // 2026-01-01 12:00 UTC

// A file that cannot be opened gives an empty text, so a wrong resources folder shows up later as
// missing translations.
std::string ReadResource(const std::string& name) {
    std::ifstream in(std::string(BIVO_SOURCE_RESOURCES_DIR) + "/" + name + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets the process-wide development flag for one scope and puts the old value back at its end,
// even when a failed assertion leaves the scope early. Without that, one test would change the
// build kind for those after it.
class DevelopmentFlag {
public:
    explicit DevelopmentFlag(bool on) : previous_(Log::IsDevelopmentBuild()) {
        Log::SetDevelopmentBuild(on);
    }
    ~DevelopmentFlag() { Log::SetDevelopmentBuild(previous_); }

private:
    bool previous_;
};

// A game manager without an engine: a stepped clock, boards and texts in memory, preferences in
// memory, a temporary data folder, and recorded system calls.
struct GameManagerFixture : ::testing::Test {
    // Tests also call this themselves to start over with changed analytics settings, so it drops
    // the old manager first. The store, folder and clocks are not renewed: preferences and files
    // from before the call remain.
    void SetUp() override {
        game.reset();
        for (const char* list :
             {"boards_easy", "boards_medium", "boards_hard", "boards_extreme", "boards_insane"}) {
            resources.Set(list, "");
        }
        resources.Set("boards_easy", "1;5;3;3;2;6,2;0,2,0;1,0,1;3,5;;;\n");
        for (const char* lang : {"lang_EN", "lang_PT", "lang_ES"}) {
            resources.Set(lang, ReadResource(lang));
        }
        BivoServicesEnvironment env;
        env.clock = &clock;
        env.resources = &resources;
        env.dataFolder = folder.Path();
        // The store is shared with the fixture, so a test can clear the preferences underneath a
        // running manager.
        env.store = store;
        env.wallClock = &wall;
        env.devicePattern = BivoDatePattern::Invariant();
        // Read through the fixture at each call, so a test can change the device language without
        // a new manager.
        env.deviceLanguage = [this] { return deviceLanguage; };
        env.openUrl = [this](const std::string& url) {
            // Recorded before the outcome is decided, so attempts that fail or throw are counted
            // as well.
            openedUrls.push_back(url);
            if (openUrlThrows) {
                throw std::runtime_error("no handler");
            }
            return openUrlSucceeds;
        };
        env.platformAnalytics = &platform;
        // With no delay, the tests that wait for the check do not lose time.
        env.analyticsSdk.checkDelaySeconds = 0.0;
        // This value and the next are copied here: changing the fixture's fields later has no
        // effect until SetUp runs again.
        env.analyticsSdk.checkResult = checkResult;
        env.analyticsSdk.failToStartCheck = failToStartCheck;
        environment = std::move(env);
    }
    void TearDown() override { game.reset(); }

    // The game manager, made at the first call (a test may change the store or the texts first).
    BivoGameManager& gm() {
        if (game == nullptr) {
            game = BivoGameManager::Create(std::move(environment));
        }
        return *game;
    }
    BivoPrefsManager& prefs() { return *gm().prefsManager; }

    ManualClock clock{10.0};
    InMemoryTextResources resources;
    TempFolder folder;
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    ManualWallClock wall{kJan2026};
    test::RecordingPlatformAnalytics platform;
    std::string deviceLanguage = "en";
    std::vector<std::string> openedUrls;
    bool openUrlSucceeds = true;
    bool openUrlThrows = false;
    AnalyticsDependencyStatus checkResult = AnalyticsDependencyStatus::AVAILABLE;
    bool failToStartCheck = false;
    BivoServicesEnvironment environment;
    // Declared after what the environment points to, so it is also destroyed before it.
    std::unique_ptr<BivoGameManager> game;
};

TEST_F(GameManagerFixture, CreatedWithItsManagersAndBoardsRead) {
    BivoGameManager& first = gm();
    ASSERT_TRUE(first.prefsManager && first.saveManager && first.translationManager &&
                first.analyticsManager && first.adsManager);
    EXPECT_EQ(first.saveManager->GetCountOfBoardsByDiff(BivoDifficultyType::EASY), 1);
    try {
        // Create has already run this, and a second run must be refused rather than replace
        // managers that are in use.
        first.InitializeManagers();
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(std::string(e.what()), "Already initialized??");
    }
    EXPECT_EQ(first.selectedBoardNum, -1);
    EXPECT_EQ(first.isPendingAnimateStarToBoardNum, -1);
    EXPECT_EQ(first.lastFinishedMatchBoardNum, -1);
    EXPECT_EQ(first.selectedDiff, BivoDifficultyType::EASY);
    EXPECT_EQ(first.timesShownMainMenu, 0);
    EXPECT_FALSE(first.currentShowingToastText);
    // The end time that stands for no toast; an expired toast returns to it.
    EXPECT_EQ(first.currentShowingToastEndTime, -999.0f);
    EXPECT_FALSE(first.ANALYTICS_SDK_INITIALIZED.load());
    EXPECT_FALSE(first.currentMatch);
}

TEST(GameManagerCreation, WithoutAnEngineOrAClockAndResourcesItRefusesToStart) {
    InMemoryTextResources resources;
    ManualClock clock{1.0};
    BivoServicesEnvironment onlyResources;
    onlyResources.resources = &resources;
    BivoServicesEnvironment onlyClock;
    onlyClock.clock = &clock;
    // Each environment lacks one of the two needed parts, so having just the clock or just the
    // resources is shown to be too little.
    for (BivoServicesEnvironment* env : {&onlyResources, &onlyClock}) {
        try {
            BivoGameManager::Create(std::move(*env));
            FAIL() << "a game manager without its platform";
        } catch (const GameError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "BivoGameManager needs an engine, or a clock and resources");
        }
    }
}

TEST_F(GameManagerFixture, SaveManagerOpensTheSelectedBoardAsTheCurrentMatch) {
    gm().selectedDiff = BivoDifficultyType::EASY;
    gm().selectedBoardNum = 5;
    gm().saveManager->StartOrContinueSelectedMatch();
    // An assertion and not an expectation, because the next line reads through currentMatch.
    ASSERT_TRUE(gm().currentMatch);
    EXPECT_EQ(gm().currentMatch->boardRaw->boardNum, 5);
}

TEST_F(GameManagerFixture, ToastsReplaceEachOtherAndExpireByLength) {
    gm();  // its creation clears the toast before anybody listens
    int notified = 0;
    Subscription sub = gm().OnToastChanged.Subscribe([&] { ++notified; });
    gm().ShowToast(std::string(50, 'a'));
    EXPECT_EQ(notified, 1);
    // A toast lasts 3 seconds plus one for every 25 characters: 50 characters give 3 + 2 = 5,
    // counted from the clock's 10.
    EXPECT_FLOAT_EQ(gm().currentShowingToastEndTime, 10.0f + 5.0f);
    clock.Advance(2.0);
    gm().ShowToast("Error loading save");  // 18 characters: 3.72 s from now
    // Replacing a toast that still shows notifies once, for the new text, and not once more for
    // the old one.
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(gm().currentShowingToastText, "Error loading save");
    EXPECT_FLOAT_EQ(gm().currentShowingToastEndTime, 12.0f + 3.0f + 18.0f / 25.0f);
    // The second toast ends at 12 + 3.72 = 15.72, so 15.7 is just before its end and 15.75 just
    // after. The first would have ended at 15, so still showing here also proves that its end time
    // was replaced.
    clock.Set(15.7);
    gm().Update();
    EXPECT_TRUE(gm().currentShowingToastText);
    clock.Set(15.75);
    gm().Update();
    EXPECT_FALSE(gm().currentShowingToastText);
    EXPECT_EQ(gm().currentShowingToastEndTime, -999.0f);
    // Expiry is a change too and notifies the listeners.
    EXPECT_EQ(notified, 3);
    gm().Update();
    EXPECT_EQ(notified, 3);  // nothing to expire
    gm().ShowToast("");
    // Even an empty text gets the basic 3 seconds.
    EXPECT_FLOAT_EQ(gm().currentShowingToastEndTime, 15.75f + 3.0f);
}

TEST_F(GameManagerFixture, ReportErrorFormsAndTheExtraInformationCut) {
    // These two lie on either side of the limit: 30 characters pass whole, while 31 are cut to the
    // first 28, which drops the three z's.
    const std::string thirty(30, 'x');
    const std::string thirtyOne = std::string(28, 'y') + "zzz";
    const std::runtime_error boom("disk full");
    LogCapture log;
    gm().ReportError("PLAIN");
    gm().ReportError("WITH_EXCEPTION", boom);
    gm().ReportError("WITH_EXTRA", thirty);
    gm().ReportError("LONG_EXTRA", thirtyOne);
    gm().ReportError("BOTH", boom, "given");
    gm().ReportError("EMPTY_EXTRA", std::string());
    // The plain form sends no extra information at all, which differs from sending an empty one.
    // An exception alone supplies its message, but a given text takes its place, so BOTH sends
    // "given" and leaves "disk full" to the log.
    const std::vector<std::pair<std::string, std::optional<std::string>>> expected = {
        {"ERROR__PLAIN", std::nullopt}, {"ERROR__WITH_EXCEPTION", "disk full"},
        {"ERROR__WITH_EXTRA", thirty},  {"ERROR__LONG_EXTRA", std::string(28, 'y')},
        {"ERROR__BOTH", "given"},       {"ERROR__EMPTY_EXTRA", ""},
    };
    // Stops here on a wrong count, since the loop indexes the recorded names by position.
    ASSERT_EQ(platform.names.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(platform.names[i], expected[i].first);
        if (expected[i].second) {
            EXPECT_EQ(platform.datas[i].at("extrainfo"), *expected[i].second) << i;
        } else {
            EXPECT_TRUE(platform.datas[i].empty()) << i;
        }
    }
    EXPECT_TRUE(log.Contains("ReportError: PLAIN / "));
    EXPECT_TRUE(log.Contains("ReportError: BOTH / given"));
    EXPECT_TRUE(log.Contains("disk full"));  // the exception in the error log
}

TEST_F(GameManagerFixture, RateRule) {
    struct Case {
        int easy, medium, hard, extreme, insane;
        bool pending;
    };
    // One difficulty reaching its own count is enough: 10 easy, 4 medium, 3 hard, 2 extreme or 1
    // insane. The second case stays one below in each of them, 9, 3, 2, 1 and 0, so it also shows
    // that the counts are not added together.
    const Case cases[] = {
        {10, 0, 0, 0, 0, true}, {9, 3, 2, 1, 0, false}, {0, 4, 0, 0, 0, true},
        {0, 0, 3, 0, 0, true},  {0, 0, 0, 2, 0, true},  {0, 0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        // Clears the counts of the case before, while the same manager keeps running on the store.
        store->DeleteAll();
        const int counts[] = {c.easy, c.medium, c.hard, c.extreme, c.insane};
        for (int d = 0; d < 5; ++d) {
            for (int i = 0; i < counts[d]; ++i) {
                // The counts are listed in the order of enumTypesArray, so the index d picks the
                // matching difficulty.
                prefs().IncrementNumberOfMatchesFinished(
                    BivoDifficultyTypeMethods::enumTypesArray[d]);
            }
        }
        EXPECT_EQ(gm().IsPendingRateTheGame(), c.pending) << c.easy << c.medium << c.hard;
    }
    // After an ask it stays false for 5 days and is true again on the 6th.
    prefs().SetAskedRateTheGameNow();
    // 5 * 24 + 23 = 143 hours, one short of six full days; the hour added below completes them.
    // The one insane match of the last case is still in the store, so only the wait decides the
    // answer.
    wall.AdvanceHours(5 * 24 + 23);
    EXPECT_FALSE(gm().IsPendingRateTheGame());
    wall.AdvanceHours(1);
    EXPECT_TRUE(gm().IsPendingRateTheGame());
    EXPECT_TRUE(gm().ExecuteRateTheGame());
    EXPECT_TRUE(prefs().HasFinishedRateTheGame());
    // Rating once ends the asking for good, although the count and the wait are still met.
    EXPECT_FALSE(gm().IsPendingRateTheGame());
    // The default address, which needs BIVO_STORE_URL to be unset when this test runs.
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://bivogames.com/tents"});
}

TEST_F(GameManagerFixture, RatingCountsOnlyWhenTheStorePageOpened) {
    // The failure message is compared with its English words below.
    gm().translationManager->SetLanguageAndLoad(BivoLanguageType::EN);
    struct Case {
        const char* name;
        const char* setting;  // BIVO_STORE_URL, null: unset
        bool succeeds, throws;
        const char* url;
    };
    // The case that succeeds must stay last: a finished rating is kept in the store, which is not
    // cleared between cases, and would make the check for false fail in the ones after it.
    const Case cases[] = {
        {"no handler for the address", nullptr, false, false, "https://bivogames.com/tents"},
        {"the handler fails", nullptr, false, true, "https://bivogames.com/tents"},
        {"an empty setting keeps the page", "", false, false, "https://bivogames.com/tents"},
        {"the setting names the address", "http://127.0.0.1:9/store", true, false,
         "http://127.0.0.1:9/store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting != nullptr) {
            // The variable is changed while the manager exists, so the address has to be looked up
            // when the page is opened and not when the manager is made.
            setenv("BIVO_STORE_URL", c.setting, 1);
        } else {
            unsetenv("BIVO_STORE_URL");
        }
        openedUrls.clear();
        openUrlSucceeds = c.succeeds;
        openUrlThrows = c.throws;
        // Removes the message of the case before, so a toast found below was raised by this
        // attempt.
        gm().ResetCurrentToast();
        // A handler that throws must look to the caller like one that answers no: false comes back
        // and no exception gets out.
        EXPECT_EQ(gm().ExecuteRateTheGame(), c.succeeds);
        EXPECT_EQ(openedUrls, std::vector<std::string>{c.url});
        EXPECT_EQ(prefs().HasFinishedRateTheGame(), c.succeeds);
        EXPECT_EQ(gm().currentShowingToastText,
                  c.succeeds ? std::nullopt
                             : std::optional<std::string>("The store page could not be opened."));
    }
    // The environment belongs to the whole process, so the last case's address would otherwise
    // reach later tests.
    unsetenv("BIVO_STORE_URL");
}

TEST_F(GameManagerFixture, CoinsPerDifficulty) {
    using D = BivoDifficultyType;
    // The reward doubles with each step, from 1 to 16. Values outside the enum, here 7 and -1,
    // earn 1 like an easy board.
    const std::pair<D, int> cases[] = {
        {D::EASY, 1},    {D::MEDIUM, 2},         {D::HARD, 4},           {D::EXTREME, 8},
        {D::INSANE, 16}, {static_cast<D>(7), 1}, {static_cast<D>(-1), 1}};
    for (const auto& [diff, coins] : cases) {
        EXPECT_EQ(BivoGameManager::GetNumberOfCoinsPerDiff(diff), coins);
    }
    // Taken first, because a new player may already own coins and only the difference matters.
    const int before = prefs().GetNumberOfCoins();
    gm().GiveCoinsDueToMatchFinished(D::EXTREME);
    EXPECT_EQ(prefs().GetNumberOfCoins(), before + 8);
}

TEST_F(GameManagerFixture, DeviceLanguage) {
    // Spanish and Portuguese have their own texts; other codes fall back to English, even those of
    // related languages such as "gl" and "ca", and so does an empty one.
    const std::pair<const char*, BivoLanguageType> cases[] = {
        {"es", BivoLanguageType::ES}, {"pt", BivoLanguageType::PT}, {"en", BivoLanguageType::EN},
        {"gl", BivoLanguageType::EN}, {"ca", BivoLanguageType::EN}, {"", BivoLanguageType::EN}};
    for (const auto& [code, lang] : cases) {
        deviceLanguage = code;
        EXPECT_EQ(gm().GetDeviceLanguage(), lang) << code;
    }
}

// The help for the controls speaks of fingers where there is a touch screen (and when nothing
// says), of the mouse where there is none, in every language.
TEST(GameManagerPointerWords, TheControlsAreExplainedForTheDeviceAtHand) {
    struct Case {
        const char* name;
        // Left null in the last case, which is a device that gives no answer, as opposed to one
        // that answers no.
        std::function<bool()> hasTouchScreen;
        bool mouseWords;
    };
    const Case cases[] = {
        {"a touch screen", [] { return true; }, false},
        {"a mouse only", [] { return false; }, true},
        {"nothing known", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is made anew for each case, since the choice of words is tested through a
        // manager created with that answer. The manager comes last, so it is destroyed before the
        // clock and texts it points to.
        TempFolder folder;
        ManualClock clock;
        InMemoryTextResources resources;
        for (const char* list :
             {"boards_easy", "boards_medium", "boards_hard", "boards_extreme", "boards_insane"}) {
            resources.Set(list, "");
        }
        for (const char* lang : {"lang_EN", "lang_PT", "lang_ES"}) {
            resources.Set(lang, ReadResource(lang));
        }
        BivoServicesEnvironment env;
        env.clock = &clock;
        env.resources = &resources;
        env.dataFolder = folder.Path();
        env.store = std::make_shared<MemoryKeyValueStore>();
        env.hasTouchScreen = c.hasTouchScreen;
        auto game = BivoGameManager::Create(std::move(env));
        EXPECT_EQ(game->translationManager->HasMouseWords(), c.mouseWords);
        // Each language is loaded after creation, so the choice of words has to survive a change
        // of language.
        for (const BivoLanguageType lang :
             {BivoLanguageType::EN, BivoLanguageType::PT, BivoLanguageType::ES}) {
            game->translationManager->SetLanguageAndLoad(lang);
            // A language without this text throws here and fails the test, instead of passing as
            // one that does not mention fingers.
            const std::string tip =
                game->translationManager->GetTranslatedElement("MatchHelpTwoFingers").value();
            // "finger" finds the English word and "dedo" both the Portuguese and the Spanish one,
            // in the plural too.
            const bool speaksOfFingers =
                tip.find("finger") != std::string::npos || tip.find("dedo") != std::string::npos;
            EXPECT_EQ(speaksOfFingers, !c.mouseWords) << tip;
        }
    }
}

TEST_F(GameManagerFixture, LoadingALanguageNotifiesTheScreens) {
    int notified = 0;
    Subscription sub = gm().OnLanguageChanged.Subscribe([&] { ++notified; });
    gm().translationManager->SetLanguageAndLoad(BivoLanguageType::PT);
    // One load notifies exactly once, so the screens do not redraw twice for it.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(gm().translationManager->GetDifficultyName(BivoDifficultyType::EASY), "Fácil");
}

TEST_F(GameManagerFixture, AnalyticsCheckThatPassesOpensTheSdkSink) {
    // Sent before the check has passed, so it must not appear in the file read below, not even
    // later.
    gm().analyticsManager->SendEvent(BivoAnalyticsEvent::SCREEN_MAIN_MENU);
    gm().StartAnalyticsSdkCheck();
    // The check answers on another thread; without this wait the flag and the file would depend on
    // timing.
    gm().GetAnalyticsSdk().WaitForCheck();
    EXPECT_TRUE(gm().ANALYTICS_SDK_INITIALIZED.load());
    // With the flag set, the event now also goes to the file in the data folder.
    gm().analyticsManager->SendEvent(BivoAnalyticsEvent::SCREEN_MATCH);
    std::ifstream in(folder.Path() / "analytics.jsonl");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u);  // only the event after the check
    EXPECT_NE(lines[0].find("SCREEN_MATCH"), std::string::npos);
}

TEST_F(GameManagerFixture, AnalyticsCheckFailuresAreReportedOnTheMainThread) {
    checkResult = AnalyticsDependencyStatus::UNAVAILABLE_MISSING;
    // The environment made before the test body still holds the passing result, so it is built
    // again with the new one.
    SetUp();
    gm().StartAnalyticsSdkCheck();
    gm().GetAnalyticsSdk().WaitForCheck();
    EXPECT_TRUE(platform.names.empty());  // the SDK's thread only stored the answer
    LogCapture log;
    // The stored answer is picked up here, on the thread that calls Update, and only then becomes
    // an error report.
    gm().Update();
    ASSERT_EQ(platform.names.size(), 1u);
    EXPECT_EQ(platform.names[0], "ERROR__ERR_ANALYTICS_FAILED_INIT");
    EXPECT_TRUE(log.ContainsSubstring("UnavailableMissing"));
    EXPECT_FALSE(gm().ANALYTICS_SDK_INITIALIZED.load());

    failToStartCheck = true;
    // A new manager is needed again, because the failing start is also copied into the
    // environment.
    SetUp();
    // Removes the report of the first half, so the count below covers the second manager alone.
    platform.names.clear();
    platform.datas.clear();
    // A check that cannot even start is reported from this call, without waiting for an Update.
    gm().StartAnalyticsSdkCheck();
    ASSERT_EQ(platform.names.size(), 1u) << ::testing::PrintToString(platform.names);
    EXPECT_EQ(platform.names[0], "ERROR__ERR_ANALYTICS_INIT_EXCEPT");
    ASSERT_EQ(platform.datas[0].count("extrainfo"), 1u);
    // The message of the exception is longer than the limit for extra information, so it is cut to
    // 28 characters, in the middle of a word.
    EXPECT_EQ(platform.datas[0].at("extrainfo"), "analytics dependency check c");
}

TEST_F(GameManagerFixture, MatchEnvironmentReachesToastAndAnalytics) {
    // The match gets functions that lead back into this manager, so the test calls them as a match
    // would and looks for the effects on the manager and its analytics.
    BivoMatchEnvironment env = gm().BuildMatchEnvironment();
    EXPECT_EQ(env.clock, &clock);
    ASSERT_TRUE(env.random);
    env.showToast("Error loading save");
    EXPECT_EQ(gm().currentShowingToastText, "Error loading save");
    // The code goes out exactly as given, without the "ERROR__" that ReportError puts in front,
    // and with an extra information that is present but empty.
    env.sendErrorCode("ERROR_LOADING_SAVE_0_ 5");
    env.sendAnalyticsEvent("BUG_FAILED_TO_CREATE_HINT");
    ASSERT_EQ(platform.names.size(), 2u);
    EXPECT_EQ(platform.names[0], "ERROR_LOADING_SAVE_0_ 5");
    EXPECT_EQ(platform.datas[0].at("extrainfo"), "");
    EXPECT_EQ(platform.names[1], "BUG_FAILED_TO_CREATE_HINT");
}

TEST(BivoDebugOptions, EverySwitchIsOffInReleaseBuilds) {
    // Only the first two switches follow the kind of build. The others must be off in both, so
    // that one left on by mistake during development fails here.
    for (bool development : {false, true}) {
        // Lives for one pass, so the flag is back to its old value before the next pass sets it.
        DevelopmentFlag flag(development);
        EXPECT_EQ(BivoDebugOptions::IsDebugModeActive(), development);
        EXPECT_EQ(BivoDebugOptions::IsDebugForceIncrementMatchTime(), development);
        EXPECT_FALSE(BivoDebugOptions::IsDebugForceDeletePrefs());
        EXPECT_FALSE(BivoDebugOptions::IsDebugForceDeleteSaveFiles());
        EXPECT_FALSE(BivoDebugOptions::IsDebugCheatModeActive());
        EXPECT_FALSE(BivoDebugOptions::IsDebugForceShowDailyReward());
        EXPECT_FALSE(BivoDebugOptions::GetForceLanguage());
        EXPECT_FALSE(BivoDebugOptions::IsDebugAlwaysShowInterstitial());
        EXPECT_FALSE(BivoDebugOptions::IsDebugForceDisableTutorialOnEasy1());
    }
    EXPECT_EQ(BivoDebugOptions::DEPLOY_STORE, AppStoreType::STORE_ANDROID_GOOGLE_PLAY);
}

}  // namespace
}  // namespace bivo
