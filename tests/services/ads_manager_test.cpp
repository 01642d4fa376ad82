#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include "platform/core/log_capture.h"
#include "services/ads_fixture.h"

namespace bivo {
namespace {

using State = BivoAdsBannerState;

// A manager over the network stand-in and a stepped clock.
struct AdsRig {
    // The waits in the tests are built on these delays: Run(1.1) after a banner request, or
    // Run(2.1) from the start for an interstitial, ends just after the answer. Changing a delay
    // means changing those waits too.
    AdsRig() {
        options.bannerLoadDelaySeconds = 1.0;
        options.interstitialLoadDelaySeconds = 2.0;
    }

    // Steps the stepped clock frame by frame (1/24 s), ticking the manager each frame.
    void Run(double seconds) {
        // The 1e-9 absorbs rounding in the summed frame times, so Run(1.0 / 24.0) is one tick and
        // not two. Other lengths round up to a whole frame: 2.1 s is 50.4 frames, so 51 ticks run
        // and the clock ends 2.125 s later.
        const double end = host.clock.GetRealTimeSinceStartup() + seconds;
        while (host.clock.GetRealTimeSinceStartup() + 1e-9 < end) {
            host.clock.Advance(1.0 / 24.0);
            ads().Update();
        }
    }
    // Network and manager are made on the first call, so options have to be filled in before ads()
    // or Run() is used. Later changes go through network->Options(). The screen is read through a
    // callback that holds this rig's address, so the rig must stay where it is while the manager
    // lives.
    BivoAdsManager& ads() {
        if (!manager) {
            network = std::make_unique<AdNetwork>(host.clock, options);
            manager = std::make_unique<BivoAdsManager>(host, network.get(), host.clock,
                                                       [this] { return screen; });
        }
        return *manager;
    }
    // Makes the player eligible for interstitials (played minutes and finished boards).
    void MakeEligible(int minutes = 4) {
        // Four minutes is the smallest count that passes in the InterstitialPacing table, where
        // three is refused. One INSANE board is enough there, while EASY boards need eight.
        for (int i = 0; i < minutes; ++i) {
            host.prefs.IncrementNumberOfPlayedMinutesWithoutInterstitial();
        }
        host.prefs.IncrementNumberOfMatchesFinished(BivoDifficultyType::INSANE);
    }
    // Seconds since the manager was made (its clock started at 1000).
    double Elapsed() const { return host.clock.GetRealTimeSinceStartup() - 1000.0; }

