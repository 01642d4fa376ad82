/*
 * Keeps one banner, one interstitial and one rewarded video moving through request, load, show and
 * disposal, driven by a regular Update. Network callbacks mostly just raise flags or set the
 * banner's state; the slot steps in Update act on them, so adverts are dropped there and not
 * inside their own handlers. Times set to large negative values mean "due now" or "not scheduled",
 * depending on the field. Shown interstitials move to a waiting list and are destroyed later,
 * while a rewarded video stays in its slot until it has ended.
 */
#include "services/ads_manager.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "model/current_match.h"
#include "model/util.h"
#include "persistence/prefs_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "services/analytics_manager.h"
#include "services/build_config.h"

namespace bivo {
namespace {

// Runs a network call that may throw; the error is reported under the code.
template <typename Fn>
void Guarded(BivoAdsHost& host, const std::string& code, Fn&& fn) {
    // A throw ends fn at the failing call, but the caller carries on. The drop and destroy paths
    // rely on this: they still release their pointer after a failed Destroy. Exceptions not
    // derived from std::exception pass through.
    try {
        fn();
    } catch (const std::exception& e) {
        host.ReportErrorFull(code, &e, std::nullopt);
    }
}

}  // namespace

// The last show is set back by the initial offset, which shortens the wait for the first
// interstitial. With an offset of 60, an interval of 180 and a start at 10, the stored time is -50
// and the first show is possible at 130, not at 190. The network may be null, in which case no
// advert is ever requested.
BivoAdsManager::BivoAdsManager(BivoAdsHost& host, AdNetwork* network, const RealTimeClock& clock,
                               std::function<ScreenInfo()> screen)
    : lastShownInterstitialTime(static_cast<float>(clock.GetRealTimeSinceStartup()) -
                                INITIAL_INTERSTITIAL_OFFSET),
      host_(host),
      network_(network),
      clock_(clock),
      screen_(std::move(screen)),
      alive_(std::make_shared<BivoAdsManager*>(this)) {}

BivoAdsManager::~BivoAdsManager() {
    // The adverts may outlive the manager in the network's lists: leave them without handlers.
    if (banner) {
        banner->onLoaded = nullptr;
        banner->onFailedToLoad = nullptr;
        banner->onOpened = nullptr;
        banner->onClosed = nullptr;
    }
    if (interstitial) {
        interstitial->onLoaded = nullptr;
        interstitial->onFailedToLoad = nullptr;
        interstitial->onFailedToShow = nullptr;
    }
    // The load handlers of these adverts were cleared when they were shown, so the show failure is
    // the one left to detach.
    for (const std::shared_ptr<InterstitialAd>& old : pendingDeleteInterstitials) {
        old->onFailedToShow = nullptr;
    }
    if (rewardedVideo) {
        rewardedVideo->onLoaded = nullptr;
        rewardedVideo->onFailedToLoad = nullptr;
        rewardedVideo->onFailedToShow = nullptr;
        rewardedVideo->onUserEarnedReward = nullptr;
        rewardedVideo->onClosed = nullptr;
    }
}

std::optional<std::string> BivoAdsManager::TakePendingPrintDebugMessage() {
    std::lock_guard<std::mutex> lock(messageMutex_);
    // Taking the message also empties the slot, so it is logged once. There is room for one
    // message: a newer one replaces an older one that has not been read yet.
    return std::exchange(pendingPrintDebugMessage_, std::nullopt);
}

void BivoAdsManager::SetPendingPrintDebugMessage(std::string message) {
    std::lock_guard<std::mutex> lock(messageMutex_);
    pendingPrintDebugMessage_ = std::move(message);
}

void BivoAdsManager::Report(const std::string& code, const std::exception* e,
                            const std::optional<std::string>& extra) {
    host_.ReportErrorFull(code, e, extra);
}

void BivoAdsManager::InitializeOnScreenStart() {
    if (isInitialized || network_ == nullptr) {
        return;
    }
    // Set before the call, so a failed initialization is reported once and not tried again. It
    // means that initialization was asked for, not that the adapters are ready. With a null
    // network it stays false.
    isInitialized = true;
    Guarded(host_, "ERROR_ADS_SDK_INITIALIZE", [&] {
        // The callback captures nothing, so it does not depend on the manager still being there
        // when the network answers.
        network_->Initialize([](const std::vector<AdapterStatus>& adapters) {
            for (const AdapterStatus& adapter : adapters) {
                if (!adapter.ready) {
                    Log::Info("Adapter: " + adapter.name + " not ready --> " + adapter.description);
                } else {
                    Log::Info("Adapter: " + adapter.name + " is initialized.");
                }
            }
        });
    });
}

// The pump comes first so that callbacks raised in it are handled by the steps of the same tick.
// The reward step comes last, after the video slot may already have been emptied; it works from
// its own flag and the stored video type, not from the advert object.
void BivoAdsManager::Update() {
    if (network_ != nullptr) {
        network_->Pump();  // where a phone's network thread would call back
    }
    if (std::optional<std::string> message = TakePendingPrintDebugMessage()) {
        Log::Dev(*message);
    }
    UpdateInterstitialSlot();
    // Cleared once the slot step has acted on it. Left set, it would make the following tick drop
    // the next interstitial as soon as one was created.
    hasCalledOnInterstitialFailedToLoad = false;
    UpdateDisposal();
    UpdateBannerCheck();
    UpdateRewardedVideoSlot();
    UpdateReward();
}

void BivoAdsManager::SetBannerVisibleByScreenFlow(bool newValue) {
    bannerVisibleByScreenFlow = newValue;
    // Makes the next Update run the banner check at once instead of waiting out the check period.
    lastCheckShowHideBannerTime = -999.0f;
}

// --- Banner ----------------------------------------------------------------------------------

void BivoAdsManager::UpdateBannerCheck() {
    // Moves the banner by at most one state per check. Hiding it destroys it rather than keeping
    // it for later, so making it visible again starts with a new request.
    const float now = Now();
    if (now < lastCheckShowHideBannerTime + BANNER_CHECK_PERIOD) {
        return;
    }
    lastCheckShowHideBannerTime = now;
    const BivoAdsBannerState state = bannerViewState;
    if (!bannerVisibleByScreenFlow) {
        if (state != BivoAdsBannerState::NOT_CREATED) {
            DestroyBannerAndCancelBuilding();
        }
        return;
    }
    switch (state) {
        case BivoAdsBannerState::NOT_CREATED:
            BuildBannerNow();
            break;
        case BivoAdsBannerState::BUILDING_BANNER:
            // A failed load also ends up here, because its handler backdates the start time. The
            // banner is destroyed in this check and rebuilt in the next, so retries are spaced by
            // the check period.
            if (now - lastStartBuildingBannerTime > BANNER_LOAD_TIMEOUT) {
                DestroyBannerAndCancelBuilding();  // the next check builds a new one
            }
            break;
        case BivoAdsBannerState::BANNER_BUILT_BUT_HIDDEN:
            bannerViewState = BivoAdsBannerState::BANNER_BUILT_AND_VISIBLE;
            cachedBannerHeightPixels = -999.0f;
            break;
        case BivoAdsBannerState::BANNER_BUILT_AND_VISIBLE:
            break;
    }
}

void BivoAdsManager::BuildBannerNow() {
    if (network_ == nullptr) {
        return;
    }
    if (banner) {
        const std::runtime_error e("BuildBannerNow ERROR_BANNER_STATE_INVALID_BUILD");
        Report("ERROR_BANNER_STATE_INVALID_BUILD", &e);
        // Do not leave the stale banner on screen behind the new one.
        banner->onLoaded = nullptr;
        banner->onFailedToLoad = nullptr;
        Guarded(host_, "ERROR_DESTROYING_BANNER", [&] { banner->Destroy(); });
        banner.reset();
    }
    // The state is set before the load starts because the callbacks test it: a load or failure
    // that arrives in any other state leaves the state and times alone.
    bannerViewState = BivoAdsBannerState::BUILDING_BANNER;
    cachedBannerHeightPixels = -999.0f;
    lastStartBuildingBannerTime = Now();

    const ScreenInfo screen = screen_ ? screen_() : ScreenInfo{};
    // The width comes from the safe area when there is one, otherwise from the whole screen. It is
    // converted from pixels to density-independent units and cut to a whole number: 1100 pixels at
    // a scale of 3 give 366. A scale of zero or less counts as 1.
    const float safeWidth =
        screen.safeArea.width > 0.0f ? screen.safeArea.width : static_cast<float>(screen.width);
    const float deviceScale = network_->GetDeviceScale() > 0.0f ? network_->GetDeviceScale() : 1.0f;
    const int widthDp = static_cast<int>(safeWidth / deviceScale);
    Log::Dev(
        FormatComposite("Requesting banner. Width[{0}] SafeArea[{1}], Screen[{2}] DeviceScale[{3}]",
                        widthDp, safeWidth, screen.width, deviceScale));

    // On a short window (a landscape one) a standard banner would take a large share of the
    // height: ask for one no taller than MAX_BANNER_SHARE_OF_HEIGHT of the screen.
    const int maxHeightDp = static_cast<int>(static_cast<float>(screen.height) *
                                             MAX_BANNER_SHARE_OF_HEIGHT / deviceScale);
    banner = network_->CreateBanner(BivoBuildConfig::AD_UNIT_BANNER, widthDp, maxHeightDp);
    // The handlers hold a raw pointer to the manager, so each first checks this weak token. It
    // expires with the manager, and a late call then returns without touching it.
    std::weak_ptr<BivoAdsManager*> alive = alive_;
    banner->onLoaded = [this, alive] {
        if (alive.expired()) {
            return;
        }
        SetPendingPrintDebugMessage("HandleOnBannerLoaded");
        if (bannerViewState == BivoAdsBannerState::BUILDING_BANNER) {
            bannerViewState = BivoAdsBannerState::BANNER_BUILT_BUT_HIDDEN;
            // Lets the next Update run the check at once, which moves the loaded banner on to the
            // visible state.
            lastCheckShowHideBannerTime = -999.0f;
            cachedBannerHeightPixels = -999.0f;
        }
    };
    banner->onFailedToLoad = [this, alive](const std::string&) {
        if (alive.expired()) {
            return;
        }
        SetPendingPrintDebugMessage("error loading banner");
        if (bannerViewState == BivoAdsBannerState::BUILDING_BANNER) {
            // Backdating the start makes the next check see a load that has timed out, for any
            // BANNER_LOAD_TIMEOUT below 999, so failures and timeouts share one path.
            lastStartBuildingBannerTime = -999.0f;
            cachedBannerHeightPixels = -999.0f;
        }
    };
    banner->onOpened = [this, alive] {
        if (!alive.expired()) {
            SetPendingPrintDebugMessage("HandleAdOpened event received");
        }
    };
    banner->onClosed = [this, alive] {
        if (!alive.expired()) {
            SetPendingPrintDebugMessage("HandleAdClosed event received");
        }
    };
    // Comes after the handlers are attached, so that an answer given during the call itself is not
    // missed.
    banner->LoadAd(AdRequest{});
}

void BivoAdsManager::DestroyBannerAndCancelBuilding() {
    if (!banner) {
        const std::runtime_error e(
            "DestroyBannerAndCancelBuilding ERROR_BANNER_STATE_INVALID_DESTROY");
        Report("ERROR_BANNER_STATE_INVALID_DESTROY", &e);
        // Resetting the state keeps the following checks from coming back here and reporting the
        // same error each time.
        bannerViewState = BivoAdsBannerState::NOT_CREATED;  // nothing left to destroy
        return;
    }
    bannerViewState = BivoAdsBannerState::NOT_CREATED;
    cachedBannerHeightPixels = -999.0f;
    banner->onLoaded = nullptr;
    banner->onFailedToLoad = nullptr;
    banner->onOpened = nullptr;
    banner->onClosed = nullptr;
    Guarded(host_, "ERROR_DESTROYING_BANNER", [&] {
        banner->Hide();
        banner->Destroy();
    });
    banner.reset();
}

// Gives the share of the screen height to keep free for the banner, 0 when the screen flow wants
// none. Before a banner can be measured it returns the last known factor, so the layout has a
// value to work with while one loads. A banner of 120 pixels on a screen 960 high gives 0.125.
float BivoAdsManager::GetCurrentBannerHeightFactor() {
    if (!bannerVisibleByScreenFlow) {
        return 0.0f;
    }
    if (bannerViewState == BivoAdsBannerState::NOT_CREATED || !banner) {
        return defaultBannerHeightFactor;
    }
    // A cached height below 1 means "not measured yet". A height of zero from the banner is not
    // stored, so the measurement is tried again on the next call.
    if (cachedBannerHeightPixels < 1.0f) {
        const float pixels = banner->GetHeightInPixels();
        const ScreenInfo screen = screen_ ? screen_() : ScreenInfo{};
        if (pixels > 0.0f && screen.height > 0) {
            cachedBannerHeightPixels = pixels;
            defaultBannerHeightFactor = pixels / static_cast<float>(screen.height);
        }
    }
    return defaultBannerHeightFactor;
}

// --- Interstitials ---------------------------------------------------------------------------

static float NextReloadDelay(float delay) {
    // Doubles the wait up to the cap. If the first delay were 30 and the cap 300, repeated
    // failures would wait 30, 60, 120, 240 and then 300 each time.
    return std::min(delay * 2.0f, BivoAdsManager::MAX_RELOAD_DELAY);
}

// Needs an interstitial in the slot, since the pointer is used unchecked. The handlers go before
// Destroy, so nothing the network does while tearing the advert down reaches the manager.
void BivoAdsManager::DropInterstitial() {
    isInterstitialReady = false;
    interstitial->onLoaded = nullptr;
    interstitial->onFailedToLoad = nullptr;
    interstitial->onFailedToShow = nullptr;
    Guarded(host_, "ERROR_DELETING_OLD_INTERSTITIAL", [&] { interstitial->Destroy(); });
    interstitial.reset();
}

void BivoAdsManager::UpdateInterstitialSlot() {
    const float now = Now();
    // Each exchange reads and clears its flag in one step, so an event is handled once even if a
    // callback raises the flag again meanwhile.
    if (hasInterstitialFailedToShow.exchange(false)) {
        // Nothing was seen: the pacing goes back to the last advert really shown.
        lastShownInterstitialTime = lastShownInterstitialTimeBeforeShow;
    }
    if (hasInterstitialLoaded.exchange(false) && interstitial) {
        isInterstitialReady = true;
        interstitialReloadDelay = FIRST_RELOAD_DELAY;  // the network serves again
    }
    if (interstitial && hasCalledOnInterstitialFailedToLoad) {
        // A failed object would block the slot for good (one "no fill", no adverts until a
        // restart): it leaves, and the next request waits out the back-off.
        DropInterstitial();
        // The current delay is used first and raised afterwards. A failure at time 100 with a
        // delay of 30 allows the next request at 130, and a second failure in a row would then
        // wait 60. A successful load brings the delay back to the first value.
        nextInterstitialRequestTime = now + interstitialReloadDelay;
        interstitialReloadDelay = NextReloadDelay(interstitialReloadDelay);
    } else if (interstitial && isInterstitialReady && !interstitial->IsLoaded()) {
        DropInterstitial();  // expired before a moment came: a fresh one at once
        // Opens the periodic check below, so the replacement is requested within this same call.
        lastInterstitialSlotCheckTime = -999.0f;
    }
    // Lets a retry start as soon as its wait is over, without waiting for the periodic check too.
    // The test for a positive time matters: the idle value of -999 would otherwise count as a
    // finished wait on every tick and switch the check period off.
    const bool backOffOver =
        nextInterstitialRequestTime > 0.0f && now >= nextInterstitialRequestTime;
    if (!backOffOver && now < lastInterstitialSlotCheckTime + INTERSTITIAL_SLOT_CHECK_PERIOD) {
        return;
    }
    lastInterstitialSlotCheckTime = now;
    if (interstitial || network_ == nullptr || now < nextInterstitialRequestTime) {
        return;  // one is loading or loaded, or the back-off runs
    }
    nextInterstitialRequestTime = -999.0f;
    AdRequest request;
    // The rating follows the match being played when the advert is requested, not the one being
    // played when it is shown.
    const BivoCurrentMatch* match = host_.GetCurrentMatch();
    if (match != nullptr && match->boardRaw->diffType == BivoDifficultyType::EASY) {
        request.extras["max_ad_content_rating"] = "PG";
    }
    interstitial = network_->CreateInterstitial(BivoBuildConfig::AD_UNIT_INTERSTITIAL);
    std::weak_ptr<BivoAdsManager*> alive = alive_;
    // The handler just leaves a note for the slot step. Dropping the advert here would clear and
    // destroy the object whose handler is still running.
    interstitial->onFailedToLoad = [this, alive](const std::string&) {
        if (alive.expired()) {
            return;
        }
        hasCalledOnInterstitialFailedToLoad = true;
        SetPendingPrintDebugMessage("HandleOnInterstitialFailedToLoad called");
    };
    interstitial->onLoaded = [this, alive] {
        if (!alive.expired()) {
            hasInterstitialLoaded = true;
        }
    };
    interstitial->LoadAd(request);
}

void BivoAdsManager::OnPointThatCanShowInterstitialBetweenMatches() {
    OnPointThatCanShowInterstitial(BivoInterstitialPoint::BETWEEN_MATCHES);
}

void BivoAdsManager::OnPointThatCanShowInterstitialMidGame() {
    OnPointThatCanShowInterstitial(BivoInterstitialPoint::MATCH_IDLE);
}

void BivoAdsManager::OnPointThatCanShowInterstitialOnResume() {
    OnPointThatCanShowInterstitial(BivoInterstitialPoint::ON_RESUME);
}

// Runs through the conditions in turn and returns at the first that fails, without changing
// anything: time since the last advert, minutes played, length of the current match, matches
// finished, and a loaded advert. State is written once all of them hold.
void BivoAdsManager::OnPointThatCanShowInterstitial(BivoInterstitialPoint point) {
    const float now = Now();
    BivoPrefsManager& prefs = host_.GetPrefs();
    const float interval = prefs.GetLastCountryCode() == "IN" ? TIME_SECONDS_PER_INTERSTITIAL_IN
                                                              : TIME_SECONDS_PER_INTERSTITIAL;
    if (now < lastShownInterstitialTime + interval) {
        return;
    }
    if (prefs.GetNumberOfPlayedMinutesWithoutInterstitial() < MIN_PLAYED_MINUTES_FOR_INTERSTITIAL) {
        return;
    }
    const BivoCurrentMatch* match = host_.GetCurrentMatch();
    // The match has to be strictly longer than the minimum. When no match is being played the
    // condition does not apply.
    if (match != nullptr && !(match->totalMatchSeconds > MIN_MATCH_SECONDS_FOR_INTERSTITIAL)) {
        return;
    }
    // One finished match in any difficulty other than easy is enough; otherwise the player needs
    // the minimum number of easy ones.
    bool anyOtherDifficulty = false;
    for (BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
        if (diff != BivoDifficultyType::EASY && prefs.GetNumMatchesFinishedDiff(diff) >= 1) {
            anyOtherDifficulty = true;
        }
    }
    if (prefs.GetNumMatchesFinishedDiff(BivoDifficultyType::EASY) <
            MIN_EASY_BOARDS_FOR_INTERSTITIAL &&
        !anyOtherDifficulty) {
        return;
    }
    // Checked before the played minutes are reset, so a moment without a loaded advert costs
    // nothing and the next moment can try again.
    if (!interstitial || !interstitial->IsLoaded()) {
        return;
    }
    prefs.ResetNumberOfPlayedMinutesWithoutInterstitial();
    if (BivoAnalyticsManager* analytics = host_.GetAnalytics()) {
        analytics->SendEvent(GetInterstitialPointEvent(point));
    }
    // The list shares ownership and keeps the advert alive on screen after the slot is emptied
    // below. UpdateDisposal destroys it later.
    pendingDeleteInterstitials.push_back(interstitial);
    std::weak_ptr<BivoAdsManager*> alive = alive_;
    interstitial->onLoaded = nullptr;
    interstitial->onFailedToLoad = nullptr;
    interstitial->onFailedToShow = [this, alive](const std::string&) {
        if (alive.expired()) {
            return;
        }
        // Raises a flag instead of restoring the time directly. If Show fails during the call, the
        // two times below are still to be written, and a value restored here would be overwritten.
        hasInterstitialFailedToShow = true;
        SetPendingPrintDebugMessage("HandleInterstitialFailedToShow called");
    };
    interstitial->Show();
    interstitial.reset();
    isInterstitialReady = false;
    // Keeps the old time for a show that fails. With a last show at 100 and this one at 400, a
    // failure puts 100 back, so the interval is not counted from an advert nobody saw.
    lastShownInterstitialTimeBeforeShow = lastShownInterstitialTime;
    lastShownInterstitialTime = now;
    // One timer serves the whole list: another show before it runs out moves the disposal of the
    // earlier adverts back as well.
    nextDeleteInterstitialTime = now + INTERSTITIAL_DISPOSAL_DELAY;
}

void BivoAdsManager::UpdateDisposal() {
    // A time that is not positive means that nothing is waiting. Otherwise the whole list is
    // destroyed together once the time has come.
    if (!(nextDeleteInterstitialTime > 0.0f) || Now() < nextDeleteInterstitialTime) {
        return;
    }
    nextDeleteInterstitialTime = -99.0f;
    for (const std::shared_ptr<InterstitialAd>& old : pendingDeleteInterstitials) {
        old->onFailedToLoad = nullptr;
        old->onFailedToShow = nullptr;
        old->onOpened = nullptr;
        old->onClosed = nullptr;
        Guarded(host_, "ERROR_DELETING_OLD_INTERSTITIAL", [&] { old->Destroy(); });
    }
    pendingDeleteInterstitials.clear();
}

// --- Rewarded videos -------------------------------------------------------------------------

bool BivoAdsManager::HasRewardedVideoLoaded(bool) const {
    // Asks the advert itself and not isRewardedVideoReady, which can still be true for a video
    // that has expired since it loaded.
    return rewardedVideo && rewardedVideo->IsLoaded();
}

// True means that a show was started, not that the video was watched or the reward earned; those
// results come later through the callbacks. False means that no video was loaded, and a request is
// started if the slot and the back-off allow it.
bool BivoAdsManager::ShowRewardedVideoNow(BivoRewardedVideoType videoType) {
    if (!HasRewardedVideoLoaded(false)) {
        PreloadRewardedVideoIfPossible();
        return false;
    }
    // The reward step reads what the video pays for when the network reports it earned.
    host_.GetPrefs().SetLastPlayedVideoType(videoType);
    // Set before Show so that the slot step does not take a playing video that no longer counts as
    // loaded for an expired one and drop it.
    hasRewardedVideoShowStarted = true;
    rewardedVideo->Show();
    return true;
}

bool BivoAdsManager::IsFullScreenAdShowing() const {
    if (rewardedVideo && rewardedVideo->IsShowing()) {
        return true;
    }
    // A shown interstitial waits in the disposal list until it is destroyed.
    for (const std::shared_ptr<InterstitialAd>& shown : pendingDeleteInterstitials) {
        if (shown->IsShowing()) {
            return true;
        }
    }
    return false;
}

void BivoAdsManager::PreloadRewardedVideoIfPossible() {
    // These conditions make repeated calls harmless: a filled slot is left alone, so there is one
    // video at a time, and a request during the back-off does nothing.
    if (network_ == nullptr || !isInitialized || rewardedVideo || Now() < nextRewardedRequestTime) {
        return;
    }
    rewardedVideo = network_->CreateRewarded(BivoBuildConfig::AD_UNIT_REWARDED_VIDEO);
    std::weak_ptr<BivoAdsManager*> alive = alive_;
    rewardedVideo->onLoaded = [this, alive] {
        if (!alive.expired()) {
            hasRewardedVideoLoadedEvent = true;
            SetPendingPrintDebugMessage("HandleRewardedVideoLoaded");
        }
    };
    rewardedVideo->onFailedToLoad = [this, alive](const std::string&) {
        if (!alive.expired()) {
            hasRewardedVideoFailedToLoad = true;
            SetPendingPrintDebugMessage("HandleRewardedVideoFailedToLoad");
        }
    };
    rewardedVideo->onFailedToShow = [this, alive](const std::string&) {
        if (!alive.expired()) {
            hasRewardedVideoEnded = true;
            SetPendingPrintDebugMessage("HandleRewardedVideoFailedToShow");
        }
    };
    // The amount passed by the network is ignored. The coins depend on the video type stored when
    // the show began.
    rewardedVideo->onUserEarnedReward = [this, alive](int) {
        if (!alive.expired()) {
            isPendingApplyRewardFromVideo = true;  // the reward step gives it next tick
        }
    };
    // A close and a failed show raise the same flag, since both simply free the slot. Whether a
    // reward is due is kept in a separate flag.
    rewardedVideo->onClosed = [this, alive] {
        if (!alive.expired()) {
            hasRewardedVideoEnded = true;
        }
    };
    rewardedVideo->LoadAd(AdRequest{});
}

// Needs a video in the slot. It leaves the pending reward flag alone, so a reward already earned
// is still paid after the video has gone.
void BivoAdsManager::DropRewardedVideo() {
    isRewardedVideoReady = false;
    hasRewardedVideoShowStarted = false;
    rewardedVideo->onLoaded = nullptr;
    rewardedVideo->onFailedToLoad = nullptr;
    rewardedVideo->onFailedToShow = nullptr;
    rewardedVideo->onUserEarnedReward = nullptr;
    rewardedVideo->onClosed = nullptr;
    Guarded(host_, "ERROR_DELETING_OLD_REWARDED_VIDEO", [&] { rewardedVideo->Destroy(); });
    rewardedVideo.reset();
}

void BivoAdsManager::UpdateRewardedVideoSlot() {
    const float now = Now();
    if (hasRewardedVideoLoadedEvent.exchange(false) && rewardedVideo) {
        isRewardedVideoReady = true;
        rewardedReloadDelay = FIRST_RELOAD_DELAY;
    }
    // The slot is tested first, so the flag is read and cleared while a video is there. After the
    // drop the tests below fail on the empty slot, and the preload at the end waits until the new
    // request time.
    if (rewardedVideo && hasRewardedVideoFailedToLoad.exchange(false)) {
        DropRewardedVideo();
        nextRewardedRequestTime = now + rewardedReloadDelay;
        rewardedReloadDelay = NextReloadDelay(rewardedReloadDelay);
    }
    if (rewardedVideo && hasRewardedVideoEnded.exchange(false)) {
        // Watched, closed early or never shown: the next video loads at once. A reward earned
        // before the close is already due (the reward step follows).
        DropRewardedVideo();
    }
    if (rewardedVideo && isRewardedVideoReady && !hasRewardedVideoShowStarted &&
        !rewardedVideo->IsLoaded()) {
        DropRewardedVideo();  // expired before it was shown
    }
    // One video is kept loading or loaded, as the interstitial is.
    PreloadRewardedVideoIfPossible();
}

void BivoAdsManager::UpdateReward() {
    // Several earned events before this step runs lead to a single payout.
    if (!isPendingApplyRewardFromVideo.exchange(false)) {
        return;
    }
    BivoPrefsManager& prefs = host_.GetPrefs();
    const BivoRewardedVideoType type = prefs.GetLastPlayedVideoType();
    // The type is read and then cleared before anything is paid, so a later event without a new
    // show finds NO_VIDEO, which is reported and gives no coins.
    prefs.ResetLastPlayedVideo();
    Log::Dev(FormatComposite("Giving reward {0}. Coins before: {1}",
                             BivoRewardedVideoTypeMethods::GetStringOfType(type),
                             prefs.GetNumberOfCoins()));
    switch (type) {
        case BivoRewardedVideoType::DAILY_EXTRA_HINTS:
            prefs.IncrementNumberOfCoins(BivoUtil::COINS_GIVEN_DAILY_REWARD_VIDEO);
            prefs.SetHasWatchedVideoForExtraDailyRewardNow();
            break;
        case BivoRewardedVideoType::MATCH_HINTS:
            prefs.IncrementNumberOfCoins(BivoUtil::COINS_GIVEN_MATCH_VIDEO);
            prefs.SetHasWatchedVideoForMatchHintsNow();
            break;
        case BivoRewardedVideoType::NO_VIDEO:
            Report("ERR_GIVE_REWARD_NO_VIDEO", nullptr);
            break;
    }
    Log::Dev(FormatComposite("Giving reward. Coins after: {0}", prefs.GetNumberOfCoins()));
}

}  // namespace bivo
