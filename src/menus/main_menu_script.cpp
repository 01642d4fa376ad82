/*
 * Runs the main menu: it connects the buttons to their handlers, keeps the coins and the video
 * offer up to date, and hands out the daily reward. Awake finds the nodes and registers the
 * listeners, Start resets the selection, loads the language and schedules the delayed steps, and
 * Update repeats the timed refreshes and watches the back key. A click on a difficulty stores the
 * choice in the game manager before the next scene loads, which is how that scene learns of it.
 * The daily reward can be taken by the collect button, the back key or the video button, and
 * rewardTakenByVideo_ keeps the first two from paying after the third.
 */
#include "menus/main_menu_script.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "menus/country_lookup.h"
#include "model/calendar_date.h"
#include "model/util.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/net/http_get.h"
#include "platform/render/text_renderer.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "services/debug_options.h"
#include "services/game_manager.h"
#include "services/scene_names.h"
#include "services/sound_manager.h"

namespace bivo {

namespace {

// Throws with the path in the message, so a node renamed in the layout shows up as soon as the
// menu starts and not as a null pointer later on.
Node& Require(World& world, const char* path) {
    Node* node = world.FindNode(path);
    if (node == nullptr) {
        throw std::logic_error(std::string("Main menu layout lacks ") + path);
    }
    return *node;
}

Button& RequireButton(World& world, const char* path) {
    Button* button = Require(world, path).GetBehaviour<Button>();
    if (button == nullptr) {
        throw std::logic_error(std::string("Main menu layout: not a button: ") + path);
    }
    return *button;
}

}  // namespace

// Looks up the nodes once and keeps the pointers for the life of the script. The paths have to
// match the names given in main_menu_layout.cpp.
void BivoMainMenuScript::Awake() {
    World& world = GetWorld();
    linkButtonSoundOn = &RequireButton(world, "Canvas/TopBar/ButtonSoundOn");
    linkButtonSoundOff = &RequireButton(world, "Canvas/TopBar/ButtonSoundOff");
    linkTotalCoinsText = Require(world, "Canvas/TopBar/CoinsBox/TextTotalCoins").GetText();
    linkContainerPanels = &Require(world, "Canvas/ContainerPanels");
    linkPanelDailyReward = &Require(world, "Canvas/ContainerPanels/PanelDailyReward");
    linkBeaverBubble = linkPanelDailyReward->FindChild("BeaverBubble");
    linkVideoBlockHasVideo = linkPanelDailyReward->FindChild("VideoBlockHasVideo");
    linkVideoBlockLoadingVideo = linkPanelDailyReward->FindChild("VideoBlockLoadingVideo");
    linkVideoBlockNoVideo = linkPanelDailyReward->FindChild("VideoBlockNoVideo");
    linkPanelDailyRewardBodyText = linkPanelDailyReward->FindChild("BodyText")->GetText();
    linkPanelDailyRewardWatchVideoText =
        linkVideoBlockHasVideo->FindChild("WatchVideoText")->GetText();

    // Pairs of path and handler. The two sound buttons are missing here because their pointers are
    // also needed later, to switch between them.
    const std::pair<const char*, void (BivoMainMenuScript::*)()> buttons[] = {
        {"Canvas/DifficultyButtons/ButtonEasy", &BivoMainMenuScript::HandleClickButtonEasy},
        {"Canvas/DifficultyButtons/ButtonMedium", &BivoMainMenuScript::HandleClickButtonMedium},
        {"Canvas/DifficultyButtons/ButtonHard", &BivoMainMenuScript::HandleClickButtonHard},
        {"Canvas/DifficultyButtons/ButtonExtreme", &BivoMainMenuScript::HandleClickButtonExtreme},
        {"Canvas/DifficultyButtons/ButtonInsane", &BivoMainMenuScript::HandleClickButtonInsane},
        {"Canvas/DailyRow/ButtonDaily", &BivoMainMenuScript::HandleClickButtonDaily},
        {"Canvas/DailyRow/ButtonStatistics", &BivoMainMenuScript::HandleClickButtonStatistics},
        {"Canvas/ContainerPanels/PanelDailyReward/ButtonCollect",
         &BivoMainMenuScript::HandleClickCloseRewardPanel},
        {"Canvas/ContainerPanels/PanelDailyReward/VideoBlockHasVideo",
         &BivoMainMenuScript::HandleClickButtonDailyRewardVideoExtraHints},
    };
    for (const auto& [path, handler] : buttons) {
        // The handler is copied into the lambda, since the table is local to Awake and gone by the
        // time of a click.
        Listen(RequireButton(world, path).onClick,
               [this, handler = handler] { (this->*handler)(); });
    }
    Listen(linkButtonSoundOn->onClick, [this] { HandleClickSoundOn(); });
    Listen(linkButtonSoundOff->onClick, [this] { HandleClickSoundOff(); });
    Listen(gameManager_->OnLanguageChanged, [this] { RefreshDailyDate(); });

    // Hidden from the first frame on; the stored settings are applied in Start.
    linkContainerPanels->SetActive(false);
    linkPanelDailyReward->SetActive(false);
}

// The order matters in places: the language is loaded before the date is written, because
// RefreshDailyDate does nothing without a translation, and the app start steps run before the
// coins are shown, because a debug option there can delete the preferences.
void BivoMainMenuScript::Start() {
    Engine& engine = GetEngine();
    engine.GetSystem().SetTargetFrameRate(TARGET_FRAME_RATE);

    BivoGameManager& gm = *gameManager_;
    gm.InitializeOnScreenStart();

    // Drops what an earlier page or match left selected, so the menu starts with no board and no
    // current match.
    gm.selectedDiff = BivoDifficultyType::EASY;
    gm.selectedBoardNum = -1;
    gm.SetCurrentMatch(nullptr);
    gm.timesShownMainMenu += 1;

    gm.translationManager->SetLanguageAndLoad(gm.GetDeviceLanguage());
    RefreshDailyDate();

    // Falls back to the ads manager only where no function has been set already, so one supplied
    // beforehand stays in use.
    if (!hasRewardedVideoLoaded) {
        hasRewardedVideoLoaded = [&gm] { return gm.adsManager->HasRewardedVideoLoaded(false); };
    }
    if (!showRewardedVideoNow) {
        showRewardedVideoNow = [&gm](BivoRewardedVideoType type) {
            return gm.adsManager->ShowRewardedVideoNow(type);
        };
    }

    Invoke(ANALYTICS_CHECK_DELAY, [this] { InitializeAnalyticsCheckDependencies(); });
    gm.adsManager->SetBannerVisibleByScreenFlow(false);

    RefreshButtonSoundOnOff();
    linkContainerPanels->SetActive(false);
    linkPanelDailyReward->SetActive(false);

    // The counter was raised above, so it is 1 on the first showing; on later returns to the menu
    // the app start steps are skipped.
    if (gm.timesShownMainMenu <= 1) {
        OnAppStartExecuteMethods();
    }
    RefreshCoinsCount();
    Invoke(DAILY_REWARD_PANEL_DELAY, [this] { ShowDailyRewardPanelIfApplicable(); });
}

// Also drives the game manager, once a frame. Each refresh method stores its own time, so a
// refresh called from elsewhere, such as after a reward, pushes the next periodic one back by a
// full period.
void BivoMainMenuScript::Update() {
    gameManager_->Update();
    const float now = Now();
    if (now - lastRefreshCoinsTime >= COINS_REFRESH_PERIOD) {
        RefreshCoinsCount();
    }
    if (now - lastRefreshedVideoPanelTime >= VIDEO_PANEL_REFRESH_PERIOD) {
        RefreshVideoPanel();
    }
    if (GetEngine().GetInput().GetBackKeyDown()) {
        HandleBackKey();
    }
}

float BivoMainMenuScript::Now() const {
    return gameManager_->Now();
}

bool BivoMainMenuScript::IsDailyRewardPanelShown() const {
    return linkPanelDailyReward->IsActiveInHierarchy();
}

// The selection has to be stored before the scene is loaded. The value is cast unchecked, so
// callers must pass 0 to 4, in the order of the difficulty buttons.
void BivoMainMenuScript::SelectDifficultyAndOpen(int diffValue) {
    soundManager_->PlayButtonSound();
    gameManager_->selectedDiff = static_cast<BivoDifficultyType>(diffValue);
    GetEngine().LoadScene(SCENE_SEL_BOARDS);
}

void BivoMainMenuScript::HandleClickButtonEasy() {
    SelectDifficultyAndOpen(0);
}
void BivoMainMenuScript::HandleClickButtonMedium() {
    SelectDifficultyAndOpen(1);
}
void BivoMainMenuScript::HandleClickButtonHard() {
    SelectDifficultyAndOpen(2);
}
void BivoMainMenuScript::HandleClickButtonExtreme() {
    SelectDifficultyAndOpen(3);
}
void BivoMainMenuScript::HandleClickButtonInsane() {
    SelectDifficultyAndOpen(4);
}

void BivoMainMenuScript::HandleClickButtonDaily() {
    soundManager_->PlayButtonSound();
    GetEngine().LoadScene(SCENE_DAILY);
}

void BivoMainMenuScript::HandleClickButtonStatistics() {
    soundManager_->PlayButtonSound();
    GetEngine().LoadScene(SCENE_STATISTICS);
}

// Runs from Start and whenever the language changes. If no translation is loaded yet it leaves the
// text alone, and a later call fills it in.
void BivoMainMenuScript::RefreshDailyDate() {
    const BivoTranslationManager& tm = *gameManager_->translationManager;
    Node* date = GetWorld().FindNode("Canvas/DailyRow/ButtonDaily/TextDailyDate");
    if (date == nullptr || !tm.IsTranslationInitialized()) {
        return;
    }
    date->GetText()->text = tm.GetDateText(
        BivoCalendarDate::FromUnixSeconds(gameManager_->prefsManager->GetWallClock().Now()));
}

// The button that shows sound as on is the one that turns it off. No click sound is played here.
void BivoMainMenuScript::HandleClickSoundOn() {
    gameManager_->prefsManager->SetSoundEnabled(false);
    RefreshButtonSoundOnOff();
}

void BivoMainMenuScript::HandleClickSoundOff() {
    soundManager_->PlayButtonSound();
    gameManager_->prefsManager->SetSoundEnabled(true);
    RefreshButtonSoundOnOff();
}

// Exactly one of the two buttons is active afterwards; they lie on the same spot, so showing both
// would cover one.
void BivoMainMenuScript::RefreshButtonSoundOnOff() {
    const bool enabled = gameManager_->prefsManager->IsSoundEnabled();
    linkButtonSoundOn->GetNode().SetActive(enabled);
    linkButtonSoundOff->GetNode().SetActive(!enabled);
}

void BivoMainMenuScript::RefreshCoinsCount() {
    lastRefreshCoinsTime = Now();
    linkTotalCoinsText->text = std::to_string(gameManager_->prefsManager->GetNumberOfCoins());
}

// Hides all three blocks and then shows one. A video already watched today is checked first, so
// the offer stays away even when another video is loaded; if none is loaded the loading block
// stays until a later refresh finds one.
void BivoMainMenuScript::RefreshVideoPanel() {
    lastRefreshedVideoPanelTime = Now();
    linkVideoBlockHasVideo->SetActive(false);
    linkVideoBlockLoadingVideo->SetActive(false);
    linkVideoBlockNoVideo->SetActive(false);
    if (gameManager_->prefsManager->GetDaysSinceLastVideoWatchedForDailyReward() <= 0) {
        linkVideoBlockNoVideo->SetActive(true);
    } else if (hasRewardedVideoLoaded()) {
        linkVideoBlockHasVideo->SetActive(true);
    } else {
        linkVideoBlockLoadingVideo->SetActive(true);
    }
}

// Opens the panel if the last daily reward lies at least one day back; at 0 days it was taken
// today and nothing happens. The debug option resets the reward preferences first, so that this
// check can pass.
void BivoMainMenuScript::ShowDailyRewardPanelIfApplicable() {
    BivoGameManager& gm = *gameManager_;
    if (BivoDebugOptions::IsDebugForceShowDailyReward()) {
        gm.prefsManager->DebugResetDailyRewardPrefs();
    }
    if (gm.prefsManager->GetDaysSinceLastDailyReward() <= 0) {
        return;
    }
    // Asked for only now that the panel will open, to give the video time to load while the player
    // reads.
    gm.adsManager->PreloadRewardedVideoIfPossible();
    linkContainerPanels->SetActive(true);
    linkPanelDailyReward->SetActive(true);
    linkPanelDailyRewardBodyText->text = gm.translationManager->GetMainMenuDailyRewardBodyText();
    linkPanelDailyRewardWatchVideoText->text =
        gm.translationManager->GetCoinsOnWatchVideo(BivoUtil::COINS_GIVEN_DAILY_REWARD_VIDEO);
    linkBeaverBubble->SetActive(false);
    Invoke(BEAVER_BUBBLE_DELAY, [this] { ShowBeaverBubbleDelayed(); });
    RefreshCoinsCount();
}

void BivoMainMenuScript::ShowBeaverBubbleDelayed() {
    linkBeaverBubble->SetActive(true);
}

void BivoMainMenuScript::HandleClickCloseRewardPanel() {
    CollectDailyReward(true);
}

// Pays the daily coins and closes the panel, for both the collect button and the back key, which
// passes false to stay silent. A panel that is already hidden pays nothing, so a repeated call
// adds no coins.
void BivoMainMenuScript::CollectDailyReward(bool playSound) {
    // Once the video button took the reward, the panel only waits to close: no second 5 coins.
    if (!IsDailyRewardPanelShown() || rewardTakenByVideo_) {
        return;
    }
    if (playSound) {
        soundManager_->PlayButtonSound();
    }
    HideAllPanels();
    gameManager_->prefsManager->IncrementNumberOfCoins(BivoUtil::COINS_GIVEN_DAILY_REWARD);
    gameManager_->prefsManager->SetHasGivenDailyRewardNow();
    RefreshCoinsCount();
}

// Pays the normal daily coins at once, before the video starts, and marks the day as given. The
// video and the closing of the panel follow after their own delays, with the panel still visible
// in between.
void BivoMainMenuScript::HandleClickButtonDailyRewardVideoExtraHints() {
    const float now = Now();
    // Drops quick repeated taps before they can add coins or schedule another video.
    if (now - lastClickedDailyRewardVideoTime < VIDEO_BUTTON_MIN_GAP) {
        return;
    }
    lastClickedDailyRewardVideoTime = now;
    BivoPrefsManager& prefs = *gameManager_->prefsManager;
    if (prefs.GetDaysSinceLastVideoWatchedForDailyReward() <= 0) {
        return;
    }
    if (hasRewardedVideoLoaded()) {
        soundManager_->PlayButtonSound();
        prefs.IncrementNumberOfCoins(BivoUtil::COINS_GIVEN_DAILY_REWARD);
        prefs.SetHasGivenDailyRewardNow();
        // From here on CollectDailyReward returns early, although the panel is still open.
        rewardTakenByVideo_ = true;
        Invoke(START_VIDEO_DELAY, [this] { StartVideoNow(); });
        Invoke(HIDE_PANELS_AFTER_VIDEO_DELAY, [this] { HideAllPanels(); });
    } else {
        // The video was gone by the time of the tap. Setting the time far back makes the next
        // Update refresh the blocks at once: at second 20 the difference is 20 + 999 = 1019.
        lastRefreshedVideoPanelTime = -999.0f;
    }
}

void BivoMainMenuScript::StartVideoNow() {
    showRewardedVideoNow(BivoRewardedVideoType::DAILY_EXTRA_HINTS);
}

void BivoMainMenuScript::HideAllPanels() {
    linkContainerPanels->SetActive(false);
    linkPanelDailyReward->SetActive(false);
}

void BivoMainMenuScript::OnAppStartExecuteMethods() {
    BivoGameManager& gm = *gameManager_;
    gm.adsManager->PreloadRewardedVideoIfPossible();
    StartSequence(RequestCountryHttpPost());
    if (BivoDebugOptions::IsDebugForceDeleteSaveFiles()) {
        gm.saveManager->DeleteAllSaveFiles();
    }
    if (BivoDebugOptions::IsDebugForceDeletePrefs()) {
        Log::Info("Deleting all preferences");
        gm.prefsManager->DebugDeleteAllPrefs();
    }
}

// Runs as a sequence that looks once a frame whether the request is done, so the menu stays
// responsive meanwhile. Without a configured address it ends before sending anything. The result
// goes to ApplyCountryLookupResult with two callbacks, one storing the country code and one
// reporting an error.
Sequence BivoMainMenuScript::RequestCountryHttpPost() {
    const std::optional<HttpGetSettings> settings =
        BuildCountryLookupRequest(GetCountryLookupBaseUrl(), COUNTRY_LOOKUP_TIMEOUT);
    if (!settings.has_value()) {
        Log::Info("Country lookup skipped: no address configured");
        co_return;
    }
    std::unique_ptr<HttpGetRequest> request = HttpGetRequest::Start(*settings);
    while (!request->IsDone()) {
        co_await WaitFrames(1);
    }
    BivoGameManager& gm = *gameManager_;
    ApplyCountryLookupResult(
        request->Result(),
        {[&gm](const std::string& code) { gm.prefsManager->SetLastCountryCode(code); },
         [&gm](const std::string& code, const std::string& extra) {
             gm.ReportError(code, extra);
         }});
}

// The flag is set before the check starts, so this script starts it at most once; the game
// manager's atomic covers a later menu, whose new script begins with a flag of its own.
void BivoMainMenuScript::InitializeAnalyticsCheckDependencies() {
    if (hasTriedInitializeAnalytics || gameManager_->ANALYTICS_SDK_INITIALIZED.load()) {
        return;
    }
    hasTriedInitializeAnalytics = true;
    gameManager_->StartAnalyticsSdkCheck();
}

// With the panel open, back acts like the collect button without its sound, or does nothing if the
// video button has already paid. Otherwise the app goes to the background and is not closed.
void BivoMainMenuScript::HandleBackKey() {
    gameManager_->prefsManager->SavePrefsNow();
    if (IsDailyRewardPanelShown()) {
        CollectDailyReward(false);
        return;
    }
    GetEngine().GetSystem().MoveToBackground();
}

}  // namespace bivo
