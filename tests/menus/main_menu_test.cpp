/*
 * Drives the main menu through a simulated game and checks what it shows, stores and starts:
 * toasts, texts, difficulty choice, sound, the daily gift with its video, analytics and the
 * country lookup. A test builds a MenuRig, opens a scene, steps frames, taps nodes by path, and
 * then reads nodes, preferences or counters. Two kinds of time matter: AdvanceHours moves the date
 * that the gift depends on, while Step and StepSeconds run the frames that delays and videos need.
 * Preferences last across openings within one rig, but the menu's script starts afresh. The
 * country tests also wait in real time, because their requests go to a local address.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "menus/main_menu_script.h"
#include "model/current_match.h"
#include "platform/core/log_capture.h"
#include "platform/net/local_http_server.h"
#include "platform/sdk/ad_overlay.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace bivo {
namespace {

using testing::MenuRig;
using testing::MenuRigOptions;

// The menu scene must be open, since the search result is dereferenced unchecked. Fetch the script
// again after reopening the menu: the new one has its fields back at their defaults, as the
// analytics test shows.
BivoMainMenuScript& MenuScript(MenuRig& rig) {
    return *rig.H().GetWorld().FindBehaviour<BivoMainMenuScript>();
}

// A toast raised on the board page and still running when the player goes home stays on the
// main menu for the rest of its time and then goes; one raised on the menu shows there at once.
TEST(MainMenuToastTest, ABoardPagesToastStaysOnTheMenuForTheRestOfItsTime) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    EXPECT_FALSE(rig.IsShown("Canvas/Toast"));
    rig.Open("SceneSelBoards", 0.5);
    const std::string text = "The store page could not be opened.";
    rig.GM().ShowToast(text);  // 3 s + 35 characters / 25 = 4.4 s
    const double end = rig.GM().currentShowingToastEndTime;
    // The same clock as the toast's end time, so the two can be compared directly.
    const auto now = [&] { return rig.H().GetEngine().GetRealTimeSinceStartup(); };
    rig.H().StepSeconds(1.0);
    ASSERT_TRUE(rig.IsShown("Canvas/Toast"));
    rig.Tap("Canvas/TopBar/ButtonReturn");
    rig.H().Step(2);
    ASSERT_EQ(rig.SceneName(), "SceneMainMenu");
    ASSERT_TRUE(rig.IsShown("Canvas/Toast")) << "still running";
    EXPECT_EQ(rig.Text("Canvas/Toast/Text"), text);
    // Exact equality is meant: the scene change must leave the number untouched, not work out a
    // similar one.
    EXPECT_EQ(rig.GM().currentShowingToastEndTime, end) << "its time is not restarted";
    int framesShown = 0;
    // Stops 0.1 s early, more than two frames at 24 a second, so the toast cannot end inside the
    // loop and fail the check. The 0.3 s stepped afterwards then carry the time past the end.
    while (now() < end - 0.1) {
        rig.H().Step();
        ASSERT_TRUE(rig.IsShown("Canvas/Toast")) << "at " << now() << " of " << end;
        ++framesShown;
    }
    // Roughly three seconds are left when the loop starts, about 70 frames at 24 a second. The
    // bound is loose; it guards against a loop that hardly ran and so proved nothing.
    EXPECT_GT(framesShown, 24) << "the rest of its time, on the menu";
    rig.H().StepSeconds(0.3);
    EXPECT_FALSE(rig.IsShown("Canvas/Toast")) << "the toast ends";

    rig.GM().ShowToast("Hello");
    rig.H().Step();
    ASSERT_TRUE(rig.IsShown("Canvas/Toast"));
    EXPECT_EQ(rig.Text("Canvas/Toast/Text"), "Hello");
    // It lets taps through to the buttons beneath it.
    EXPECT_FALSE(rig.Find("Canvas/Toast").GetSprite()->raycastTarget);
}

TEST(MainMenuTest, OpeningResetsTheSelectionAndAsksFor24Frames) {
    MenuRig rig;
    rig.Open("SceneMainMenu");
    EXPECT_EQ(rig.GM().timesShownMainMenu, 1);
    EXPECT_EQ(rig.H().GetEngine().GetSystem().GetTargetFrameRate(), 24);
    EXPECT_FALSE(rig.GM().adsManager->ShouldBannerBeVisibleNow());
    EXPECT_EQ(rig.Text("Canvas/TopBar/CoinsBox/TextTotalCoins"), "8");

    // A board of HARD in play, then back to the main menu.
    rig.GM().selectedDiff = BivoDifficultyType::HARD;
    rig.GM().selectedBoardNum = 3;
    rig.GM().saveManager->StartOrContinueSelectedMatch();
    ASSERT_NE(rig.GM().currentMatch, nullptr);
    rig.Open("SceneMatch");
    // Set by hand so that the 24 read below must come from the second opening and cannot be left
    // over from the first.
    rig.H().GetEngine().GetSystem().SetTargetFrameRate(60);

    rig.Open("SceneMainMenu");
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
    EXPECT_EQ(rig.GM().selectedDiff, BivoDifficultyType::EASY);
    EXPECT_EQ(rig.GM().selectedBoardNum, -1);
    EXPECT_EQ(rig.GM().currentMatch, nullptr);
    EXPECT_EQ(rig.GM().timesShownMainMenu, 2);
    EXPECT_EQ(rig.H().GetEngine().GetSystem().GetTargetFrameRate(), 24);
}

// Languages without texts of their own, such as "gl", and an empty device language both fall back
// to English.
TEST(MainMenuTest, DeviceLanguageChoosesTheTexts) {
    struct Case {
        const char* device;
        BivoLanguageType language;
        const char* chooseText;
        const char* easyText;
    };
    const Case cases[] = {
        {"pt", BivoLanguageType::PT, "Escolha uma dificuldade", "Fácil"},
        {"es", BivoLanguageType::ES, "Elige una dificultad", "Fácil"},
        {"en", BivoLanguageType::EN, "Choose a difficulty", "Easy"},
        {"gl", BivoLanguageType::EN, "Choose a difficulty", "Easy"},
        {"", BivoLanguageType::EN, "Choose a difficulty", "Easy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        MenuRigOptions options;
        options.deviceLanguage = c.device;
        // A new rig for each row, so no language loaded by an earlier row can carry over.
        MenuRig rig(options);
        rig.Open("SceneMainMenu", 0.1);
        EXPECT_EQ(rig.GM().translationManager->loadedLanguage, c.language);
        EXPECT_EQ(rig.Text("Canvas/DifficultyButtons/MenuChooseDifficulty"), c.chooseText);
        EXPECT_EQ(rig.Text("Canvas/DifficultyButtons/ButtonEasy/TextTransDiffEasy"), c.easyText);
    }
}

TEST(MainMenuTest, LanguageFollowsTheDeviceEachTimeTheMenuOpens) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.1);
    EXPECT_EQ(rig.Text("Canvas/TitleArea/MenuTitleGame"), "Bivo Tents");
    // Changed on a running rig, so the next opening has to ask for the device language again
    // instead of keeping the one loaded first.
    rig.deviceLanguage = "es";
    rig.Open("SceneMainMenu", 0.1);
    EXPECT_EQ(rig.GM().translationManager->loadedLanguage, BivoLanguageType::ES);
    EXPECT_EQ(rig.Text("Canvas/DifficultyButtons/ButtonHard/TextTransDiffHard"), "Difícil");
}

TEST(MainMenuTest, DifficultyButtonsOpenTheBoardSelection) {
    const std::pair<const char*, BivoDifficultyType> cases[] = {
        {"ButtonEasy", BivoDifficultyType::EASY},
        {"ButtonMedium", BivoDifficultyType::MEDIUM},
        {"ButtonHard", BivoDifficultyType::HARD},
        {"ButtonExtreme", BivoDifficultyType::EXTREME},
        {"ButtonInsane", BivoDifficultyType::INSANE},
    };
    MenuRig rig;
    for (const auto& [button, diff] : cases) {
        SCOPED_TRACE(button);
        // Reopening the menu puts the difficulty back to EASY. A button that stored nothing would
        // therefore fail in the four rows after the first.
        rig.Open("SceneMainMenu", 0.5);
        // Clicks add up over the whole loop, so each row compares against the count just before
        // its own tap.
        const int clicksBefore = rig.Clicks();
        rig.Tap(std::string("Canvas/DifficultyButtons/") + button);
        rig.H().Step();
        EXPECT_EQ(rig.SceneName(), "SceneSelBoards");
        EXPECT_EQ(rig.GM().selectedDiff, diff);
        EXPECT_EQ(rig.Clicks(), clicksBefore + 1);
    }
}

TEST(MainMenuTest, SoundToggleShowsOneButtonAndStoresTheSetting) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 0.5);
    EXPECT_TRUE(rig.IsShown("Canvas/TopBar/ButtonSoundOn"));
    EXPECT_FALSE(rig.IsShown("Canvas/TopBar/ButtonSoundOff"));

    rig.Tap("Canvas/TopBar/ButtonSoundOn");
    EXPECT_FALSE(rig.Prefs().IsSoundEnabled());
    EXPECT_FALSE(rig.IsShown("Canvas/TopBar/ButtonSoundOn"));
    EXPECT_TRUE(rig.IsShown("Canvas/TopBar/ButtonSoundOff"));
    EXPECT_EQ(rig.Clicks(), 0);  // switching sound off makes no click

    // The menu opens with the stored setting.
    rig.Open("SceneMainMenu", 0.5);
    EXPECT_TRUE(rig.IsShown("Canvas/TopBar/ButtonSoundOff"));

    rig.Tap("Canvas/TopBar/ButtonSoundOff");
    EXPECT_TRUE(rig.Prefs().IsSoundEnabled());
    EXPECT_TRUE(rig.IsShown("Canvas/TopBar/ButtonSoundOn"));
    EXPECT_FALSE(rig.IsShown("Canvas/TopBar/ButtonSoundOff"));
    // With sound on again, the next button clicks.
    rig.H().StepSeconds(0.4);
    rig.Tap("Canvas/DifficultyButtons/ButtonEasy");
    // The count covers the whole test, so this also shows that switching the sound back on added
    // no click.
    EXPECT_EQ(rig.Clicks(), 1);
}

// Also the prefix for the paths of the panel's children in the tests below.
constexpr const char* PANEL = "Canvas/ContainerPanels/PanelDailyReward";

TEST(MainMenuDailyRewardTest, FirstDayOffersNothingAndTheNextDayFromTheSameHour) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 1.0);
    EXPECT_FALSE(rig.IsShown(PANEL));  // a new player's first day
    EXPECT_FALSE(rig.IsShown("Canvas/ContainerPanels"));

    // 23.9 h and then 0.1 h more bracket the limit: nothing is offered before 24 h, and at exactly
    // 24 h the gift is due. The opening in between must not restart the count.
    rig.wallClock.AdvanceHours(23.9);
    rig.Open("SceneMainMenu", 1.0);
    EXPECT_FALSE(rig.IsShown(PANEL));

    rig.wallClock.AdvanceHours(0.1);
    rig.Open("SceneMainMenu");
    // 0.6 s and then 0.2 s more fall on either side of the 0.7 s delay.
    rig.H().StepSeconds(0.6);
    EXPECT_FALSE(rig.IsShown(PANEL));  // shown 0.7 s after opening
    rig.H().StepSeconds(0.2);
    ASSERT_TRUE(rig.IsShown(PANEL));
    EXPECT_EQ(rig.Text(std::string(PANEL) + "/BodyText"),
              "Your daily gift is here: 5 coins for you! Come back tomorrow for more.");
    EXPECT_EQ(rig.Text(std::string(PANEL) + "/VideoBlockHasVideo/WatchVideoText"),
              "Watch a video\nand get 9 coins");
    EXPECT_FALSE(rig.IsShown(std::string(PANEL) + "/BeaverBubble"));
    // The bubble is absent 0.8 s after opening and present by 2.3 s; its exact moment is left
    // free.
    rig.H().StepSeconds(1.5);
    EXPECT_TRUE(rig.IsShown(std::string(PANEL) + "/BeaverBubble"));

    // Collected at 10:00 on the second day: offered again on the third day from 10:00 on.
    rig.Tap(std::string(PANEL) + "/ButtonCollect");
    EXPECT_FALSE(rig.IsShown(PANEL));
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 8 + 5);
    EXPECT_EQ(rig.Text("Canvas/TopBar/CoinsBox/TextTotalCoins"), "13");
    EXPECT_EQ(rig.Clicks(), 1);

    rig.Open("SceneMainMenu", 1.0);
    EXPECT_FALSE(rig.IsShown(PANEL));
    rig.wallClock.AdvanceHours(14.0);  // midnight passed, 24 h not
    rig.Open("SceneMainMenu", 1.0);
    EXPECT_FALSE(rig.IsShown(PANEL));
    // 14 h and 10 h make the full 24 h since the gift was collected. A new calendar day alone was
    // not enough.
    rig.wallClock.AdvanceHours(10.0);
    rig.Open("SceneMainMenu", 1.0);
    EXPECT_TRUE(rig.IsShown(PANEL));
}

TEST(MainMenuDailyRewardTest, BackKeyCollectsWithoutClickThenSendsTheGameAway) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 1.0);
    rig.wallClock.AdvanceHours(25.0);
    rig.Open("SceneMainMenu", 1.0);
    ASSERT_TRUE(rig.IsShown(PANEL));

    // With the panel open, the back key counts as collecting: 8 + 5 = 13 coins and no click sound.
    // The game must stay in front.
    rig.H().PressBack();
    EXPECT_FALSE(rig.IsShown(PANEL));
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 13);
    EXPECT_EQ(rig.Clicks(), 0);
    EXPECT_EQ(rig.H().GetBackend().GetMoveToBackgroundCount(), 0);
    EXPECT_EQ(rig.Prefs().GetDaysSinceLastDailyReward(), 0);

    // With no panel left to close, the same key sends the game to the background. The coins stay
    // at 13, so the gift is not paid twice.
    rig.H().PressBack();
    EXPECT_EQ(rig.H().GetBackend().GetMoveToBackgroundCount(), 1);
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 13);
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
}

TEST(MainMenuDailyRewardTest, VideoAreaWithoutVideosOnlyRefreshes) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 1.0);
    rig.wallClock.AdvanceHours(30.0);
    rig.Open("SceneMainMenu", 1.2);
    ASSERT_TRUE(rig.IsShown(PANEL));
    EXPECT_TRUE(rig.IsShown(std::string(PANEL) + "/VideoBlockLoadingVideo"));
    EXPECT_FALSE(rig.IsShown(std::string(PANEL) + "/VideoBlockHasVideo"));
    EXPECT_FALSE(rig.IsShown(std::string(PANEL) + "/VideoBlockNoVideo"));

    // Its dots turn while the video is on its way.
    const Node& spinner = rig.Find(std::string(PANEL) + "/VideoBlockLoadingVideo/Spinner");
    const float rotation = spinner.GetLocalRotation();

    BivoMainMenuScript& menu = MenuScript(rig);
    // Called directly while the video is still loading. It must neither pay the gift nor close the
    // panel, so the coins stay at 8.
    menu.HandleClickButtonDailyRewardVideoExtraHints();
    // A time far in the past makes the next frame see the refresh as overdue, whatever the clock
    // reads.
    EXPECT_EQ(menu.lastRefreshedVideoPanelTime, -999.0f);  // refreshed on the next frame
    rig.H().StepSeconds(1.0);
    EXPECT_NE(spinner.GetLocalRotation(), rotation);
    EXPECT_TRUE(rig.IsShown(PANEL));
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 8);

    // After a daily-reward video today, the no-video variant shows.
    rig.Prefs().SetHasWatchedVideoForExtraDailyRewardNow();
    // The panel is not told about the new date and the menu is not reopened, so the panel has to
    // find the change by its own refresh within these 1.1 s.
    rig.H().StepSeconds(1.1);
    EXPECT_TRUE(rig.IsShown(std::string(PANEL) + "/VideoBlockNoVideo"));
    EXPECT_FALSE(rig.IsShown(std::string(PANEL) + "/VideoBlockLoadingVideo"));
}

// Two payments are followed apart: the daily 5 coins on the tap (8 to 13) and the video's 9 after
// it has played through (13 to 22).
TEST(MainMenuDailyRewardTest, TheDailyVideoPlaysToTheEndAndItsCoinsShowOnTheMenu) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 1.0);
    rig.wallClock.AdvanceHours(25.0);
    rig.Open("SceneMainMenu", 1.2);
    ASSERT_TRUE(rig.IsShown(PANEL));
    EXPECT_TRUE(rig.IsShown(std::string(PANEL) + "/VideoBlockLoadingVideo"));
    rig.H().StepSeconds(3.0);  // the network's video has loaded meanwhile
    ASSERT_TRUE(rig.IsShown(std::string(PANEL) + "/VideoBlockHasVideo"));

    rig.Tap(std::string(PANEL) + "/VideoBlockHasVideo");
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 8 + 5) << "the daily coins at once";
    // Leaves time for the video card to open after the tap while its countdown still reads 5.
    rig.H().StepSeconds(0.4);
    const std::string card = std::string(AdOverlay::ROOT_NAME) + "/AdRewardedVideo";
    ASSERT_TRUE(rig.IsShown(card));
    EXPECT_EQ(rig.Text(card + "/Panel/Countdown"), "Reward in 5 s");
    rig.H().StepSeconds(2.0);
    EXPECT_EQ(rig.Text(card + "/Panel/Countdown"), "Reward in 3 s");
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 13) << "nothing before the end";
    // Together with the earlier 0.4 s and 2.0 s this makes 5.6 s since the tap, enough for the
    // opening delay and the whole 5 s countdown.
    rig.H().StepSeconds(3.2);
    EXPECT_EQ(rig.Text(card + "/Panel/Countdown"), "Reward earned");
    rig.Tap(card + "/ButtonClose");
    EXPECT_FALSE(rig.IsShown(card));
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 13 + 9);
    // The stored type is back at NO_VIDEO once the reward is paid, so no video is left on record
    // as pending.
    EXPECT_EQ(rig.Prefs().GetLastPlayedVideoType(), BivoRewardedVideoType::NO_VIDEO);
    // The coin label follows the stored number with some delay, so the preference is checked first
    // and the text after these frames.
    rig.H().StepSeconds(1.3);
    EXPECT_EQ(rig.Text("Canvas/TopBar/CoinsBox/TextTotalCoins"), "22");
    EXPECT_FALSE(rig.IsShown(PANEL));
    EXPECT_EQ(rig.Prefs().GetDaysSinceLastVideoWatchedForDailyReward(), 0);
}

TEST(MainMenuDailyRewardTest, AVideoClosedBeforeItsEndPaysNothing) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 1.0);
    rig.wallClock.AdvanceHours(25.0);
    // Long enough for the panel to appear and for the video to load, so the tap below has
    // something to play.
    rig.Open("SceneMainMenu", 4.2);
    ASSERT_TRUE(rig.IsShown(std::string(PANEL) + "/VideoBlockHasVideo"));
    rig.Tap(std::string(PANEL) + "/VideoBlockHasVideo");
    // Short of the 5 s that earn the reward.
    rig.H().StepSeconds(2.0);
    const std::string card = std::string(AdOverlay::ROOT_NAME) + "/AdRewardedVideo";
    ASSERT_TRUE(rig.IsShown(card));
    rig.H().PressBack();  // the back key closes the video, as its X does
    EXPECT_FALSE(rig.IsShown(card));
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
    EXPECT_EQ(rig.H().GetBackend().GetMoveToBackgroundCount(), 0) << "the menu saw no back key";
    // Longer than the full countdown, so a video that kept running after being closed would pay
    // its 9 coins by now and be noticed.
    rig.H().StepSeconds(6.0);
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 8 + 5);
}

TEST(MainMenuDailyRewardTest, VideoButtonActsOncePerPressBurst) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 1.0);
    rig.wallClock.AdvanceHours(30.0);
    rig.Open("SceneMainMenu");
    BivoMainMenuScript& menu = MenuScript(rig);
    // A source that has a video ready.
    std::vector<BivoRewardedVideoType> shown;
    // Both hooks belong to this script, so they are set after the menu opens and before the panel
    // appears. Reopening the menu would need them set again.
    menu.hasRewardedVideoLoaded = [] { return true; };
    menu.showRewardedVideoNow = [&shown](BivoRewardedVideoType type) {
        shown.push_back(type);
        return true;
    };
    rig.H().StepSeconds(1.2);
    ASSERT_TRUE(rig.IsShown(std::string(PANEL) + "/VideoBlockHasVideo"));

    rig.Tap(std::string(PANEL) + "/VideoBlockHasVideo");
    rig.H().StepSeconds(0.2);
    rig.Tap(std::string(PANEL) + "/VideoBlockHasVideo");  // within 1.5 s: ignored
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 8 + 5);
    // The reward is taken: neither the collect button nor the back key gives it again while
    // the panel waits to close.
    rig.Tap(std::string(PANEL) + "/ButtonCollect");
    // Still 13 and not 18: the tap on the video area has already paid the day's gift.
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 8 + 5);
    EXPECT_EQ(rig.Prefs().GetDaysSinceLastDailyReward(), 0);
    rig.H().StepSeconds(0.5);
    // Comparing the whole list checks two things at once: the video was asked for a single time,
    // and with the daily type.
    EXPECT_EQ(shown, std::vector<BivoRewardedVideoType>{BivoRewardedVideoType::DAILY_EXTRA_HINTS});
    EXPECT_FALSE(rig.IsShown(PANEL));
    // Three taps but one click sound, so the ignored taps are silent too.
    EXPECT_EQ(rig.Clicks(), 1);
}

TEST(MainMenuDailyRewardTest, VideoButtonRestsOnTheDayOfAVideo) {
    MenuRig rig;
    rig.Open("SceneMainMenu", 1.0);
    rig.wallClock.AdvanceHours(30.0);
    // Stored before the menu opens, so the panel's first appearance already has to respect it.
    rig.Prefs().SetHasWatchedVideoForExtraDailyRewardNow();
    rig.Open("SceneMainMenu");
    BivoMainMenuScript& menu = MenuScript(rig);
    int shown = 0;
    // A video is reported as ready, so the no-video block can come only from the stored date.
    menu.hasRewardedVideoLoaded = [] { return true; };
    menu.showRewardedVideoNow = [&shown](BivoRewardedVideoType) {
        ++shown;
        return true;
    };
    rig.H().StepSeconds(1.2);
    ASSERT_TRUE(rig.IsShown(PANEL));
    EXPECT_TRUE(rig.IsShown(std::string(PANEL) + "/VideoBlockNoVideo"));

    // The handler is called directly because the block with the video is not on screen to be
    // tapped. It must refuse by itself and not rely on the block being hidden.
    menu.HandleClickButtonDailyRewardVideoExtraHints();
    rig.H().StepSeconds(0.6);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(rig.Prefs().GetNumberOfCoins(), 8);
    EXPECT_TRUE(rig.IsShown(PANEL));  // the reward still waits for the collect button
    EXPECT_EQ(rig.Clicks(), 0);
}

TEST(MainMenuDailyRewardTest, UnreadableStoredDateNeverBreaksTheMenu) {
    MenuRig rig;
    // Written straight to the store, so the values skip whatever format the preferences manager
    // would write. The first has the shape of a date but impossible numbers, and the second has no
    // date shape at all.
    rig.store->SetString(BivoPrefsManager::PREF_LAST_GIVEN_DAILY_REWARD, "31/31/31 99:99");
    rig.store->SetString(BivoPrefsManager::PREF_LAST_VIDEO_WATCHED_FOR_DAILY_REWARD_EXTRA_HINTS,
                         "not a date");
    rig.Open("SceneMainMenu", 1.5);
    EXPECT_EQ(rig.SceneName(), "SceneMainMenu");
    EXPECT_FALSE(rig.IsShown(PANEL));
    // Counting starts again from now.
    rig.wallClock.AdvanceHours(24.0);
    // The gift appears 24 h after the unreadable value was met, as it does for a new player.
    rig.Open("SceneMainMenu", 1.0);
    EXPECT_TRUE(rig.IsShown(PANEL));
}

TEST(MainMenuTest, AnalyticsCheckRunsOnceUntilItSucceeded) {
    MenuRig rig;
    rig.Open("SceneMainMenu");
    // No frames have been stepped since the opening, so the attempt must not be part of opening
    // the menu. It comes within the next 0.25 s.
    EXPECT_FALSE(MenuScript(rig).hasTriedInitializeAnalytics);
    rig.H().StepSeconds(0.25);
    EXPECT_TRUE(MenuScript(rig).hasTriedInitializeAnalytics);
    // The result of the check may arrive later than the attempt, so wait for it before reading the
    // flag.
    rig.GM().GetAnalyticsSdk().WaitForCheck();
    EXPECT_TRUE(rig.GM().ANALYTICS_SDK_INITIALIZED.load());
    // A later opening finds the flag set and does not try again.
    rig.Open("SceneMainMenu", 0.5);
    // False even after half a second: this is a new script, and it held back because the game
    // manager's flag was already set.
    EXPECT_FALSE(MenuScript(rig).hasTriedInitializeAnalytics);
}

}  // namespace
}  // namespace bivo

namespace bivo {
namespace {

// Points the country lookup at a local address for the life of the object.
class CountryLookupAddress {
public:
    // Create it before the menu opens, since the address is taken from the environment. The old
    // value is copied because setenv may invalidate the pointer from getenv.
    explicit CountryLookupAddress(const std::string& url) {
        if (const char* before = std::getenv("BIVO_COUNTRY_LOOKUP_URL")) {
            saved_ = before;
        }
        setenv("BIVO_COUNTRY_LOOKUP_URL", url.c_str(), 1);
    }
    // Unsets the variable if it did not exist before, so later tests do not inherit an address or
    // an empty string.
    ~CountryLookupAddress() {
        if (saved_.has_value()) {
            setenv("BIVO_COUNTRY_LOOKUP_URL", saved_->c_str(), 1);
        } else {
            unsetenv("BIVO_COUNTRY_LOOKUP_URL");
        }
    }

private:
    // Empty when the variable was not set, which differs from a variable set to an empty string.
    std::optional<std::string> saved_;
};

// Steps frames until the condition holds or (wall) seconds passed.
template <typename Fn>
bool StepUntil(MenuRig& rig, Fn&& condition, double seconds = 10.0) {
    // Measured in real time, because the reply comes from a real connection that simulated frames
    // do not hurry along.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        rig.H().Step();
        // Gives the request real time to progress; without the pause the loop would spin through
        // frames at full speed.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more so that a condition met by the last frame still counts. The condition may
    // run many times and should have no side effects.
    return condition();
}

TEST(MainMenuCountryTest, FirstOpeningLooksTheCountryUpOnce) {
    testing::LocalHttpServer server(
        {testing::HttpReply(200, "OK", R"({"status":"success","countryCode":"PT"})"), false});
    // Order matters here: locals are destroyed in reverse, so the rig goes first, then the address
    // is restored, and the server stops last.
    CountryLookupAddress address(server.BaseUrl());
    MenuRig rig;
    rig.Open("SceneMainMenu");
    ASSERT_TRUE(StepUntil(rig, [&] { return rig.Prefs().GetLastCountryCode() == "PT"; }));
    EXPECT_EQ(server.Requests().size(), 1u);

    // Neither reopening the menu nor coming back from the board page may send a second request.
    rig.Open("SceneMainMenu", 1.0);
    rig.Open("SceneSelBoards", 0.3);
    rig.Open("SceneMainMenu", 1.0);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(MainMenuCountryTest, NonSuccessReplyKeepsTheStoredCodeAndReportsNothing) {
    testing::LocalHttpServer server(
        {testing::HttpReply(200, "OK", R"({"status":"fail","message":"reserved range"})"), false});
    CountryLookupAddress address(server.BaseUrl());
    MenuRig rig;
    rig.store->SetString(BivoPrefsManager::PREF_LAST_USER_COUNTRY_CODE, "BR");
    rig.Open("SceneMainMenu");
    ASSERT_TRUE(StepUntil(rig, [&] { return server.Requests().size() == 1; }));
    // The wait above ends when the server has the request, which can be before the reply is
    // handled. These frames let the reply be applied before the checks.
    rig.H().StepSeconds(0.5);
    EXPECT_EQ(rig.Prefs().GetLastCountryCode(), "BR");
    // Error events carry the "ERROR__" prefix, so searching for it catches an error of any kind.
    for (const std::string& event : rig.analytics.events) {
        EXPECT_EQ(event.find("ERROR__"), std::string::npos) << event;
    }
}

TEST(MainMenuCountryTest, FailedLookupIsReportedAndNotRetried) {
    testing::RefusingPort port;
    CountryLookupAddress address(port.BaseUrl());
    MenuRig rig;
    rig.Open("SceneMainMenu");
    // Nothing listens at this address, so there are no requests to count. The reported event is
    // what shows that the lookup ran and failed.
    ASSERT_TRUE(
        StepUntil(rig, [&] { return rig.analytics.Count("ERROR__IP_WEB_REQUEST_ERROR") == 1; }));
    EXPECT_EQ(rig.Prefs().GetLastCountryCode(), "");
    rig.Open("SceneMainMenu", 1.0);
    // Still one after reopening the menu: a failure uses up the lookup just as a success does.
    EXPECT_EQ(rig.analytics.Count("ERROR__IP_WEB_REQUEST_ERROR"), 1);
}

TEST(MainMenuCountryTest, NoAddressMeansNoLookupAndOneLogLine) {
    // Sets the variable to an empty string, which counts as no address.
    CountryLookupAddress address("");
    LogCapture log;
    MenuRig rig;
    rig.Open("SceneMainMenu", 1.0);
    rig.Open("SceneMainMenu", 1.0);
    int skipped = 0;
    for (const std::string& line : log.Lines()) {
        // The whole line must match, so changing the wording of the message breaks this test. Two
        // openings must still give one line.
        skipped += line == "Country lookup skipped: no address configured" ? 1 : 0;
    }
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(rig.Prefs().GetLastCountryCode(), "");
}

}  // namespace
}  // namespace bivo