    // Members are destroyed in reverse order: the manager goes first, then the network it points
    // to, then the host and clock that both were built with. Keep this order of declaration.
    test::FakeAdsHost host;
    ScreenInfo screen{540, 960, Rect{0.0f, 0.0f, 540.0f, 960.0f}};
    AdNetworkOptions options;
    std::unique_ptr<AdNetwork> network;
    std::unique_ptr<BivoAdsManager> manager;
};

// Both bases have a member called Run, so an unqualified call in a test body would be ambiguous
// without the using-declaration.
struct AdsFixture : ::testing::Test, AdsRig {
    using AdsRig::Run;  // the stepped clock's, not the test framework's
};

// Follows one banner from wish to request, load, show and destruction, and checks the height share
// the layout gets at each stage.
TEST_F(AdsFixture, BannerIsRequestedShownAndDestroyedWithTheScreensWish) {
    ads().SetBannerVisibleByScreenFlow(true);
    EXPECT_EQ(ads().GetCurrentBannerHeightFactor(), 0.07f);  // not built yet: the default share
    Run(1.0 / 24.0);
    EXPECT_EQ(ads().bannerViewState, State::BUILDING_BANNER);
    ASSERT_TRUE(ads().banner);
    EXPECT_EQ(ads().banner->GetWidthDp(), 270);  // 540 px of safe area at 2 px per unit
    EXPECT_EQ(network->GetBannerRequestCount(), 1);
    Run(1.1);  // loaded: the callback forces the next check, which shows it
    EXPECT_EQ(ads().bannerViewState, State::BANNER_BUILT_AND_VISIBLE);
    EXPECT_TRUE(ads().banner->IsVisible());
    // 50 units at 2 px each give 100 px, and 100 / 960 is about 0.104, which replaces the default
    // 0.07 once the banner has been measured.
    EXPECT_FLOAT_EQ(ads().GetCurrentBannerHeightFactor(), 100.0f / 960.0f);
    EXPECT_EQ(ads().cachedBannerHeightPixels.load(), 100.0f);

    // The manager drops its own pointer when it destroys the banner; this copy keeps the object
    // alive so that IsDestroyed() can still be asked.
    const std::shared_ptr<BannerAd> shown = ads().banner;
    ads().SetBannerVisibleByScreenFlow(false);
    // The share falls to zero as soon as the wish changes, one tick before the banner itself is
    // destroyed.
    EXPECT_EQ(ads().GetCurrentBannerHeightFactor(), 0.0f);
    Run(1.0 / 24.0);  // the change of wish makes the next tick check at once
    EXPECT_EQ(ads().bannerViewState, State::NOT_CREATED);
    EXPECT_FALSE(ads().banner);
    EXPECT_TRUE(shown->IsDestroyed());
    EXPECT_TRUE(host.reports.empty());
    // The last measured share stays the default for the next banner.
    ads().SetBannerVisibleByScreenFlow(true);
    EXPECT_FLOAT_EQ(ads().GetCurrentBannerHeightFactor(), 100.0f / 960.0f);
}

// A banner takes at most 12 % of a short window's height (a standard 50-unit banner on a phone in
// portrait), never less than the network's smallest banner.
TEST(AdsBannerShare, AShortWindowGetsALowerBanner) {
    // At 2 px per unit, 12 % of 960 px is 115.2 px, so the 100 px banner fits. 12 % of 540 px is
    // 64.8 px, which leaves 32 whole units, or 64 px. 12 % of 400 px is 48 px, or 24 units, so the
    // 32-unit minimum wins and the banner takes 16 % of the height.
    const struct {
        int width;
        int height;
        float pixels;
    } cases[] = {
        {540, 960, 100.0f},  // 50 units at 2 pixels each: 10 % of the height, as before
        {960, 540, 64.0f},   // landscape: 32 units instead of a fifth of the height
        {1280, 400, 64.0f},  // shorter still: the smallest banner there is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // ::testing::Test is abstract until TestBody is defined; the empty override lets each row
        // create its own rig with a new clock, network and manager.
        struct Rig : AdsFixture {
            void TestBody() override {}
        } f;
        // Set before the first ads() call, so the first banner request already sees this window.
        f.screen =
            ScreenInfo{c.width, c.height,
                       Rect{0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height)}};
        f.ads().SetBannerVisibleByScreenFlow(true);
        f.Run(1.2);
        ASSERT_TRUE(f.ads().banner && f.ads().banner->IsVisible());
        EXPECT_FLOAT_EQ(f.ads().banner->GetHeightInPixels(), c.pixels);
        EXPECT_FLOAT_EQ(f.ads().GetCurrentBannerHeightFactor(),
                        c.pixels / static_cast<float>(c.height));
    }
}

// Checks the spacing between two banner checks. A changed wish skips the wait, which is why the
// test must avoid the setter.
TEST_F(AdsFixture, ChecksRunAtMostEveryCheckPeriod) {
    ads();
    Run(0.5);  // first check done (nothing wanted)
    const float lastCheck = ads().lastCheckShowHideBannerTime;
    // A banner wanted without a change of the wish waits for the period: set the field directly.
    ads().bannerVisibleByScreenFlow = true;
    // Only 1.0 s has passed since the start, so the last check is less than the 1.2 s period ago
    // and the field is not looked at yet.
    Run(0.5);
    EXPECT_EQ(ads().bannerViewState, State::NOT_CREATED);
    // Now 1.75 s after the start, so a check has become due and starts the banner, no earlier than
    // 1.2 s after the previous one.
    Run(0.75);
    EXPECT_EQ(ads().bannerViewState, State::BUILDING_BANNER);
    EXPECT_GE(ads().lastStartBuildingBannerTime.load(), lastCheck + 1.2f);
}

// A banner that gets no answer is given up after 20 s. Destroying it and asking for a new one
// happen in two separate checks.
TEST_F(AdsFixture, BannerThatNeverLoadsIsReplacedAfter20Seconds) {
    options.bannerNeverLoads = true;
    ads().SetBannerVisibleByScreenFlow(true);
    Run(1.0 / 24.0);
    const float requested = ads().lastStartBuildingBannerTime;
    const std::shared_ptr<BannerAd> first = ads().banner;
    Run(19.9);
    EXPECT_EQ(ads().bannerViewState, State::BUILDING_BANNER);
    EXPECT_EQ(ads().banner, first);
    // 1.25 s is 30 frames, slightly longer than the 1.2 s check period, so a window of this length
    // contains a due check. The tests use it to step from one check to the next.
    Run(1.25);  // the first check after 20 s destroys it
    EXPECT_TRUE(first->IsDestroyed());
    // The latest allowed moment is the 20 s limit plus one such window; the extra 0.05 s leaves
    // room for one frame of about 0.042 s.
    EXPECT_LE(host.clock.GetRealTimeSinceStartup(), requested + 20.0 + 1.25 + 0.05);
    // Still one request: the check that destroyed the old banner did not ask for its successor.
    const int requestsBefore = network->GetBannerRequestCount();
    EXPECT_EQ(requestsBefore, 1);
    Run(1.25);  // and the next one requests a new banner
    EXPECT_EQ(network->GetBannerRequestCount(), 2);
    EXPECT_EQ(ads().bannerViewState, State::BUILDING_BANNER);
    EXPECT_TRUE(host.reports.empty());
}

// A failed load takes the same path as a timeout: the request time is moved back to -999, so the
// next due check finds the banner overdue and destroys it.
TEST_F(AdsFixture, FailedBannerIsDestroyedAndRequestedAgainOneCheckLater) {
    // Only the first load fails, which lets the second banner be shown at the end of the test.
    options.bannerLoadFailures = 1;
    ads().SetBannerVisibleByScreenFlow(true);
    Run(1.0 / 24.0);
    const std::shared_ptr<BannerAd> failing = ads().banner;
    Run(1.05);  // the failure arrives: the request time goes far into the past
    EXPECT_EQ(ads().lastStartBuildingBannerTime.load(), -999.0f);
    Run(1.25);
    EXPECT_TRUE(failing->IsDestroyed());
    EXPECT_EQ(ads().bannerViewState, State::NOT_CREATED);
    const float destroyedAt = ads().lastCheckShowHideBannerTime;
    Run(1.25);
    EXPECT_EQ(network->GetBannerRequestCount(), 2);
    // The new request waits a full check period after the destruction, so a failing network is not
    // asked again in the same tick.
    EXPECT_GE(ads().lastStartBuildingBannerTime.load(), destroyedAt + 1.2f);
    Run(1.1);
    EXPECT_EQ(ads().bannerViewState, State::BANNER_BUILT_AND_VISIBLE);
}

// A visible banner that measures less than one pixel does not replace the default share: the
// layout still gets 0.07 and not 0.
TEST_F(AdsFixture, BannerHeightOfABannerThatReportsNone) {
    options.bannerHeightDp = 0.0f;
    ads().SetBannerVisibleByScreenFlow(true);
    Run(1.2);
    EXPECT_EQ(ads().bannerViewState, State::BANNER_BUILT_AND_VISIBLE);
    EXPECT_EQ(ads().GetCurrentBannerHeightFactor(), 0.07f);
    EXPECT_LT(ads().cachedBannerHeightPixels.load(), 1.0f);
}

// Forces the state field and the banner pointer to disagree, then checks that each mismatch yields
// one report and that the following steps still work.
TEST_F(AdsFixture, BannerStateErrorsAreReportedAndTheManagerCarriesOn) {
    ads().SetBannerVisibleByScreenFlow(true);
    Run(1.0 / 24.0);
    const std::shared_ptr<BannerAd> stale = ads().banner;
    // A state that says "none" while a banner exists: building reports it and replaces it.
    ads().bannerViewState = State::NOT_CREATED;
    // The wish has not changed here, so the last check time is moved far back to make the next
    // tick check at once.
    ads().lastCheckShowHideBannerTime = -999.0f;
    Run(1.0 / 24.0);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].code, "ERROR_BANNER_STATE_INVALID_BUILD");
    EXPECT_EQ(host.reports[0].text, "BuildBannerNow ERROR_BANNER_STATE_INVALID_BUILD");
    EXPECT_TRUE(stale->IsDestroyed());
    EXPECT_NE(ads().banner, stale);
    // A state that says "building" with no banner: destroying reports it.
    ads().banner.reset();
    ads().SetBannerVisibleByScreenFlow(false);
    Run(1.0 / 24.0);
    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_EQ(host.reports[1].code, "ERROR_BANNER_STATE_INVALID_DESTROY");
    EXPECT_EQ(host.reports[1].text,
              "DestroyBannerAndCancelBuilding ERROR_BANNER_STATE_INVALID_DESTROY");
    // Destroying that throws is reported; the state still goes back to none.
    ads().SetBannerVisibleByScreenFlow(true);
    // Long enough for a new banner to be requested and loaded (1 s), so the destruction below acts
    // on a real banner.
    Run(1.2);
    network->Options().failToDestroyBanner = true;
    ads().SetBannerVisibleByScreenFlow(false);
    Run(1.0 / 24.0);
    EXPECT_EQ(host.reports.back().code, "ERROR_DESTROYING_BANNER");
    EXPECT_EQ(ads().bannerViewState, State::NOT_CREATED);
    EXPECT_FALSE(ads().banner);
}

