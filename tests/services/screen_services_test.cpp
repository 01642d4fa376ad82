// The services that live on screens, run on the headless engine: the sound manager, translation
// pools, the video widget, the ad network's drawing and the game manager's per-screen start.
#include <gtest/gtest.h>

#include "model/util.h"
#include "platform/core/log_capture.h"
#include "platform/headless/test_harness.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "services/ads_fixture.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"
#include "services/temp_folder.h"
#include "services/translation_pool.h"
#include "services/video_load_checker.h"

namespace bivo {
namespace {

struct ScreenServices : ::testing::Test {
    void SetUp() override {
        for (const char* list :
             {"boards_easy", "boards_medium", "boards_hard", "boards_extreme", "boards_insane"}) {
            texts.Set(list, "");
        }
        texts.Set("lang_EN", "Title;;;Hello\nSubtitle;;;World\nBye;;;Goodbye");
        texts.Set("lang_PT", "Title;;;Olá\nBye;;;Tchau\nSubtitle;;;Mundo\nX1;;;1\nX2;;;2");
        BivoServicesEnvironment env;
        env.engine = &h.GetEngine();
        env.resources = &texts;
        env.dataFolder = folder.Path();
        env.store = std::make_shared<MemoryKeyValueStore>();
        env.platformAnalytics = &platform;
        game = BivoGameManager::Create(std::move(env));
    }
    void TearDown() override { game.reset(); }

    BivoGameManager& gm() { return *game; }
    // A sound manager as the app makes it: over the engine's audio, clock and resources, with the
    // game manager's sound setting.
    std::unique_ptr<BivoSoundManager> MakeSound() {
        Engine& engine = h.GetEngine();
        return std::make_unique<BivoSoundManager>(engine.GetAudio(), engine.GetClock(),
                                                  engine.GetResources(), gm().prefsManager.get());
    }
    const std::vector<std::string>& Plays() { return h.GetBackend().GetRecordingAudio().plays; }
    void Advance(double seconds) { h.GetBackend().GetManualClock().Advance(seconds); }

