#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace bivo {

class World;
class AdNetwork;

// A request for an advert, with its targeting extras ("max_ad_content_rating" = "PG").
struct AdRequest {
    std::map<std::string, std::string> extras;
};

// One mediation adapter as the network reports it after its start.
struct AdapterStatus {
    std::string name;
    bool ready = true;
    std::string description;
};

// How the stand-in behaves; tests change it to drive every path of the callers.
struct AdNetworkOptions {
    // Seconds of the real-time clock from a load request to its answer.
    double bannerLoadDelaySeconds = 1.0;
    double interstitialLoadDelaySeconds = 2.0;
    // The next this-many loads fail; a banner set never to load never answers at all.
    int bannerLoadFailures = 0;
    bool bannerNeverLoads = false;
    int interstitialLoadFailures = 0;
    // Calls that throw std::runtime_error.
    bool failToInitialize = false;
    bool failToDestroyBanner = false;
    bool failToDestroyInterstitial = false;
    // The loaded banner's height in density-independent units (0: it reports no height), and
    // the device's pixels per such unit.
    float bannerHeightDp = 50.0f;
    float deviceScale = 2.0f;
    std::vector<AdapterStatus> adapters = {{"StandInAdapter", true, "ready"}};
};

// A banner anchored at the bottom of the screen. A loaded banner shows itself (the stand-in
// draws a strip at the bottom); it disappears only when hidden or destroyed. Event handlers are
// plain callbacks; on a phone they arrive on the network's thread.
class BannerAd {
public:
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpened;
    std::function<void()> onClosed;

    void LoadAd(const AdRequest& request);
    // Height in pixels once loaded (0 before, or when the network reports none).
    float GetHeightInPixels() const;
    void Hide();
    void Destroy();  // may throw when the options say so

    const std::string& GetUnitId() const { return unitId_; }
    int GetWidthDp() const { return widthDp_; }
    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const { return loaded_ && !hidden_ && !destroyed_; }
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class AdNetwork;
    BannerAd(AdNetwork& network, std::string unitId, int widthDp, int maxHeightDp)
        : network_(&network),
          unitId_(std::move(unitId)),
          widthDp_(widthDp),
          maxHeightDp_(maxHeightDp) {}
    AdNetwork* network_;
    std::string unitId_;
    int widthDp_;
    int maxHeightDp_;
    bool loadPending_ = false;
    double answerTime_ = 0.0;
    bool willFail_ = false;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

// A full-screen advert: loaded ahead, shown once (the stand-in draws a card with a close button).
class InterstitialAd {
public:
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpened;
    std::function<void()> onClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    void Show();
    // The card's close button.
    void Close();
    void Destroy();  // may throw when the options say so

    const AdRequest& GetLastRequest() const { return request_; }
    bool IsShowing() const { return showing_; }
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class AdNetwork;
    explicit InterstitialAd(AdNetwork& network, std::string unitId)
        : network_(&network), unitId_(std::move(unitId)) {}
    AdNetwork* network_;
    std::string unitId_;
    AdRequest request_;
    bool loadPending_ = false;
    double answerTime_ = 0.0;
    bool willFail_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
};

// Stand-in for the mobile ad network: in-process, no network. Loads answer after the configured
// delay of the real-time clock, when the network is polled (Pump, once per frame by its user),
// which is where a phone's network thread would call back.
class AdNetwork {
public:
    using InitCallback = std::function<void(const std::vector<AdapterStatus>&)>;

    AdNetwork(const RealTimeClock& clock, AdNetworkOptions options = {});
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // Starts the network; the callback comes at the next Pump. Throws when set to fail.
    void Initialize(InitCallback onDone);
    bool IsInitialized() const { return initialized_; }
    float GetDeviceScale() const { return options_.deviceScale; }

    // A banner as wide as widthDp; maxHeightDp > 0 asks for one no taller than that (the
    // network never serves one under MIN_BANNER_HEIGHT_DP).
    std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, int widthDp,
                                           int maxHeightDp = 0);
    static constexpr int MIN_BANNER_HEIGHT_DP = 32;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);

    // Delivers the answers that are due.
    void Pump();

    // Draws loaded banners and shown cards as nodes of this world (none without a world). A
    // change of world removes the overlay from the old one.
    void SetOverlayWorld(World* world);
    // Stops drawing without touching the world (which may be gone).
    void ForgetOverlayWorld() { overlayWorld_ = nullptr; }

    AdNetworkOptions& Options() { return options_; }
    int GetBannerRequestCount() const { return bannerRequests_; }
    int GetInterstitialRequestCount() const { return interstitialRequests_; }
    int GetShownInterstitialCount() const { return shownInterstitials_; }

private:
    friend class BannerAd;
    friend class InterstitialAd;
    void RefreshOverlay();

    const RealTimeClock& clock_;
    AdNetworkOptions options_;
    bool initialized_ = false;
    InitCallback pendingInit_;
    std::vector<std::weak_ptr<BannerAd>> banners_;
    std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
    int bannerRequests_ = 0;
    int interstitialRequests_ = 0;
    int shownInterstitials_ = 0;
    World* overlayWorld_ = nullptr;
};

}  // namespace bivo
