#pragma once

#include <functional>

#include "persistence/rewarded_video_type.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/sequence.h"

namespace bivo {

class BivoGameManager;
class BivoSoundManager;
class Button;
class Node;
struct TextRenderer;

// The home screen ("SceneMainMenu"): five difficulty buttons, the sound toggle, the coin count
// and, once a day, the daily reward panel with its mascot and optional video. On its first
// opening in a process it also starts the country lookup; shortly after every opening, the
// analytics start-up check until that succeeded. The back key sends the game to the background.
class BivoMainMenuScript : public Behaviour {
public:
    static constexpr int TARGET_FRAME_RATE = 24;
    static constexpr float ANALYTICS_CHECK_DELAY = 0.2f;
    static constexpr float DAILY_REWARD_PANEL_DELAY = 0.7f;
    static constexpr float BEAVER_BUBBLE_DELAY = 1.5f;
    static constexpr float COINS_REFRESH_PERIOD = 1.2f;
    static constexpr float VIDEO_PANEL_REFRESH_PERIOD = 1.0f;
    static constexpr float VIDEO_BUTTON_MIN_GAP = 1.5f;
    static constexpr float START_VIDEO_DELAY = 0.3f;
    static constexpr float HIDE_PANELS_AFTER_VIDEO_DELAY = 0.5f;
    // The country lookup gives up after this many seconds.
    static constexpr double COUNTRY_LOOKUP_TIMEOUT = 5.0;

    // Both managers are the app's and outlive the screen.
    BivoMainMenuScript(BivoGameManager& gameManager, BivoSoundManager& soundManager)
        : gameManager_(&gameManager), soundManager_(&soundManager) {}

    bool hasTriedInitializeAnalytics = false;
    Button* linkButtonSoundOn = nullptr;
    Button* linkButtonSoundOff = nullptr;
    Node* linkContainerPanels = nullptr;
    Node* linkPanelDailyReward = nullptr;
    Node* linkBeaverBubble = nullptr;
    Node* linkVideoBlockHasVideo = nullptr;
    Node* linkVideoBlockLoadingVideo = nullptr;
    Node* linkVideoBlockNoVideo = nullptr;
    TextRenderer* linkPanelDailyRewardBodyText = nullptr;
    TextRenderer* linkPanelDailyRewardWatchVideoText = nullptr;
    TextRenderer* linkTotalCoinsText = nullptr;
    float lastClickedDailyRewardVideoTime = -999.0f;
    float lastRefreshCoinsTime = -999.0f;
    float lastRefreshedVideoPanelTime = -999.0f;

    // Where rewarded videos come from; the ads manager unless replaced (a source with videos).
    std::function<bool()> hasRewardedVideoLoaded;
    std::function<bool(BivoRewardedVideoType)> showRewardedVideoNow;

    void HandleClickButtonEasy();
    void HandleClickButtonMedium();
    void HandleClickButtonHard();
    void HandleClickButtonExtreme();
    void HandleClickButtonInsane();
    // The daily screen and the statistics page.
    void HandleClickButtonDaily();
    void HandleClickButtonStatistics();
    void HandleClickSoundOn();
    void HandleClickSoundOff();
    void HandleClickCloseRewardPanel();
    void HandleClickButtonDailyRewardVideoExtraHints();

    void InitializeAnalyticsCheckDependencies();
    void ShowDailyRewardPanelIfApplicable();
    void ShowBeaverBubbleDelayed();
    void StartVideoNow();
    void HideAllPanels();
    void RefreshCoinsCount();
    void RefreshButtonSoundOnOff();
    // Today's date (UTC) on the daily button, in the current language.
    void RefreshDailyDate();
    void RefreshVideoPanel();
    void OnAppStartExecuteMethods();
    Sequence RequestCountryHttpPost();

    bool IsDailyRewardPanelShown() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SelectDifficultyAndOpen(int diffValue);
    void CollectDailyReward(bool playSound);
    void HandleBackKey();
    float Now() const;

    BivoGameManager* gameManager_;
    BivoSoundManager* soundManager_;
    // The video button gave the daily reward; the panel closes by itself shortly.
    bool rewardTakenByVideo_ = false;
};

}  // namespace bivo
