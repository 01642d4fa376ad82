/*
 * Checks adverts on a manual clock, where time passes just when a test moves it. Delays, video
 * length, expiry and failures are set through the network's Options, and Pump delivers the events
 * that are due, so a test sets options, loads, lets Run move time in frames and compares the
 * recorded events. Show, Close and Click are likewise followed by a Pump before their events are
 * checked. Events may arrive on another thread but are delivered before Pump returns, so the
 * callbacks write to plain vectors without a lock.
 */
#include "platform/sdk/ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"

namespace bivo {
namespace {

// The stand-in on a manual clock, pumped once per 1/24 s frame.
struct AdNetworkFixture : ::testing::Test {
    // Moves in whole frames until at least the given time has passed, so Run(0.2) takes 5 frames
    // or 0.208 s. With 0 seconds it does not pump at all.
    void Run(double seconds) {
        const double end = clock.GetRealTimeSinceStartup() + seconds;
        // The small margin keeps rounding in the repeated 1/24 steps from adding one frame too
        // many.
        while (clock.GetRealTimeSinceStartup() + 1e-9 < end) {
            clock.Advance(1.0 / 24.0);
            network.Pump();
        }
    }
    // Records every event of a rewarded video, in order.
    void Listen(RewardedAd& ad) {
        ad.onLoaded = [this] { events.push_back("loaded"); };
        ad.onFailedToLoad = [this](const std::string& e) { events.push_back("failed: " + e); };
        ad.onOpened = [this] { events.push_back("opened"); };
        ad.onFailedToShow = [this](const std::string& e) { events.push_back("not shown: " + e); };
        ad.onUserEarnedReward = [this](int amount) {
            events.push_back("earned " + std::to_string(amount));
        };
        ad.onClosed = [this] { events.push_back("closed"); };
    }

