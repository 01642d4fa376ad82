/*
 * Simulates an advert network in-process, with outcomes set by AdNetworkOptions. A load only notes
 * when it is to be answered and whether it will fail; Pump compares that time with the real-time
 * clock, updates the adverts and raises their events. Events wait in one queue that Pump empties
 * last, so handlers run inside Pump and not inside the call that caused them. The network holds
 * adverts weakly, while adverts keep a plain pointer to the network, which has to outlive their
 * use. Changes to what is visible end in RefreshOverlay, which rebuilds the overlay state from the
 * adverts' flags.
 */
#include "platform/sdk/ad_network.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <thread>

#include "platform/core/log.h"
#include "platform/sdk/ad_overlay.h"

namespace bivo {

namespace {

// Calls a handler of the advert if it is still there and still has one (the owner may have
// dropped it, or cleared its handlers, since the event was raised).
template <typename Ad, typename Member, typename... Args>
std::function<void()> AdEvent(const std::shared_ptr<Ad>& ad, Member member, Args... args) {
    // The arguments are copied into the closure, because it runs at a later delivery, when the
    // caller's own values are gone.
    return [weak = std::weak_ptr<Ad>(ad), member, args...] {
        if (const std::shared_ptr<Ad> target = weak.lock(); target && (*target.*member)) {
            (*target.*member)(args...);
        }
    };
}

// Takes one of the configured failures, if any is left.
bool TakeFailure(int& failures) {
    // With 2 failures configured, two calls return true and count down to 0; from then on the
    // answer is false.
    if (failures <= 0) {
        return false;
    }
    --failures;
    return true;
}

}  // namespace

// --- Banner ----------------------------------------------------------------------------------

void BannerAd::LoadAd(const AdRequest&) {
    if (destroyed_) {
        return;
    }
    AdNetworkOptions& options = network_->options_;
    ++network_->bannerRequests_;
    // A second load before the answer overwrites the first: both requests are counted, but one
    // answer comes, timed from the later call.
    loadPending_ = !options.bannerNeverLoads;
    answerTime_ = network_->Now() + options.bannerLoadDelaySeconds;
    // The outcome is drawn at the request and not at the answer, so failures go to adverts in the
    // order they asked.
    willFail_ = TakeFailure(options.bannerLoadFailures);
}

void BannerAd::Click() {
    if (!IsVisible() || closePending_) {
        return;
    }
    closePending_ = true;
    // Pump raises the count before comparing: a click at count 5 stores 7, so Pump 6 delivers
    // onOpened and Pump 7 raises onClosed.
    closeAtPump_ = network_->pumpCount_ + 2;  // opened at the next Pump, closed at the one after
    network_->Raise(AdEvent(shared_from_this(), &BannerAd::onOpened));
}

float BannerAd::GetHeightInPixels() const {
    if (!loaded_ || destroyed_) {
        return 0.0f;
    }
    float heightDp = network_->options_.bannerHeightDp;
    // The requested maximum is itself raised to the network's minimum. With a 50 dp banner at
    // scale 2, a maximum of 40 gives 80 pixels, and a maximum of 20 becomes 32 and gives 64. A
    // reported height of 0 stays 0.
    if (maxHeightDp_ > 0 && heightDp > 0.0f) {
        heightDp = std::min(
            heightDp, static_cast<float>(std::max(maxHeightDp_, AdNetwork::MIN_BANNER_HEIGHT_DP)));
    }
    return heightDp * network_->options_.deviceScale;
}

void BannerAd::Hide() {
    hidden_ = true;
    network_->RefreshOverlay();
}

void BannerAd::Destroy() {
    // Throws before any flag changes, so after a failed destroy the banner is still as visible as
    // it was.
    if (network_->options_.failToDestroyBanner) {
        throw std::runtime_error("banner could not be destroyed");
    }
    destroyed_ = true;
    loadPending_ = false;
    network_->RefreshOverlay();
}

// --- Interstitials and rewarded videos ------------------------------------------------------

void FullScreenAd::LoadAd(const AdRequest& request) {
    if (destroyed_) {
        return;
    }
    AdNetworkOptions& options = network_->options_;
    const bool interstitial = kind_ == Kind::INTERSTITIAL;
    ++(interstitial ? network_->interstitialRequests_ : network_->rewardedRequests_);
    request_ = request;
    // With rewarded videos switched off the load is counted but never becomes pending, so neither
    // onLoaded nor onFailedToLoad follows.
    loadPending_ = interstitial || options.servesRewardedVideos;
    answerTime_ = network_->Now() + (interstitial ? options.interstitialLoadDelaySeconds
                                                  : options.rewardedLoadDelaySeconds);
    willFail_ =
        TakeFailure(interstitial ? options.interstitialLoadFailures : options.rewardedLoadFailures);
}

bool FullScreenAd::IsLoaded() const {
    // Expiry is worked out from the clock on each call; loaded_ itself stays true, which lets Show
    // tell an expired advert from one that never loaded.
    return loaded_ && !destroyed_ && !network_->IsExpired(loadedTime_);
}

void FullScreenAd::Show() {
    if (showing_ || destroyed_) {
        return;
    }
    if (!IsLoaded()) {
        network_->Raise(AdEvent(shared_from_this(), &FullScreenAd::onFailedToShow,
                                std::string(loaded_ ? "Ad expired" : "Ad not ready")));
        return;
    }
    // Cleared before the failure is drawn, so a show that fails uses the advert up too and a new
    // load is needed.
    loaded_ = false;  // shown once
    AdNetworkOptions& options = network_->options_;
    const bool interstitial = kind_ == Kind::INTERSTITIAL;
    if (TakeFailure(interstitial ? options.interstitialShowFailures
                                 : options.rewardedShowFailures)) {
        network_->Raise(AdEvent(shared_from_this(), &FullScreenAd::onFailedToShow,
                                std::string("Ad could not be shown")));
        return;
    }
    showing_ = true;
    shownTime_ = network_->Now();
    ++(interstitial ? network_->shownInterstitials_ : network_->shownRewardeds_);
    network_->RefreshOverlay();
    network_->Raise(AdEvent(shared_from_this(), &FullScreenAd::onOpened));
}

void FullScreenAd::Close() {
    if (!showing_) {
        return;
    }
    // The flag is cleared before the redraw, because RefreshOverlay draws a card for each advert
    // still showing. Only Pump grants the reward, and only to a showing video, so closing first
    // forfeits it.
    showing_ = false;
    network_->RefreshOverlay();
    network_->Raise(AdEvent(shared_from_this(), &FullScreenAd::onClosed));
}

void FullScreenAd::Destroy() {
    const AdNetworkOptions& options = network_->options_;
    if (kind_ == Kind::INTERSTITIAL ? options.failToDestroyInterstitial
                                    : options.failToDestroyRewarded) {
        throw std::runtime_error(kind_ == Kind::INTERSTITIAL
                                     ? "interstitial could not be destroyed"
                                     : "rewarded video could not be destroyed");
    }
    // Destroying a shown advert takes its card away without raising onClosed; a load still pending
    // is dropped unanswered.
    destroyed_ = true;
    showing_ = false;
    loadPending_ = false;
    network_->RefreshOverlay();
}

int RewardedAd::GetSecondsLeft() const {
    if (!showing_ || earned_) {
        return 0;
    }
    // Rounded up so that 0 is not displayed while time remains: 1.2 seconds into a 5 second video,
    // 3.8 are left and 4 is returned.
    const double left = network_->options_.rewardedVideoSeconds - (network_->Now() - shownTime_);
    return left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
}

// --- Network ---------------------------------------------------------------------------------

AdNetwork::AdNetwork(const RealTimeClock& clock, AdNetworkOptions options)
    : clock_(clock), options_(std::move(options)) {}

AdNetwork::~AdNetwork() {
    // Removes the overlay from the world still set, so that world must be alive here unless
    // ForgetOverlayWorld was called first.
    SetOverlayWorld(nullptr);
}

void AdNetwork::Initialize(InitCallback onDone) {
    if (options_.failToInitialize) {
        throw std::runtime_error("ad network could not start");
    }
    initialized_ = true;
    // An empty callback is replaced by one that does nothing, so Pump can call whatever is pending
    // without a further test.
    pendingInit_ = onDone ? std::move(onDone) : [](const std::vector<AdapterStatus>&) {};
}

std::shared_ptr<BannerAd> AdNetwork::CreateBanner(const std::string& unitId, int widthDp,
                                                  int maxHeightDp) {
    // The constructor is private to its friends, which rules out make_shared. The caller gets the
    // only owning pointer; once it is released, Pump drops the entry.
    std::shared_ptr<BannerAd> banner(new BannerAd(*this, unitId, widthDp, maxHeightDp));
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& unitId) {
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(*this, unitId));
    fullScreens_.push_back(ad);
    return ad;
}