// The content rating travels in the request that fills the slot: an EASY match asks for PG, a HARD
// match sends no extras.
TEST_F(AdsFixture, InterstitialSlotIsFilledWithTheRatingOfTheMatch) {
    host.SetMatch(BivoDifficultyType::EASY, 10.0f);
    Run(1.0 / 24.0);
    ASSERT_TRUE(ads().interstitial);
    EXPECT_EQ(ads().interstitial->GetLastRequest().extras,
              (std::map<std::string, std::string>{{"max_ad_content_rating", "PG"}}));
    EXPECT_FALSE(ads().interstitial->IsLoaded());
    Run(2.1);
    EXPECT_TRUE(ads().interstitial->IsLoaded());

    test::FakeAdsHost other;
    other.SetMatch(BivoDifficultyType::HARD, 10.0f);
    AdNetwork network2(other.clock);
    // The screen callback is left empty; no banner is wanted here, and one Update() is enough to
    // make the request under test.
    BivoAdsManager plain(other, &network2, other.clock, {});
    plain.Update();
    ASSERT_TRUE(plain.interstitial);
    EXPECT_TRUE(plain.interstitial->GetLastRequest().extras.empty());
}

TEST_F(AdsFixture, AFailedInterstitialLeavesTheSlotAndIsRequestedAgainAfterABackOff) {
    // Six "no fill" answers in a row, then adverts again: each failure waits twice as long as
    // the one before (30 s, doubling, at most 10 minutes) before the next request.
    options.interstitialLoadFailures = 6;
    // Records the start-relative time of each new request. It needs its own loop instead of Run()
    // because the count has to be read after every frame.
    std::vector<double> requestTimes;
    int seen = 0;
    const auto runUntil = [&](double seconds) {
        const double end = host.clock.GetRealTimeSinceStartup() + seconds;
        while (host.clock.GetRealTimeSinceStartup() + 1e-9 < end) {
            host.clock.Advance(1.0 / 24.0);
            ads().Update();
            if (network->GetInterstitialRequestCount() > seen) {
                seen = network->GetInterstitialRequestCount();
                requestTimes.push_back(Elapsed());
            }
        }
    };
    // The seventh request is due after six failures: 1530 s of delays plus 6 times 2 s of loading
    // make 1542 s. 1700 s leaves room for that load to succeed.
    runUntil(1700.0);
    ASSERT_EQ(requestTimes.size(), 7u);
    // Doubling 480 would give 960, so the last entry shows the 10-minute cap.
    const double delays[] = {30.0, 60.0, 120.0, 240.0, 480.0, 600.0};
    for (std::size_t i = 0; i < 6; ++i) {
        // The failure arrives 2 s after the request; the next request waits out the delay.
        EXPECT_NEAR(requestTimes[i + 1] - requestTimes[i], 2.0 + delays[i], 0.1) << i;
    }
    ASSERT_TRUE(ads().interstitial);
    EXPECT_TRUE(ads().interstitial->IsLoaded());
    EXPECT_FALSE(ads().hasCalledOnInterstitialFailedToLoad.load());  // cleared in the same tick

    // A load that succeeded starts the back-off over: once shown, the next one fails and is
    // asked for again 30 s later.
    MakeEligible();
    host.clock.Advance(600.0);
    ads().Update();
    ads().OnPointThatCanShowInterstitialBetweenMatches();
    // A shown interstitial moves from the slot to this list, which frees the slot for the next
    // request.
    ASSERT_EQ(ads().pendingDeleteInterstitials.size(), 1u);
    network->Options().interstitialLoadFailures = 1;
    // The variable seen keeps its count, so only requests made from here on are recorded: one that
    // fails after 2 s and one 30 s after that failure.
    requestTimes.clear();
    runUntil(100.0);
    ASSERT_EQ(requestTimes.size(), 2u);
    EXPECT_NEAR(requestTimes[1] - requestTimes[0], 32.0, 0.1);
}