    HeadlessHarness h;
    InMemoryTextResources texts;
    TempFolder folder;
    test::RecordingPlatformAnalytics platform;
    std::unique_ptr<BivoGameManager> game;
};

TEST_F(ScreenServices, SoundGapsAndTheSharedSquareTimestamp) {
    const std::unique_ptr<BivoSoundManager> sound = MakeSound();
    sound->PlayButtonSound();
    Advance(0.2);
    sound->PlayButtonSound();  // 0.2 s later: silent
    Advance(0.11);
    sound->PlayButtonSound();
    EXPECT_EQ(Plays(), (std::vector<std::string>{"Sounds/button_press", "Sounds/button_press"}));

    h.GetBackend().GetRecordingAudio().plays.clear();
    sound->PlaySoundToggleLinkTree();
    Advance(0.1);
    sound->PlaySoundToggleSquare(BivoSquareState::GRASS);  // shares the link's gap: silent
    Advance(0.25);
    sound->PlaySoundToggleSquare(BivoSquareState::GRASS);
    Advance(0.31);
    sound->PlaySoundToggleSquare(BivoSquareState::UNKNOWN);
    Advance(0.31);
    sound->PlaySoundToggleSquare(BivoSquareState::TENT);
    sound->PlaySoundVictory();  // no gap at all
    sound->PlaySoundErrorIssue();
    Advance(1.4);
    sound->PlaySoundErrorIssue();  // within 1.5 s: silent
    Advance(0.11);
    sound->PlaySoundErrorIssue();
    EXPECT_EQ(Plays(), (std::vector<std::string>{"Sounds/square_tent", "Sounds/square_openclose",
                                                 "Sounds/square_openclose", "Sounds/square_tent",
                                                 "Sounds/win_game", "Sounds/wrong_answer",
                                                 "Sounds/wrong_answer"}));
}

TEST_F(ScreenServices, SoundSettingIsReadAtEveryPlayAndStillStartsTheGap) {
    const std::unique_ptr<BivoSoundManager> sound = MakeSound();
    gm().prefsManager->SetSoundEnabled(false);
    sound->PlaySoundToggleSquare(BivoSquareState::TENT);
    sound->PlaySoundVictory();
    EXPECT_TRUE(Plays().empty());
    gm().prefsManager->SetSoundEnabled(true);
    Advance(0.2);
    sound->PlaySoundToggleSquare(BivoSquareState::TENT);  // the silent tap started the gap
    EXPECT_TRUE(Plays().empty());
    Advance(0.11);
    sound->PlaySoundToggleSquare(BivoSquareState::TENT);
    EXPECT_EQ(Plays(), std::vector<std::string>{"Sounds/square_tent"});
}

// The screens share the one sound manager they are handed: a click on one screen and another on
// the next screen within the button's gap play once, and the next screen's click after the gap
// plays again.
TEST_F(ScreenServices, SoundManagerOutlivesItsScreensAndKeepsItsGaps) {
    const std::unique_ptr<BivoSoundManager> sound = MakeSound();
    h.RegisterScene("SceneA", [&](Scene& s) {
        s.CreateRoot("A");
        sound->PlayButtonSound();
    });
    h.RegisterScene("SceneB", [&](Scene& s) {
        s.CreateRoot("B");
        sound->PlayButtonSound();
    });
    h.StartScene("SceneA");
    h.StartScene("SceneB");
    EXPECT_EQ(Plays().size(), 1u) << "the second screen's click fell in the first one's gap";
    h.StepSeconds(BivoSoundManager::MIN_GAP_BUTTON + 0.05);
    h.StartScene("SceneA");
    EXPECT_EQ(Plays().size(), 2u);
}

TEST(SoundManagerWithoutFiles, MissingClipsPlayNothingAndRaiseNothing) {
    TempFolder empty;
    HeadlessHarness h{ResourceLocator(empty.Path())};
    MemoryKeyValueStore store;
    ManualWallClock wall(1767268800);
    BivoPrefsManager prefs(store, wall);
    LogCapture log;
    Engine& engine = h.GetEngine();
    const auto sound = std::make_unique<BivoSoundManager>(engine.GetAudio(), engine.GetClock(),
                                                          engine.GetResources(), &prefs);
    EXPECT_NO_THROW(sound->PlayButtonSound());
    EXPECT_NO_THROW(sound->PlaySoundVictory());
    EXPECT_TRUE(h.GetBackend().GetRecordingAudio().plays.empty());
    EXPECT_TRUE(log.ContainsSubstring("Sound clip missing: Sounds/button_press.wav"));
}

TEST_F(ScreenServices, TranslationPoolFillsLabelsAndFollowsTheLanguage) {
    gm().translationManager->SetLanguageAndLoad(BivoLanguageType::EN);
    BivoTranslationPool* pool = nullptr;
    Node* root = nullptr;
    h.StartScene([&](Scene& s) {
        Node& canvas = CreateCanvas(s);
        root = &canvas;
        for (const char* key : {"Title", "Missing", "Subtitle"}) {
            CreateLabel(canvas, key, "old", {400.0f, 80.0f}, 40.0f);
        }
        pool = &canvas.AddBehaviour<BivoTranslationPool>(*gm().translationManager,
                                                         gm().OnLanguageChanged);
        pool->linkElements = {canvas.FindChild("Title"), canvas.FindChild("Missing"),
                              canvas.FindChild("Subtitle")};
    });
    auto text = [&](const char* name) { return root->FindChild(name)->GetText()->text; };
    // The missing key stops the pass: the labels after it keep their old texts.
    EXPECT_EQ(text("Title"), "Hello");
    EXPECT_EQ(text("Missing"), "old");
    EXPECT_EQ(text("Subtitle"), "old");

    pool->linkElements = {root->FindChild("Title"), root->FindChild("Subtitle")};
    gm().translationManager->SetLanguageAndLoad(BivoLanguageType::PT);
    EXPECT_EQ(text("Title"), "Olá");
    EXPECT_EQ(text("Subtitle"), "Mundo");

    // An inactive pool no longer listens.
    root->FindChild("Title")->GetText()->text = "kept";
    pool->SetEnabled(false);
    gm().translationManager->SetLanguageAndLoad(BivoLanguageType::EN);
    EXPECT_EQ(text("Title"), "kept");
}

TEST_F(ScreenServices, VideoButtonSpinsAndStaysDisabledWithoutVideos) {
    Button* button = nullptr;
    Node* image = nullptr;
    h.StartScene([&](Scene& s) {
        Node& canvas = CreateCanvas(s);
        button = &CreateButton(canvas, "ButtonVideo", "", {200.0f, 200.0f});
        image = &CreateImage(button->GetNode(), "Icon", "video_loading.svg", {100.0f, 100.0f});
        auto& checker = image->AddBehaviour<BivoVideoLoadCheckerComponent>(*gm().adsManager);
        checker.linkVideoAvailable = "video_ready.svg";
        checker.linkVideoLoading = "video_loading.svg";
    });
    h.StepSeconds(0.5);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(image->GetSprite()->sprite, "video_loading.svg");
    const float turned = -image->GetLocalRotation();
    EXPECT_NEAR(turned, 180.0f * 0.5f, 180.0f / 24.0f + 0.01f);
}

TEST_F(ScreenServices, AdNetworkDrawsTheBannerStripAndAClosableCard) {
    h.StartScene([&](Scene& s) { CreateCanvas(s); });
    BivoAdsManager& ads = *gm().adsManager;
    gm().InitializeOnScreenStart();
    ads.SetBannerVisibleByScreenFlow(true);
    for (int i = 0; i < 60; ++i) {  // 2.5 s: banner and interstitial requested and loaded
        gm().Update();
        h.Step();
    }
    ASSERT_EQ(ads.bannerViewState, BivoAdsBannerState::BANNER_BUILT_AND_VISIBLE);
    Node& strip = h.Find("AdNetworkOverlay/AdBanner");
    EXPECT_TRUE(strip.IsActiveInHierarchy());
    EXPECT_FLOAT_EQ(strip.GetRectTransform()->sizeDelta.y, 200.0f);  // 100 px at 0.5 px a unit
    EXPECT_FALSE(h.Find("AdNetworkOverlay/AdInterstitial").IsActiveSelf());

    // An interstitial shown between matches is a card; its close button closes it.
    for (int i = 0; i < 4; ++i) {
        gm().prefsManager->IncrementNumberOfPlayedMinutesWithoutInterstitial();
    }
    gm().prefsManager->IncrementNumberOfMatchesFinished(BivoDifficultyType::HARD);
    ads.lastShownInterstitialTime = -1000.0f;
    ASSERT_TRUE(ads.interstitial && ads.interstitial->IsLoaded());
    ads.OnPointThatCanShowInterstitialBetweenMatches();
    h.Step();
    Node& card = h.Find("AdNetworkOverlay/AdInterstitial");
    EXPECT_TRUE(card.IsActiveInHierarchy());
    ASSERT_EQ(ads.pendingDeleteInterstitials.size(), 1u);
    EXPECT_TRUE(ads.pendingDeleteInterstitials[0]->IsShowing());
    Node& close = h.Find("AdNetworkOverlay/AdInterstitial/ButtonClose");
    ASSERT_FALSE(h.GetEngine().HitTestAll(h.NodeScreenCenter(close)).empty());
    EXPECT_EQ(h.GetEngine().HitTestAll(h.NodeScreenCenter(close)).front(), &close);
    h.TapNode(close);
    EXPECT_FALSE(card.IsActiveSelf());
    EXPECT_FALSE(ads.pendingDeleteInterstitials[0]->IsShowing());

    // Leaving the match screen removes the strip at the next check.
    ads.SetBannerVisibleByScreenFlow(false);
    gm().Update();
    h.Step();
    EXPECT_FALSE(strip.IsActiveSelf());
}

// The screens read the canvas size from the canvas itself, at their start as later.
TEST_F(ScreenServices, AtScreenStartTheCanvasGivesItsSizeAndTheAdvertsStart) {
    h.GetBackend().SetScreenSize(540, 1200);
    Canvas* canvas = nullptr;
    h.StartScene([&](Scene& s) { canvas = CreateCanvas(s).GetBehaviour<Canvas>(); });
    gm().InitializeOnScreenStart();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FLOAT_EQ(canvas->GetWidth(), 1080.0f);
    EXPECT_FLOAT_EQ(canvas->GetHeight(), 2400.0f);
    EXPECT_TRUE(gm().adsManager->isInitialized);
}

}  // namespace
}  // namespace bivo