std::shared_ptr<RewardedAd> AdNetwork::CreateRewarded(const std::string& unitId) {
    std::shared_ptr<RewardedAd> ad(new RewardedAd(*this, unitId));
    fullScreens_.push_back(ad);
    return ad;
}

bool AdNetwork::IsExpired(double loadedTime) const {
    // An expiry of 0 or less means adverts never expire. The limit itself counts as expired:
    // loaded at 10 with 3600 seconds, an advert is gone at 3610.
    return options_.fullScreenExpirySeconds > 0.0 &&
           Now() >= loadedTime + options_.fullScreenExpirySeconds;
}

void AdNetwork::Raise(std::function<void()> event) {
    events_.push_back(std::move(event));
}

void AdNetwork::DeliverEvents() {
    // Handlers may raise further events (a close that loads the next advert): deliver until
    // none is left.
    while (!events_.empty()) {
        std::vector<std::function<void()>> batch;
        // Swapping leaves events_ empty for handlers to add to, so the batch being walked is not
        // changed under the loop.
        batch.swap(events_);
        const auto deliver = [&batch] {
            for (const std::function<void()>& event : batch) {
                // Caught for each event, so one failing handler does not stop the rest; on the
                // network thread an escaping exception would end the program.
                try {
                    event();
                } catch (const std::exception& e) {
                    Log::Error(std::string("Ad network event handler failed: ") + e.what());
                }
            }
        };
        if (options_.callbacksOnNetworkThread) {
            std::thread networkThread(deliver);
            // Joining at once means the pumping thread stands still while handlers run, so the two
            // do not touch the adverts or the queue at the same time.
            networkThread.join();
        } else {
            deliver();
        }
    }
}