// Expiry is counted from the load, not from the request. The load comes about 2.04 s after the
// start and the first run ends at 2.125 s, so the advert is roughly 99.1 s old after the next 99 s
// and 100.1 s old after one more.
TEST_F(AdsFixture, AnExpiredInterstitialIsReplacedAtOnce) {
    options.fullScreenExpirySeconds = 100.0;
    Run(2.1);
    ASSERT_TRUE(ads().interstitial && ads().interstitial->IsLoaded());
    const std::shared_ptr<InterstitialAd> first = ads().interstitial;
    Run(99.0);
    EXPECT_EQ(ads().interstitial, first);
    Run(1.0);  // 100 s after the load, between two slot checks
    EXPECT_TRUE(first->IsDestroyed());
    ASSERT_TRUE(ads().interstitial);
    EXPECT_NE(ads().interstitial, first);
    EXPECT_EQ(network->GetInterstitialRequestCount(), 2);
}

// The pacing time is written when the show is asked for and put back on the next tick if the
// network reports that nothing appeared, so a failed show does not cost the next opportunity.
TEST_F(AdsFixture, AnInterstitialThatFailsToShowGivesThePacingBack) {
    // The message checked below is a debug print, so development mode is switched on for this test
    // and the former setting restored at the end, since the flag is global.
    const bool wasDev = Log::IsDevelopmentBuild();
    Log::SetDevelopmentBuild(true);
    LogCapture log;
    MakeEligible();
    options.interstitialShowFailures = 1;
    Run(2.1);
    // 400 s after the start plus the 149.4 s counted before it is 549.4 s, past the 498 s pause,
    // so pacing allows the show.
    host.clock.Set(1400.0);
    const float before = ads().lastShownInterstitialTime;
    ads().OnPointThatCanShowInterstitialBetweenMatches();
    EXPECT_EQ(ads().lastShownInterstitialTime, 1400.0f);
    Run(1.0 / 24.0);
    EXPECT_TRUE(log.Contains("HandleInterstitialFailedToShow called"));
    EXPECT_EQ(ads().lastShownInterstitialTime, before) << "nothing was seen";
    EXPECT_EQ(network->GetShownInterstitialCount(), 0);
    Log::SetDevelopmentBuild(wasDev);
}

