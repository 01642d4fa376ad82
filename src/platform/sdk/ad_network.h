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
    double rewardedLoadDelaySeconds = 3.0;
    // Whether the network has rewarded videos to serve. Off, a video's load never answers (as a
    // network that has none: the game's video buttons keep their "loading" state). The shipped
    // game turns them off; tests of the video flow, and the developer switch, keep them on.
    bool servesRewardedVideos = true;
    int rewardedLoadFailures = 0;
    // How long the stand-in's rewarded video plays before it pays (its card counts down).
    double rewardedVideoSeconds = 5.0;
    // The next this-many shows fail ("could not be shown") instead of opening their card.
    int interstitialShowFailures = 0;
    int rewardedShowFailures = 0;
    // A loaded full-screen advert not shown within this time expires: it no longer reports
    // itself loaded and can no longer be shown (a network's adverts expire after about an hour).
    double fullScreenExpirySeconds = 3600.0;
    // Event callbacks arrive on the network's own thread, as a phone SDK's do. Pump waits until
    // the events due were delivered, so the effects are there when it returns.
#ifdef __EMSCRIPTEN__
    bool callbacksOnNetworkThread = false;  // a browser page runs without threads
#else
    bool callbacksOnNetworkThread = true;
#endif
    // Calls that throw std::runtime_error.
    bool failToInitialize = false;
    bool failToDestroyBanner = false;
    bool failToDestroyInterstitial = false;
    bool failToDestroyRewarded = false;
    // The loaded banner's height in density-independent units (0: it reports no height), and
    // the device's pixels per such unit.
    float bannerHeightDp = 50.0f;
    float deviceScale = 2.0f;
    std::vector<AdapterStatus> adapters = {{"StandInAdapter", true, "ready"}};
};

// A banner anchored at the bottom of the screen. A loaded banner shows itself (the stand-in
// draws a strip at the bottom); it disappears only when hidden or destroyed. Event handlers are
// plain callbacks delivered at the network's next Pump, on its own thread (as on a phone).
class BannerAd : public std::enable_shared_from_this<BannerAd> {
public:
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpened;
    std::function<void()> onClosed;

    void LoadAd(const AdRequest& request);
    // A tap on the visible banner: the advert opens (onOpened) and, the player back, closes
    // (onClosed at the following Pump). The stand-in's strip is a button that calls it.
    void Click();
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
    bool closePending_ = false;
    std::uint64_t closeAtPump_ = 0;
};

// What interstitials and rewarded videos share: loaded ahead, shown once full screen (the
// stand-in draws a card with a close button), expiring when not shown within the expiry time; a
// show may fail (onFailedToShow).
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpened;
    std::function<void(const std::string& error)> onFailedToShow;
    std::function<void()> onClosed;

    void LoadAd(const AdRequest& request);
    // Loaded, not yet shown, not expired, not destroyed.
    bool IsLoaded() const;
    void Show();
    // The card's close button (and the back key).
    void Close();
    void Destroy();  // may throw when the options say so

    const AdRequest& GetLastRequest() const { return request_; }
    bool IsShowing() const { return showing_; }
    bool IsDestroyed() const { return destroyed_; }

protected:
    enum class Kind { INTERSTITIAL, REWARDED };
    FullScreenAd(AdNetwork& network, std::string unitId, Kind kind)
        : network_(&network), unitId_(std::move(unitId)), kind_(kind) {}

    friend class AdNetwork;
    AdNetwork* network_;
    std::string unitId_;
    Kind kind_;
    AdRequest request_;
    bool loadPending_ = false;
    double answerTime_ = 0.0;
    bool willFail_ = false;
    bool loaded_ = false;
    double loadedTime_ = 0.0;
    bool showing_ = false;
    double shownTime_ = 0.0;
    bool destroyed_ = false;
};

// A full-screen advert between two moments of play.
class InterstitialAd : public FullScreenAd {
private:
    friend class AdNetwork;
    InterstitialAd(AdNetwork& network, std::string unitId)
        : FullScreenAd(network, std::move(unitId), Kind::INTERSTITIAL) {}
};

// A rewarded video (the stand-in's card counts the video down). It pays (onUserEarnedReward)
// only when watched to the end; closed earlier it pays nothing.
class RewardedAd : public FullScreenAd {
public:
    std::function<void(int amount)> onUserEarnedReward;

    bool HasEarnedReward() const { return earned_; }
    // While shown: whole seconds until the reward (rounded up), 0 once earned.
    int GetSecondsLeft() const;

private:
    friend class AdNetwork;
    RewardedAd(AdNetwork& network, std::string unitId)
        : FullScreenAd(network, std::move(unitId), Kind::REWARDED) {}
    bool earned_ = false;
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
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId);

    // Answers the loads that are due, counts shown videos down, and delivers the events raised
    // since the last Pump (on the network's thread when the options say so), waiting for them.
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
    int GetRewardedRequestCount() const { return rewardedRequests_; }
    int GetShownRewardedCount() const { return shownRewardeds_; }

private:
    friend class BannerAd;
    friend class FullScreenAd;
    friend class RewardedAd;
    void RefreshOverlay();
    // Queues one event for the next delivery.
    void Raise(std::function<void()> event);
    void DeliverEvents();
    double Now() const { return clock_.GetRealTimeSinceStartup(); }
    bool IsExpired(double loadedTime) const;

    const RealTimeClock& clock_;
    AdNetworkOptions options_;
    bool initialized_ = false;
    InitCallback pendingInit_;
    std::vector<std::weak_ptr<BannerAd>> banners_;
    std::vector<std::weak_ptr<FullScreenAd>> fullScreens_;
    std::vector<std::function<void()>> events_;
    int bannerRequests_ = 0;
    int interstitialRequests_ = 0;
    int shownInterstitials_ = 0;
    int rewardedRequests_ = 0;
    int shownRewardeds_ = 0;
    int shownSecondsLeft_ = -1;  // the countdown the overlay shows
    std::uint64_t pumpCount_ = 0;
    World* overlayWorld_ = nullptr;
};

}  // namespace bivo