void AdNetwork::Pump() {
    ++pumpCount_;
    if (pendingInit_) {
        // Moved out and cleared before the call, so a callback that calls Initialize again keeps
        // its new pending entry. It runs on the thread that called Pump, whatever
        // callbacksOnNetworkThread says.
        InitCallback done = std::move(pendingInit_);
        pendingInit_ = nullptr;
        done(options_.adapters);
    }
    const double now = Now();
    std::erase_if(banners_, [](const std::weak_ptr<BannerAd>& w) { return w.expired(); });
    std::erase_if(fullScreens_, [](const std::weak_ptr<FullScreenAd>& w) { return w.expired(); });
    // The loops only raise events. Handlers run after both, so one that creates an advert cannot
    // invalidate the iteration.
    for (const auto& weak : banners_) {
        const std::shared_ptr<BannerAd> banner = weak.lock();
        if (!banner) {
            continue;
        }
        if (banner->closePending_ && pumpCount_ >= banner->closeAtPump_) {
            // The player came back from the banner's advert.
            banner->closePending_ = false;
            Raise(AdEvent(banner, &BannerAd::onClosed));
        }
        if (!banner->loadPending_ || now < banner->answerTime_) {
            continue;
        }
        banner->loadPending_ = false;
        if (banner->willFail_) {
            Raise(AdEvent(banner, &BannerAd::onFailedToLoad, std::string("No fill")));
            continue;
        }
        banner->loaded_ = true;
        RefreshOverlay();
        Raise(AdEvent(banner, &BannerAd::onLoaded));
    }
    // -1 means no video is showing, the same mark RefreshOverlay leaves in shownSecondsLeft_.
    int secondsLeft = -1;
    for (const auto& weak : fullScreens_) {
        const std::shared_ptr<FullScreenAd> ad = weak.lock();
        if (!ad) {
            continue;
        }
        if (ad->showing_ && ad->kind_ == FullScreenAd::Kind::REWARDED) {
            auto& video = static_cast<RewardedAd&>(*ad);
            if (!video.earned_ && now - video.shownTime_ >= options_.rewardedVideoSeconds) {
                // Set before GetSecondsLeft is asked below, which then returns 0, and keeps the
                // reward from being raised again at the next Pump.
                video.earned_ = true;  // watched to the end
                Raise(AdEvent(std::static_pointer_cast<RewardedAd>(ad),
                              &RewardedAd::onUserEarnedReward, 1));
            }
            secondsLeft = video.GetSecondsLeft();
        }
        if (!ad->loadPending_ || now < ad->answerTime_) {
            continue;
        }
        ad->loadPending_ = false;
        if (ad->willFail_) {
            Raise(AdEvent(ad, &FullScreenAd::onFailedToLoad, std::string("No fill")));
            continue;
        }
        ad->loaded_ = true;
        ad->loadedTime_ = now;
        Raise(AdEvent(ad, &FullScreenAd::onLoaded));
    }
    // Compares whole seconds, so a running video is redrawn when its displayed number changes and
    // not at every Pump.
    if (secondsLeft != shownSecondsLeft_) {
        RefreshOverlay();  // the video card's countdown
    }
    DeliverEvents();
}