// The two events of one tap are handled in separate ticks: opened in the first, closed in the
// second. The banner stays visible throughout.
TEST_F(AdsFixture, BannerOpenedAndClosedEventsReachTheNextTick) {
    const bool wasDev = Log::IsDevelopmentBuild();
    Log::SetDevelopmentBuild(true);
    ads().SetBannerVisibleByScreenFlow(true);
    Run(2.5);
    ASSERT_EQ(ads().bannerViewState, State::BANNER_BUILT_AND_VISIBLE);
    LogCapture log;
    ads().banner->Click();  // the player taps the banner
    Run(1.0 / 24.0);
    EXPECT_TRUE(log.Contains("HandleAdOpened event received"));
    EXPECT_FALSE(log.Contains("HandleAdClosed event received"));
    Run(1.0 / 24.0);
    EXPECT_TRUE(log.Contains("HandleAdClosed event received"));
    EXPECT_EQ(ads().bannerViewState, State::BANNER_BUILT_AND_VISIBLE);
    Log::SetDevelopmentBuild(wasDev);
}

// Tries the conditions for an interstitial from both sides of their limits: 3 and 4 played
// minutes, 7 and 8 easy boards, a current match of 40 and 41 seconds, and the time since the last
// show.
TEST_F(AdsFixture, InterstitialPacing) {
    struct Case {
        const char* what;
        std::string country;
        // For country IN the pause is 199.2 s, which is up 49.8 s after the start: 49.9 passes and
        // 49.0 does not. The code is compared case-sensitively, so "in" keeps the 498 s pause.
        double offerAt;  // seconds after start
        int minutes;
        // Without a value no match is set, and the match-length condition does not hold the advert
        // back.
        std::optional<float> matchSeconds;
        int easyBoards;
        int insaneBoards;
        bool shown;
    };
    // The last interstitial counts as 149.4 s before start: 498 s are up at 348.6 s.
    const Case cases[] = {
        {"300 s after the last", "", 300.0 - 149.4, 9, std::nullopt, 0, 1, false},
        {"498 s after the last", "", 348.7, 4, std::nullopt, 0, 1, true},
        {"3 played minutes", "", 400.0, 3, std::nullopt, 0, 1, false},
        {"7 easy boards only", "", 400.0, 4, std::nullopt, 7, 0, false},
        {"8 easy boards", "", 400.0, 4, std::nullopt, 8, 0, true},
        {"country IN, 199.2 s", "IN", 49.9, 4, std::nullopt, 0, 1, true},
        {"country IN, too early", "IN", 49.0, 4, std::nullopt, 0, 1, false},
        {"country in (not IN)", "in", 49.9, 4, std::nullopt, 0, 1, false},
        {"short current match", "", 400.0, 4, 40.0f, 0, 1, false},
        {"long current match", "", 400.0, 4, 41.0f, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeAdsHost h;
        h.prefs.SetLastCountryCode(c.country);
        for (int i = 0; i < c.minutes; ++i) {
            h.prefs.IncrementNumberOfPlayedMinutesWithoutInterstitial();
        }
        for (int i = 0; i < c.easyBoards; ++i) {
            h.prefs.IncrementNumberOfMatchesFinished(BivoDifficultyType::EASY);
        }
        for (int i = 0; i < c.insaneBoards; ++i) {
            h.prefs.IncrementNumberOfMatchesFinished(BivoDifficultyType::INSANE);
        }
        if (c.matchSeconds) {
            h.SetMatch(BivoDifficultyType::MEDIUM, *c.matchSeconds);
        }
        AdNetwork net(h.clock);
        BivoAdsManager m(h, &net, h.clock, {});
        // Two ticks are needed around the clock jump: this one sends the request, the one after
        // the jump takes in the answer. Without the second, the slot would hold an advert that is
        // not loaded and a refusal would prove nothing about pacing.
        m.Update();  // fills the slot
        h.clock.Set(1000.0 + c.offerAt);
        m.Update();  // the load has answered
        ASSERT_TRUE(m.interstitial && m.interstitial->IsLoaded());
        m.OnPointThatCanShowInterstitialBetweenMatches();
        EXPECT_EQ(net.GetShownInterstitialCount(), c.shown ? 1 : 0);
        EXPECT_EQ(m.interstitial == nullptr, c.shown);
        if (c.shown) {
            // A show restarts the count of played minutes; a refusal must leave the count and the
            // analytics untouched, as the other branch checks.
            EXPECT_EQ(h.prefs.GetNumberOfPlayedMinutesWithoutInterstitial(), 0);
            EXPECT_EQ(h.platform.names.back(), "SHOW_INTERSTITIAL_BETWEEN_MATC");
            EXPECT_EQ(m.lastShownInterstitialTime, static_cast<float>(1000.0 + c.offerAt));
            EXPECT_EQ(m.pendingDeleteInterstitials.size(), 1u);
        } else {
            EXPECT_EQ(h.prefs.GetNumberOfPlayedMinutesWithoutInterstitial(), c.minutes);
            EXPECT_TRUE(h.platform.names.empty());
        }
    }
}

// The player is eligible and the pause is over, so the empty slot is the only thing that stops the
// show. The played minutes must survive the attempt.
TEST_F(AdsFixture, NoLoadedInterstitialNoShow) {
    MakeEligible();
    // Builds the manager without a tick, so no interstitial has been requested; the network must
    // also exist for the count below.
    ads();
    host.clock.Set(1400.0);
    ads().OnPointThatCanShowInterstitialMidGame();  // the slot is still empty
    EXPECT_EQ(network->GetShownInterstitialCount(), 0);
    EXPECT_EQ(host.prefs.GetNumberOfPlayedMinutesWithoutInterstitial(), 4);
}

// Closing an interstitial does not free it: it waits in the pending list until 300 s after the
// show, while the slot is already filled again.
TEST_F(AdsFixture, ShownInterstitialIsDisposedOf300SecondsLaterAndTheSlotRefilled) {
    MakeEligible();
    Run(1.0 / 24.0);
    host.clock.Set(1400.0);
    ads().Update();
    ads().OnPointThatCanShowInterstitialOnResume();
    ASSERT_EQ(ads().pendingDeleteInterstitials.size(), 1u);
    const std::shared_ptr<InterstitialAd> shown = ads().pendingDeleteInterstitials[0];
    EXPECT_TRUE(shown->IsShowing());
    EXPECT_EQ(host.platform.names.back(), "SHOW_INTERSTITIAL_ON_RESUME");
    shown->Close();  // the player closes the card
    // Shown at 1400 s plus 300 s. The value -99 at the end of the test means that no disposal is
    // due.
    EXPECT_EQ(ads().nextDeleteInterstitialTime, 1700.0f);
    Run(23.3);  // the slot check loads the next one
    EXPECT_EQ(network->GetInterstitialRequestCount(), 2);
    host.clock.Set(1699.9);
    ads().Update();
    EXPECT_FALSE(shown->IsDestroyed());
    host.clock.Set(1700.0);
    ads().Update();
    EXPECT_TRUE(shown->IsDestroyed());
    EXPECT_TRUE(ads().pendingDeleteInterstitials.empty());
    EXPECT_EQ(ads().nextDeleteInterstitialTime, -99.0f);
}

// An advert whose destruction fails is reported and still dropped from the list, so it is not
// tried again on later ticks.
TEST_F(AdsFixture, DisposalErrorsAreReportedAndTheListStillEmptied) {
    MakeEligible(8);
    Run(1.0 / 24.0);
    host.clock.Set(1400.0);
    ads().Update();
    ads().OnPointThatCanShowInterstitialBetweenMatches();
    network->Options().failToDestroyInterstitial = true;
    host.clock.Set(1700.0);
    ads().Update();
    EXPECT_TRUE(host.HasReport("ERROR_DELETING_OLD_INTERSTITIAL"));
    EXPECT_TRUE(ads().pendingDeleteInterstitials.empty());
}

// Plays three videos in turn. The reward depends on the time watched against the 5 s length and on
// the type given at the show: 7 coins for a match hint, 9 for the daily one.
TEST_F(AdsFixture, ARewardedVideoIsKeptLoadedAndPaysOnlyWhenWatchedToTheEnd) {
    options.rewardedLoadDelaySeconds = 3.0;
    options.rewardedVideoSeconds = 5.0;
    // Before the network starts there is no video.
    EXPECT_FALSE(ads().HasRewardedVideoLoaded(true));
    EXPECT_FALSE(ads().ShowRewardedVideoNow(BivoRewardedVideoType::MATCH_HINTS));
    ads().InitializeOnScreenStart();
    struct Case {
        const char* name;
        BivoRewardedVideoType type;
        double watchSeconds;  // then the close button
        int coinsAdded;
    };
    const Case cases[] = {
        {"hint video watched", BivoRewardedVideoType::MATCH_HINTS, 5.2, 7},
        {"daily video watched", BivoRewardedVideoType::DAILY_EXTRA_HINTS, 6.0, 9},
        {"closed early", BivoRewardedVideoType::MATCH_HINTS, 3.0, 0},
    };
    int requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One tick is enough for the manager to have asked for the next video; the load then takes
        // 3 s, which the 3.1 s run below covers.
        Run(1.0 / 24.0);
        EXPECT_EQ(network->GetRewardedRequestCount(), ++requests) << "one video loading";
        EXPECT_FALSE(ads().HasRewardedVideoLoaded(true));
        Run(3.1);
        ASSERT_TRUE(ads().HasRewardedVideoLoaded(true));
        const int before = host.prefs.GetNumberOfCoins();
        ASSERT_TRUE(ads().ShowRewardedVideoNow(c.type));
        EXPECT_EQ(host.prefs.GetLastPlayedVideoType(), c.type);
        const std::shared_ptr<RewardedAd> shown = ads().rewardedVideo;
        ASSERT_TRUE(shown && shown->IsShowing());
        Run(c.watchSeconds);
        EXPECT_EQ(host.prefs.GetNumberOfCoins(), before + c.coinsAdded) << "paid while it plays";
        shown->Close();
        // The tick after the close clears the slot and must not pay a second time.
        Run(1.0 / 24.0);
        EXPECT_EQ(host.prefs.GetNumberOfCoins(), before + c.coinsAdded);
        EXPECT_TRUE(shown->IsDestroyed()) << "an ended video leaves the slot";
        // Payment resets the stored type to NO_VIDEO. A video closed early was not paid, so its
        // type stays stored.
        EXPECT_EQ(host.prefs.GetLastPlayedVideoType(),
                  c.coinsAdded > 0 ? BivoRewardedVideoType::NO_VIDEO : c.type);
    }
}