namespace bivo {
namespace {

// At the end of the process the engine goes first and the game manager after it (the app declares
// it before the engine): tearing the manager down must not touch the gone world.
TEST(GameManagerLifetime, OutlivesTheEngineItDrewOn) {
    TempFolder folder;
    std::unique_ptr<BivoGameManager> game;
    InMemoryTextResources texts;
    for (const char* list :
         {"boards_easy", "boards_medium", "boards_hard", "boards_extreme", "boards_insane"}) {
        texts.Set(list, "");
    }
    {
        auto h = std::make_unique<HeadlessHarness>();
        BivoServicesEnvironment env;
        env.engine = &h->GetEngine();
        env.resources = &texts;
        env.dataFolder = folder.Path();
        env.store = std::make_shared<MemoryKeyValueStore>();
        game = BivoGameManager::Create(std::move(env));
        h->StartScene([](Scene& s) { CreateCanvas(s); });
        BivoGameManager& gm = *game;
        gm.adsManager->SetBannerVisibleByScreenFlow(true);
        for (int i = 0; i < 40; ++i) {
            gm.Update();
            h->Step();
        }
        ASSERT_NE(h->TryFind("AdNetworkOverlay/AdBanner"), nullptr);
    }
    game.reset();
}

}  // namespace
}  // namespace bivo