void AdNetwork::SetOverlayWorld(World* world) {
    if (overlayWorld_ != nullptr && overlayWorld_ != world) {
        AdOverlay::Remove(*overlayWorld_);
    }
    overlayWorld_ = world;
    RefreshOverlay();
}

void AdNetwork::RefreshOverlay() {
    if (overlayWorld_ == nullptr) {
        return;
    }
    AdOverlay::State state;
    for (const auto& weak : banners_) {
        if (const auto banner = weak.lock(); banner && banner->IsVisible()) {
            const float reported = banner->GetHeightInPixels();
            // The tallest visible banner sets the strip's height. One that reports no height still
            // gets 50 dp, which is 100 pixels at scale 2, so that it can be seen and tapped.
            state.bannerPixels = std::max(
                state.bannerPixels, reported > 0.0f ? reported : 50.0f * options_.deviceScale);
            state.onClickBanner = [weak = std::weak_ptr<BannerAd>(banner)] {
                if (const auto ad = weak.lock()) {
                    ad->Click();
                }
            };
        }
    }
    shownSecondsLeft_ = -1;
    for (const auto& weak : fullScreens_) {
        const auto ad = weak.lock();
        if (!ad || !ad->IsShowing()) {
            continue;
        }
        // The button holds the advert weakly, so the overlay neither keeps it alive nor calls into
        // one its owner has dropped.
        std::function<void()> close = [weak = std::weak_ptr<FullScreenAd>(ad)] {
            if (const auto shown = weak.lock()) {
                shown->Close();
            }
        };
        if (ad->kind_ == FullScreenAd::Kind::INTERSTITIAL) {
            state.onCloseCard = std::move(close);
        } else {
            state.onCloseVideo = std::move(close);
            state.videoSecondsLeft = static_cast<const RewardedAd&>(*ad).GetSecondsLeft();
            shownSecondsLeft_ = state.videoSecondsLeft;
        }
    }
    // Called even when nothing is visible: the fresh state, with height 0 and no callbacks, is
    // what clears earlier drawings.
    AdOverlay::Show(*overlayWorld_, state);
}

}  // namespace bivo
