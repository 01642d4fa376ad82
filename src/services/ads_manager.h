#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "persistence/rewarded_video_type.h"
#include "platform/core/clock.h"
#include "platform/device/backend.h"
#include "platform/sdk/ad_network.h"
#include "services/ads_host.h"
#include "services/ads_types.h"

namespace bivo {

// The one place that talks to the ad network: a banner at the bottom while the screen wants one,
// one interstitial kept loaded and shown when a screen offers a moment the pacing allows, the
// banner's share of the screen height, and one rewarded video kept loaded, whose reward is given
// when the network reports it earned. A failed load is requested again after a back-off (30 s,
// doubling, at most 10 minutes); an expired advert is replaced at once. Everything runs in the
// game manager's tick on the main thread; the network's callbacks (which may come on another
// thread) only store atomic values or a message.
class BivoAdsManager {
public:
    static constexpr float TIME_SECONDS_PER_INTERSTITIAL = 498.0f;
    static constexpr float TIME_SECONDS_PER_INTERSTITIAL_IN = 199.2f;
    static constexpr float INITIAL_INTERSTITIAL_OFFSET = 149.4f;
    static constexpr float BANNER_CHECK_PERIOD = 1.2f;
    static constexpr float BANNER_LOAD_TIMEOUT = 20.0f;
    static constexpr float INTERSTITIAL_SLOT_CHECK_PERIOD = 23.21f;
    static constexpr float INTERSTITIAL_DISPOSAL_DELAY = 300.0f;
    static constexpr std::int32_t MIN_PLAYED_MINUTES_FOR_INTERSTITIAL = 4;
    static constexpr float MIN_MATCH_SECONDS_FOR_INTERSTITIAL = 40.0f;
    static constexpr std::int32_t MIN_EASY_BOARDS_FOR_INTERSTITIAL = 8;
    // After a failed load the next request waits this long, doubling with each failure in a row.
    static constexpr float FIRST_RELOAD_DELAY = 30.0f;
    static constexpr float MAX_RELOAD_DELAY = 600.0f;

    // Nothing is owned; all must outlive the manager. screen answers the screen's size and safe
    // area in pixels.
    BivoAdsManager(BivoAdsHost& host, AdNetwork* network, const RealTimeClock& clock,
                   std::function<ScreenInfo()> screen);
    ~BivoAdsManager();
    BivoAdsManager(const BivoAdsManager&) = delete;
    BivoAdsManager& operator=(const BivoAdsManager&) = delete;

    void InitializeOnScreenStart();
    void Update();

    void SetBannerVisibleByScreenFlow(bool newValue);
    bool ShouldBannerBeVisibleNow() const { return bannerVisibleByScreenFlow; }
    float GetCurrentBannerHeightFactor();
    // Height the banner takes at the bottom of the screen, with its margin, in canvas units:
    // measured by the match screen's banner step from the factor above and its canvas.
    float GetBannerHeightCanvasUnits() const { return bannerHeightCanvasUnits_; }
    void SetBannerHeightCanvasUnits(float height) { bannerHeightCanvasUnits_ = height; }
    // The largest share of the screen's height a banner is asked to take.
    static constexpr float MAX_BANNER_SHARE_OF_HEIGHT = 0.12f;

    void OnPointThatCanShowInterstitialBetweenMatches();
    void OnPointThatCanShowInterstitialMidGame();
    void OnPointThatCanShowInterstitialOnResume();
    void OnPointThatCanShowInterstitial(BivoInterstitialPoint point);

    bool HasRewardedVideoLoaded(bool refreshCacheAfter2s) const;
    // Shows the loaded video and remembers what it pays for; false when none is loaded.
    bool ShowRewardedVideoNow(BivoRewardedVideoType videoType);
    // Requests a video when none is loading or loaded and no back-off is running.
    void PreloadRewardedVideoIfPossible();
    // An interstitial's card or a rewarded video covers the screen, from its show to its close:
    // on a phone the game is paused behind it, so the board's clock stands still meanwhile.
    bool IsFullScreenAdShowing() const;

    // Fields, times in seconds of the real-time clock (−999 = never).
    std::shared_ptr<BannerAd> banner;
    std::shared_ptr<InterstitialAd> interstitial;
    float lastShownInterstitialTime;
    float lastShownInterstitialTimeBeforeShow = -999.0f;
    std::atomic<bool> isPendingApplyRewardFromVideo{false};
    bool bannerVisibleByScreenFlow = false;
    std::atomic<float> lastStartBuildingBannerTime{-999.0f};
    std::atomic<float> lastCheckShowHideBannerTime{-999.0f};
    std::atomic<BivoAdsBannerState> bannerViewState{BivoAdsBannerState::NOT_CREATED};
    float nextDeleteInterstitialTime = -999.0f;
    std::vector<std::shared_ptr<InterstitialAd>> pendingDeleteInterstitials;
    std::atomic<bool> hasCalledOnInterstitialFailedToLoad{false};
    float lastInterstitialSlotCheckTime = -999.0f;
    // Back-off of failed loads: when the next request may go, and the wait after the next failure.
    float nextInterstitialRequestTime = -999.0f;
    float interstitialReloadDelay = FIRST_RELOAD_DELAY;
    std::atomic<bool> hasInterstitialLoaded{false};
    bool isInterstitialReady = false;  // the slot's interstitial reported itself loaded
    std::atomic<bool> hasInterstitialFailedToShow{false};
    // The rewarded video slot.
    std::shared_ptr<RewardedAd> rewardedVideo;
    std::atomic<bool> hasRewardedVideoFailedToLoad{false};
    std::atomic<bool> hasRewardedVideoLoadedEvent{false};
    std::atomic<bool> hasRewardedVideoEnded{false};  // closed, or failed to show
    bool isRewardedVideoReady = false;               // the slot's video reported itself loaded
    bool hasRewardedVideoShowStarted = false;        // ShowRewardedVideoNow was called on it
    float nextRewardedRequestTime = -999.0f;
    float rewardedReloadDelay = FIRST_RELOAD_DELAY;
    std::atomic<float> cachedBannerHeightPixels{-999.0f};
    float defaultBannerHeightFactor = 0.07f;
    bool isInitialized = false;

    // The message an SDK callback left for the next tick (development builds print it).
    std::optional<std::string> TakePendingPrintDebugMessage();
    void SetPendingPrintDebugMessage(std::string message);

private:
    float Now() const { return static_cast<float>(clock_.GetRealTimeSinceStartup()); }
    void UpdateInterstitialSlot();
    void DropInterstitial();
    void UpdateRewardedVideoSlot();
    void DropRewardedVideo();
    void UpdateDisposal();
    void UpdateBannerCheck();
    void UpdateReward();
    void BuildBannerNow();
    void DestroyBannerAndCancelBuilding();
    void Report(const std::string& code, const std::exception* e,
                const std::optional<std::string>& extra = std::nullopt);

    BivoAdsHost& host_;
    AdNetwork* network_;
    const RealTimeClock& clock_;
    std::function<ScreenInfo()> screen_;
    std::mutex messageMutex_;
    std::optional<std::string> pendingPrintDebugMessage_;
    // Callbacks hold this token weakly; it dies with the manager, so late callbacks do nothing.
    std::shared_ptr<BivoAdsManager*> alive_;
    float bannerHeightCanvasUnits_ = 0.0f;
};

}  // namespace bivo
