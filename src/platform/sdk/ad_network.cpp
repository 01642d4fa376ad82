#include "platform/sdk/ad_network.h"

#include <algorithm>
#include <stdexcept>

#include "platform/sdk/ad_overlay.h"

namespace bivo {

void BannerAd::LoadAd(const AdRequest&) {
    if (destroyed_) {
        return;
    }
    AdNetworkOptions& options = network_->options_;
    ++network_->bannerRequests_;
    loadPending_ = !options.bannerNeverLoads;
    answerTime_ = network_->clock_.GetRealTimeSinceStartup() + options.bannerLoadDelaySeconds;
    willFail_ = options.bannerLoadFailures > 0;
    if (willFail_) {
        --options.bannerLoadFailures;
    }
}

float BannerAd::GetHeightInPixels() const {
    if (!loaded_ || destroyed_) {
        return 0.0f;
    }
    float heightDp = network_->options_.bannerHeightDp;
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
    if (network_->options_.failToDestroyBanner) {
        throw std::runtime_error("banner could not be destroyed");
    }
    destroyed_ = true;
    loadPending_ = false;
    network_->RefreshOverlay();
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (destroyed_) {
        return;
    }
    AdNetworkOptions& options = network_->options_;
    ++network_->interstitialRequests_;
    request_ = request;
    loadPending_ = true;
    answerTime_ = network_->clock_.GetRealTimeSinceStartup() + options.interstitialLoadDelaySeconds;
    willFail_ = options.interstitialLoadFailures > 0;
    if (willFail_) {
        --options.interstitialLoadFailures;
    }
}

void InterstitialAd::Show() {
    if (!IsLoaded() || showing_) {
        return;
    }
    showing_ = true;
    loaded_ = false;  // an interstitial is shown once
    ++network_->shownInterstitials_;
    network_->RefreshOverlay();
    if (onOpened) {
        onOpened();
    }
}

void InterstitialAd::Close() {
    if (!showing_) {
        return;
    }
    showing_ = false;
    network_->RefreshOverlay();
    if (onClosed) {
        onClosed();
    }
}

void InterstitialAd::Destroy() {
    if (network_->options_.failToDestroyInterstitial) {
        throw std::runtime_error("interstitial could not be destroyed");
    }
    destroyed_ = true;
    showing_ = false;
    loadPending_ = false;
    network_->RefreshOverlay();
}

AdNetwork::AdNetwork(const RealTimeClock& clock, AdNetworkOptions options)
    : clock_(clock), options_(std::move(options)) {}

AdNetwork::~AdNetwork() {
    SetOverlayWorld(nullptr);
}

void AdNetwork::Initialize(InitCallback onDone) {
    if (options_.failToInitialize) {
        throw std::runtime_error("ad network could not start");
    }
    initialized_ = true;
    pendingInit_ = onDone ? std::move(onDone) : [](const std::vector<AdapterStatus>&) {};
}

std::shared_ptr<BannerAd> AdNetwork::CreateBanner(const std::string& unitId, int widthDp,
                                                  int maxHeightDp) {
    std::shared_ptr<BannerAd> banner(new BannerAd(*this, unitId, widthDp, maxHeightDp));
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& unitId) {
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(*this, unitId));
    interstitials_.push_back(ad);
    return ad;
}

void AdNetwork::Pump() {
    if (pendingInit_) {
        InitCallback done = std::move(pendingInit_);
        pendingInit_ = nullptr;
        done(options_.adapters);
    }
    const double now = clock_.GetRealTimeSinceStartup();
    std::erase_if(banners_, [](const std::weak_ptr<BannerAd>& w) { return w.expired(); });
    std::erase_if(interstitials_,
                  [](const std::weak_ptr<InterstitialAd>& w) { return w.expired(); });
    // Copies: a handler may create or drop adverts.
    for (const auto& weak : std::vector<std::weak_ptr<BannerAd>>(banners_)) {
        const std::shared_ptr<BannerAd> banner = weak.lock();
        if (!banner || !banner->loadPending_ || now < banner->answerTime_) {
            continue;
        }
        banner->loadPending_ = false;
        if (banner->willFail_) {
            if (banner->onFailedToLoad) {
                banner->onFailedToLoad("No fill");
            }
            continue;
        }
        banner->loaded_ = true;
        RefreshOverlay();
        if (banner->onLoaded) {
            banner->onLoaded();
        }
    }
    for (const auto& weak : std::vector<std::weak_ptr<InterstitialAd>>(interstitials_)) {
        const std::shared_ptr<InterstitialAd> ad = weak.lock();
        if (!ad || !ad->loadPending_ || now < ad->answerTime_) {
            continue;
        }
        ad->loadPending_ = false;
        if (ad->willFail_) {
            if (ad->onFailedToLoad) {
                ad->onFailedToLoad("No fill");
            }
            continue;
        }
        ad->loaded_ = true;
    }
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
    float bannerPixels = 0.0f;
    std::shared_ptr<InterstitialAd> shown;
    for (const auto& weak : banners_) {
        if (const auto banner = weak.lock(); banner && banner->IsVisible()) {
            const float reported = banner->GetHeightInPixels();
            bannerPixels =
                std::max(bannerPixels, reported > 0.0f ? reported : 50.0f * options_.deviceScale);
        }
    }
    for (const auto& weak : interstitials_) {
        if (const auto ad = weak.lock(); ad && ad->IsShowing()) {
            shown = ad;
        }
    }
    AdOverlay::Show(*overlayWorld_, bannerPixels,
                    shown ? std::function<void()>([weak = std::weak_ptr<InterstitialAd>(shown)] {
                        if (const auto ad = weak.lock()) {
                            ad->Close();
                        }
                    })
                          : std::function<void()>());
}

}  // namespace bivo