// A network without rewarded videos (the game as shipped): the video never loads, so nothing can
// be shown and nothing is paid, however long the player waits.
TEST_F(AdsFixture, WithoutRewardedVideosNoneLoadsAndNothingIsPaid) {
    options.servesRewardedVideos = false;
    ads().InitializeOnScreenStart();
    const int before = host.prefs.GetNumberOfCoins();
    for (int minute = 0; minute < 3; ++minute) {
        Run(60.0);
        EXPECT_FALSE(ads().HasRewardedVideoLoaded(true));
        EXPECT_FALSE(ads().ShowRewardedVideoNow(BivoRewardedVideoType::DAILY_EXTRA_HINTS));
    }
    EXPECT_EQ(network->GetRewardedRequestCount(), 1);  // one request, never answered
    EXPECT_EQ(host.prefs.GetNumberOfCoins(), before);
    EXPECT_FALSE(ads().IsFullScreenAdShowing());
}

// Rewarded videos use the same doubling back-off as interstitials, starting at 30 s, but a failed
// show is replaced without any delay.
TEST_F(AdsFixture, RewardedVideosThatFailToLoadOrToShowAreReplaced) {
    options.rewardedLoadFailures = 2;
    options.rewardedShowFailures = 1;
    ads().InitializeOnScreenStart();
    std::vector<double> requestTimes;
    int seen = 0;
    // With 3 s per load the requests fall at about 0, 33 and 96 s, and the third video is loaded
    // at about 99 s, so 120 s covers them.
    while (Elapsed() < 120.0) {
        Run(1.0 / 24.0);
        if (network->GetRewardedRequestCount() > seen) {
            seen = network->GetRewardedRequestCount();
            requestTimes.push_back(Elapsed());
        }
    }
    ASSERT_EQ(requestTimes.size(), 3u);
    EXPECT_NEAR(requestTimes[1] - requestTimes[0], 3.0 + 30.0, 0.1);
    EXPECT_NEAR(requestTimes[2] - requestTimes[1], 3.0 + 60.0, 0.1);
    ASSERT_TRUE(ads().HasRewardedVideoLoaded(true));
    // A show that fails pays nothing and a new video is asked for at once.
    const int coins = host.prefs.GetNumberOfCoins();
    // The call returns true although the show fails: the result says that the show was asked for,
    // and the failure is dealt with afterwards.
    EXPECT_TRUE(ads().ShowRewardedVideoNow(BivoRewardedVideoType::MATCH_HINTS));
    Run(1.0 / 24.0);
    EXPECT_EQ(network->GetRewardedRequestCount(), 4);
    Run(10.0);
    EXPECT_EQ(host.prefs.GetNumberOfCoins(), coins);
}