    // Has to stay above the network, which takes the clock when it is built.
    ManualClock clock{50.0};
    AdNetwork network{clock};
    std::vector<std::string> events;
};

TEST_F(AdNetworkFixture, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    network.Options().rewardedLoadDelaySeconds = 3.0;
    network.Options().rewardedVideoSeconds = 5.0;
    struct Case {
        const char* name;
        double watchSeconds;  // then the close button
        std::vector<std::string> events;
    };
    // The first row runs just past the 5 s video, the second stops short of its end. In the last
    // row Run does nothing, so Show and Close meet the same Pump, and "opened" must still come
    // before "closed".
    const Case cases[] = {
        {"watched to the end", 5.1, {"loaded", "opened", "earned 1", "closed"}},
        {"closed after 4 s", 4.0, {"loaded", "opened", "closed"}},
        {"closed at once", 0.0, {"loaded", "opened", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // A new advert is made for each row, because one that has been shown is no longer loaded.
        auto ad = network.CreateRewarded("unit");
        Listen(*ad);
        ad->LoadAd({});
        // 70 frames make 2.92 s, just short of the 3 s delay. The next 5 frames bring it to 3.125
        // s, just past it.
        Run(2.9);
        EXPECT_FALSE(ad->IsLoaded()) << "not before the load delay";
        Run(0.2);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        EXPECT_TRUE(ad->IsShowing());
        EXPECT_FALSE(ad->IsLoaded()) << "shown once";
        Run(c.watchSeconds);
        ad->Close();
        // One more frame, so that a Pump can deliver the closing event.
        Run(1.0 / 24.0);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(ad->IsShowing());
    }
}

TEST_F(AdNetworkFixture, TheVideoCountsDownWholeSeconds) {
    network.Options().rewardedLoadDelaySeconds = 1.0;
    network.Options().rewardedVideoSeconds = 3.0;
    auto ad = network.CreateRewarded("unit");
    ad->LoadAd({});
    Run(1.1);
    ad->Show();
    EXPECT_EQ(ad->GetSecondsLeft(), 3);
    Run(0.5);
    EXPECT_EQ(ad->GetSecondsLeft(), 3) << "rounded up";
    // 1.5 s have been watched by now, so 1.5 s are left and the count shows 2.
    Run(1.0);
    EXPECT_EQ(ad->GetSecondsLeft(), 2);
    // Goes to about 3.1 s, past the end of the video. The count stops at 0 and the reward is
    // already earned, although the advert has not been closed.
    Run(1.6);
    EXPECT_EQ(ad->GetSecondsLeft(), 0);
    EXPECT_TRUE(ad->HasEarnedReward());
}

TEST_F(AdNetworkFixture, LoadsFailShowsFailAndUnshownAdvertsExpire) {
    struct Case {
        const char* name;
        int loadFailures, showFailures;
        double waitBeforeShow;
        std::vector<std::string> events;
    };
    network.Options().fullScreenExpirySeconds = 60.0;
    const Case cases[] = {
        {"no fill", 1, 0, 0.0, {"failed: No fill", "not shown: Ad not ready"}},
        {"could not be shown", 0, 1, 0.0, {"loaded", "not shown: Ad could not be shown"}},
        {"expired", 0, 0, 60.0, {"loaded", "not shown: Ad expired"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Both counts are written for each row, so a failure left over from one row cannot reach
        // the next.
        network.Options().rewardedLoadFailures = c.loadFailures;
        network.Options().rewardedShowFailures = c.showFailures;
        auto ad = network.CreateRewarded("unit");
        Listen(*ad);
        ad->LoadAd({});
        // The extra 0.1 s carries the clock safely over the load delay and, in the last row, takes
        // the loaded advert just past its 60 s limit.
        Run(network.Options().rewardedLoadDelaySeconds + 0.1 + c.waitBeforeShow);
        ad->Show();
        Run(1.0 / 24.0);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(ad->IsShowing());
        EXPECT_FALSE(ad->IsLoaded());
    }
    // The interstitial expires the same way and then fails to show.
    auto interstitial = network.CreateInterstitial("unit");
    std::vector<std::string> shown;
    interstitial->onFailedToShow = [&](const std::string& e) { shown.push_back(e); };
    interstitial->LoadAd({});
    Run(network.Options().interstitialLoadDelaySeconds + 0.1);
    ASSERT_TRUE(interstitial->IsLoaded());
    // Time alone makes the advert unloaded here, before Show is called. The rewarded rows above
    // look at this just after Show.
    Run(60.0);
    EXPECT_FALSE(interstitial->IsLoaded());
    interstitial->Show();
    Run(1.0 / 24.0);
    EXPECT_EQ(shown, std::vector<std::string>{"Ad expired"});
    EXPECT_FALSE(interstitial->IsShowing());
}

TEST_F(AdNetworkFixture, EventsComeOnTheNetworksThreadAndPumpWaitsForThem) {
    const std::thread::id main = std::this_thread::get_id();
    struct Case {
        bool onNetworkThread;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.onNetworkThread ? "network thread" : "main thread");
        network.Options().callbacksOnNetworkThread = c.onNetworkThread;
        std::vector<std::thread::id> threads;
        auto banner = network.CreateBanner("unit", 320);
        banner->onLoaded = [&] { threads.push_back(std::this_thread::get_id()); };
        banner->onOpened = [&] { threads.push_back(std::this_thread::get_id()); };
        banner->onClosed = [&] { threads.push_back(std::this_thread::get_id()); };
        banner->LoadAd({});
        Run(network.Options().bannerLoadDelaySeconds + 0.05);
        ASSERT_EQ(threads.size(), 1u) << "delivered by the time Pump returned";
        // A tap opens the banner's advert; the player is back at the next Pump.
        banner->Click();
        EXPECT_EQ(threads.size(), 1u) << "nothing before the next Pump";
        // The tap takes two pumps to play out: this one reports that the advert opened, the next
        // one that it closed.
        network.Pump();
        EXPECT_EQ(threads.size(), 2u);
        network.Pump();
        ASSERT_EQ(threads.size(), 3u);
        for (const std::thread::id id : threads) {
            // Serves both settings: the ids must differ from the main thread when the network's
            // own thread is used and must equal it otherwise.
            EXPECT_EQ(id != main, c.onNetworkThread);
        }
        // The callbacks refer to a vector that is local to this pass of the loop, so they are
        // cleared before it goes out of scope.
        banner->onLoaded = nullptr;
        banner->onOpened = nullptr;
        banner->onClosed = nullptr;
    }
}

TEST_F(AdNetworkFixture, AnEventForAnAdvertDroppedMeanwhileGoesNowhere) {
    auto ad = network.CreateRewarded("unit");
    Listen(*ad);
    ad->LoadAd({});
    Run(network.Options().rewardedLoadDelaySeconds + 0.1);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // The opening event has not been delivered yet at this point. It must be dropped with the
    // advert, so the record ends at "loaded".
    ad.reset();  // the owner lets go before the next Pump
    Run(1.0 / 24.0);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

}  // namespace
}  // namespace bivo