// While an advert's card covers the screen the game's clocks stand still: the manager answers
// whether one does, from the show to the close, for both kinds, and not for a show that failed.
TEST(AdsFullScreenCover, AnAdvertCoversTheScreenFromItsShowToItsClose) {
    struct Case {
        const char* name;
        bool video;      // a rewarded video, else an interstitial
        bool showFails;  // the network could not show it
    };
    const Case cases[] = {
        {"interstitial", false, false},
        {"interstitial that fails to show", false, true},
        {"rewarded video", true, false},
        {"rewarded video that fails to show", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain rig is enough here, because this test needs none of the test framework's base
        // class.
        AdsRig f;
        // Only the kind under test gets a failing show; the other kind keeps working, so it cannot
        // cause the expected result.
        f.options.interstitialShowFailures = c.showFails && !c.video ? 1 : 0;
        f.options.rewardedShowFailures = c.showFails && c.video ? 1 : 0;
        f.MakeEligible();
        f.ads().InitializeOnScreenStart();
        f.Run(3.2);  // both kinds loaded
        EXPECT_FALSE(f.ads().IsFullScreenAdShowing()) << "loaded, not shown";
        std::shared_ptr<FullScreenAd> shown;
        if (c.video) {
            ASSERT_TRUE(f.ads().HasRewardedVideoLoaded(false));
            // Taken before the show, because a shown interstitial leaves the slot and a video that
            // fails is replaced there.
            shown = f.ads().rewardedVideo;
            ASSERT_TRUE(f.ads().ShowRewardedVideoNow(BivoRewardedVideoType::MATCH_HINTS));
        } else {
            ASSERT_TRUE(f.ads().interstitial && f.ads().interstitial->IsLoaded());
            shown = f.ads().interstitial;
            f.host.clock.Set(1400.0);
            f.ads().OnPointThatCanShowInterstitialBetweenMatches();
        }
        // No tick has run since the show, so the answer has to be right immediately, also for a
        // show that failed.
        EXPECT_EQ(f.ads().IsFullScreenAdShowing(), !c.showFails) << "at once";
        f.Run(2.0);
        EXPECT_EQ(f.ads().IsFullScreenAdShowing(), !c.showFails) << "while it plays";
        shown->Close();  // the card's close button
        EXPECT_FALSE(f.ads().IsFullScreenAdShowing()) << "closed";
        f.Run(1.0 / 24.0);
        EXPECT_FALSE(f.ads().IsFullScreenAdShowing());
    }
}

// Sets the pending flag and the stored type by hand to test the payment step alone, without
// playing a video. A pending reward with no stored type pays nothing and is reported; the flag is
// cleared in each case, so the reward is not applied again.
TEST_F(AdsFixture, TheRewardStepPaysWhatTheLastVideoWasFor) {
    struct Case {
        BivoRewardedVideoType type;
        int coinsAdded;
        bool reported;
    };
    const Case cases[] = {{BivoRewardedVideoType::MATCH_HINTS, 7, false},
                          {BivoRewardedVideoType::DAILY_EXTRA_HINTS, 9, false},
                          {BivoRewardedVideoType::NO_VIDEO, 0, true}};
    for (const Case& c : cases) {
        host.reports.clear();
        const int before = host.prefs.GetNumberOfCoins();
        // Set again for every row, because the payment step leaves NO_VIDEO behind.
        host.prefs.SetLastPlayedVideoType(c.type);
        ads().isPendingApplyRewardFromVideo = true;
        Run(1.0 / 24.0);
        EXPECT_EQ(host.prefs.GetNumberOfCoins(), before + c.coinsAdded);
        EXPECT_EQ(host.prefs.GetLastPlayedVideoType(), BivoRewardedVideoType::NO_VIDEO);
        EXPECT_EQ(host.HasReport("ERR_GIVE_REWARD_NO_VIDEO"), c.reported);
        EXPECT_FALSE(ads().isPendingApplyRewardFromVideo.load());
    }
}

// A second start call is harmless to the running network, and the adapter states are logged by the
// tick after the start.
TEST_F(AdsFixture, NetworkStartsOnceAndItsFailureIsReported) {
    LogCapture log;
    ads().InitializeOnScreenStart();
    ads().InitializeOnScreenStart();
    EXPECT_TRUE(network->IsInitialized());
    Run(1.0 / 24.0);
    EXPECT_TRUE(log.Contains("Adapter: StandInAdapter is initialized."));

    test::FakeAdsHost h;
    AdNetworkOptions failing;
    failing.failToInitialize = true;
    failing.adapters = {{"Late", false, "timeout"}};
    AdNetwork net(h.clock, failing);
    BivoAdsManager m(h, &net, h.clock, {});
    m.InitializeOnScreenStart();
    ASSERT_EQ(h.reports.size(), 1u);
    EXPECT_EQ(h.reports[0].code, "ERROR_ADS_SDK_INITIALIZE");
    EXPECT_EQ(h.reports[0].text, "ad network could not start");
    // The manager counts as initialized even though the start failed; the failure shows up only in
    // the single report.
    EXPECT_TRUE(m.isInitialized);
}

// Callbacks leave their messages for the next tick to print. Once that tick has run nothing may be
// pending, so taking the flag again returns false.
TEST_F(AdsFixture, CallbackMessagesArePrintedByTheNextTickInDevelopmentBuilds) {
    const bool wasDev = Log::IsDevelopmentBuild();
    Log::SetDevelopmentBuild(true);
    LogCapture log;
    ads().SetBannerVisibleByScreenFlow(true);
    Run(1.1);
    EXPECT_TRUE(log.Contains("HandleOnBannerLoaded"));
    EXPECT_TRUE(log.ContainsSubstring("Requesting banner. Width[270]"));
    EXPECT_FALSE(ads().TakePendingPrintDebugMessage());
    Log::SetDevelopmentBuild(wasDev);
}

}  // namespace
}  // namespace bivo
