/*
 * Tests the ad controller and its remote-configuration fetch against simulated networks, in engine
 * time. The usual path is that the fixture creates the controller, the test answers the fetch by
 * hand, the networks start and load, and static Show calls are followed by runFor to let ads play,
 * close and reload. Behaviour set before the start governs loads in general, while scripted
 * outcomes replace single loads or shows. Counters and the controller instance are static, so
 * tests that loop over cases call TearDown and SetUp themselves to get a fresh engine and clean
 * state for every case.
 */
#include <cmath>
#include <limits>

#include "platform/engine/clock.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/reporting.h"
#include "platform/services/second_network_sdk.h"
#include "state/PrefKeys.h"
#include "tests/ads/ads_fixture.h"

using namespace adtest;
using svc::AdFormat;

namespace {

struct Controller : AdsFixture {};

TEST_F(Controller, FailedLoadsBackOffTwoToSixtyFourAndASuccessResets) {
    server().setBehaviour(steadyBehaviour(0.0));
    // A reference to the live counters, not a copy: nextLoad below sees new requests through it.
    const auto& inter = count("Vexa", AdFormat::Interstitial);
    // Real seconds until the next load request.
    const auto nextLoad = [&] {
        const auto loads = inter.requested;
        const double from = engine().time().exactRealtime();
        // The 200 s limit ends the loop if no request comes, and lies well above the longest
        // expected gap of 64.5 s. Time is read after whole frames, which is why the checks allow
        // 0.02 s.
        while (inter.requested == loads && engine().time().exactRealtime() - from < 200.0)
            engine().frame();
        return engine().time().exactRealtime() - from;
    };
    create();
    engine().runFor(0.1);
    transport->answer(R"({"IsAdShow": true})");
    nextLoad();  // the first, once the network is up
    // The wait doubles per failure and stops at 64, which the repeated last value proves. Gaps run
    // from request to request, so the third is 8 s of waiting plus the 0.5 s the load took to
    // fail, 8.5 s in all.
    for (const double wait : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0})
        EXPECT_NEAR(nextLoad(), wait + 0.5, 0.02);  // each fails 0.5 s after it was asked
    // One fill, then the next failure waits 2 s again.
    server().scriptLoad(kInter, {true, 0.5});
    nextLoad();
    engine().runFor(0.6);
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);
    Ads_Manager::ShowInterstitial();  // its close asks for the next, which fails
    // Runs up to the request made when the ad closes. Only the gap after it measures the wait, and
    // 2 + 0.5 = 2.5 s shows that the climb began again from the bottom.
    nextLoad();
    EXPECT_NEAR(nextLoad(), 2.5, 0.02);
}

TEST_F(Controller, ShowsUnderNoFillKeepOneRetryChain) {
    server().setBehaviour(steadyBehaviour(0.0));
    startWith();
    // Twenty shows in 5 s, all with nothing loaded. If a show added a retry timer of its own, the
    // requests counted later would multiply.
    for (int i = 0; i < 20; ++i) {
        Ads_Manager::ShowInterstitial();
        Ads_Manager::ShowRewardedVideo([] {});
        engine().runFor(0.25);
    }
    engine().runFor(200.0);  // past the climb: one retry every 64.5 s
    const auto before = count("Vexa", AdFormat::Interstitial).requested;
    const auto beforeRewarded = count("Vexa", AdFormat::Rewarded).requested;
    // At the cap a cycle takes 64 + 0.5 = 64.5 s, so 645 s hold exactly ten requests per format
    // when a single chain is running.
    engine().runFor(645.0);
    EXPECT_EQ(count("Vexa", AdFormat::Interstitial).requested - before, 10);
    EXPECT_EQ(count("Vexa", AdFormat::Rewarded).requested - beforeRewarded, 10);
    EXPECT_EQ(Ads_Manager::shown, 0);
}

TEST_F(Controller, TheRewardPaysOnceAndOnlyOnTheRewardNotification) {
    struct Case {
        const char* name;
        svc::ShowOutcome show;
        bool offline;
        int paid;
        bool notice;
    };
    svc::ShowOutcome watched, early, afterHidden, broken;
    watched.watchSeconds = early.watchSeconds = afterHidden.watchSeconds = 2.0;
    early.rewarded = false;
    afterHidden.rewardAfterHidden = true;
    broken.displayFail = true;
    for (const Case& c : {Case{"watched", watched, false, 1, false},
                          Case{"reward after close", afterHidden, false, 1, false},
                          Case{"closed early", early, false, 0, false},
                          Case{"display failed", broken, false, 0, false},
                          Case{"offline", watched, true, 0, true}}) {
        // Replaces the engine that the fixture or the previous case set up, so no callback,
        // counter or loaded ad carries over. The ads and transport pointers are renewed too, by
        // startWith and SetUp.
        TearDown();
        SetUp();
        startWith();
        // The video must be loaded even in the offline case, so that the notice there is caused by
        // the lost connection and not by an empty slot.
        ASSERT_TRUE(server().isReady(kRewarded)) << c.name;
        server().scriptShow(kRewarded, c.show);
        offline(c.offline);
        engine().time().setTimeScale(0.0f);  // the offer paused the game
        int paid = 0;
        Ads_Manager::ShowRewardedVideo([&paid] { ++paid; });
        EXPECT_EQ(paid, 0) << c.name;  // never inside the call
        EXPECT_EQ(ads->NoAdLoaded->activeSelf(), c.notice) << c.name;
        // The callback is stored as soon as a video is asked for online, including the cases that
        // will never pay. Offline, nothing is stored.
        EXPECT_EQ(static_cast<bool>(Ads_Manager::NotifyReward), !c.offline) << c.name;
        engine().runFor(5.0);
        EXPECT_EQ(paid, c.paid) << c.name;
        EXPECT_EQ(Ads_Manager::rewarded, c.paid) << c.name;
        EXPECT_FALSE(ads->NoAdLoaded->activeSelf()) << c.name;
        EXPECT_FALSE(ads->NoAdLoaded->activeSelf()) << c.name;  // hidden on real time
        // The next offer is paid alone.
        offline(false);
        engine().runFor(1.0);
        // A separate counter shows which callback ran. An unpaid callback left from the first
        // offer must not be called by this reward, so paid has to keep its old value while next
        // reaches 1.
        int next = 0;
        Ads_Manager::ShowRewardedVideo([&next] { ++next; });
        engine().runFor(5.0);
        EXPECT_EQ(paid, c.paid) << c.name;
        EXPECT_EQ(next, 1) << c.name;
        if (c.paid) {
            EXPECT_EQ(engine().time().timeScale(), 1.0f) << c.name;
        }
    }
}

TEST_F(Controller, NothingReadyShowsTheNoticeAndASecondCallRestartsIt) {
    server().setBehaviour(steadyBehaviour(0.0));
    startWith();
    int paid = 0;
    Ads_Manager::ShowRewardedVideo([&paid] { ++paid; });
    engine().runFor(0.5);
    Ads_Manager::ShowRewardedVideo([&paid] { ++paid; });
    // The notice stays about one second after the latest call. The second call came at 0.5 s, so
    // it is still up at 1.4 s and gone at 1.6 s; timed from the first call it would have vanished
    // at 1.0 s.
    engine().runFor(0.9);
    EXPECT_TRUE(ads->NoAdLoaded->activeSelf());
    engine().runFor(0.2);
    EXPECT_FALSE(ads->NoAdLoaded->activeSelf());
    EXPECT_EQ(paid, 0);
}

TEST_F(Controller, RevenueIsReportedOnceEvenAfterASecondFetch) {
    startWith();
    // A second answer runs the start-up path again. Were the revenue listeners registered twice,
    // the one impression below would give two events.
    engine().service<svc::RemoteConfigService>().fetch();
    transport->answer(R"({"IsAdShow": true})");
    engine().runFor(1.0);
    EXPECT_TRUE(said("ad networks already started"));
    svc::ShowOutcome paid;
    paid.revenue = 0.25;
    paid.watchSeconds = 1.0;
    server().scriptShow(kInter, paid);
    Ads_Manager::ShowInterstitial();
    engine().runFor(3.0);
    const auto& events = engine().service<svc::Analytics>().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_impression");
    std::vector<std::string> keys;
    for (const auto& [k, v] : events[0].params) keys.push_back(k);
    // Comparing whole vectors fixes the order as well as the names, and the next check relies on
    // it: index 4 is "value".
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                              "ad_format", "value", "currency"}));
    EXPECT_EQ(std::get<double>(events[0].params[4].second), 0.25);
    const auto& reports = engine().service<svc::Attribution>().reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].revenue, 0.25);
    EXPECT_EQ(reports[0].params[0], (std::pair<std::string, std::string>{"ad_unit", kInter}));

    // An unknown revenue is logged, never reported.
    paid.revenue = std::numeric_limits<double>::quiet_NaN();
    server().scriptShow(kInter, paid);
    Ads_Manager::ShowInterstitial();
    engine().runFor(3.0);
    EXPECT_EQ(engine().service<svc::Analytics>().events().size(), 1u);
    // Two ads shown but one event proves that the second ad did play and that only its report was
    // held back.
    EXPECT_EQ(Ads_Manager::shown, 2);
}

TEST_F(Controller, MemoryGateAtTenTwentyFour) {
    // The two sizes sit on either side of the limit: exactly 1024 MB still counts as too little,
    // and 1025 is the first that passes.
    for (const auto& [mb, status] : {std::pair{1024, AdType::NoAds}, std::pair{1025, AdType::Ads}}) {
        TearDown();
        SetUp();
        startWith(R"({"IsAdShow": true})", mb);
        EXPECT_EQ(Ads_Manager::adsStatus, status) << mb;
        EXPECT_TRUE(ads->isOrbixInitialized) << mb;
        // The gate holds back only the second network.
        EXPECT_EQ(count("Orbix", AdFormat::Interstitial).requested, mb > 1024 ? 1 : 0) << mb;
        EXPECT_EQ(count("Vexa", AdFormat::Interstitial).requested, 1) << mb;
    }
}

TEST_F(Controller, TheSecondNetworksInterstitialRecoversFromAMiss) {
    // Two misses are queued, one for the load at start-up and one for the load the first show
    // triggers. The third request finds no script and fills under the steady behaviour.
    server().scriptLoad(kOrbixInter, {false, 0.5, "NoFill"});
    server().scriptLoad(kOrbixInter, {false, 0.5, "NoFill"});
    startWith();
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NoInventory);
    // A show on the miss asks again at once; that one misses too, and the retry fills.
    Ads_Manager::ShowOrbixInterstitial();
    engine().runFor(1.0);
    EXPECT_EQ(count("Orbix", AdFormat::Interstitial).requested, 2);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NoInventory);
    engine().runFor(5.0);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);
    Ads_Manager::ShowOrbixInterstitial();
    // Three seconds cover the two the ad stays up and the 0.5 s its successor needs to load.
    engine().runFor(3.0);
    EXPECT_EQ(Ads_Manager::shown, 1);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);  // the close loaded the next
}

TEST_F(Controller, ConsentReportedIsThePlayersStoredChoice) {
    for (const int accepted : {1, 0}) {
        TearDown();
        SetUp();
        // Stored before startWith, because the networks are started in there. Running both values
        // keeps a hard-wired answer from passing.
        engine().prefs().setInt(keys::Accepted, accepted);
        startWith();
        EXPECT_EQ(engine().service<svc::MediationSdk>().hasUserConsent(), accepted == 1);
        EXPECT_EQ(engine().service<svc::SecondNetworkSdk>().consent(), accepted == 1);
    }
}

TEST_F(Controller, AdsSwitchedOffShowNoInterstitialButStillLoad) {
    startWith(R"({"IsAdShow": false, "ShowVexaIntersitialOnOrbixMised": true})");
    Ads_Manager::ShowInterstitial();
    Ads_Manager::ShowOrbixInterstitial();
    engine().runFor(5.0);
    EXPECT_EQ(Ads_Manager::shown, 0);
    EXPECT_TRUE(server().isReady(kInter));
    int paid = 0;
    Ads_Manager::ShowRewardedVideo([&paid] { ++paid; });  // rewarded videos are not switched
    engine().runFor(5.0);
    EXPECT_EQ(paid, 1);
}

TEST_F(Controller, OneFullScreenAdAtATime) {
    startWith();
    Ads_Manager::ShowInterstitial();
    // Well inside the two seconds the interstitial stays up, so the rewarded request collides with
    // it. It is refused with the notice and not queued: after 5 s there is still one ad shown and
    // nothing paid.
    engine().runFor(0.1);
    int paid = 0;
    Ads_Manager::ShowRewardedVideo([&paid] { ++paid; });
    EXPECT_TRUE(ads->NoAdLoaded->activeSelf());
    engine().runFor(5.0);
    EXPECT_EQ(Ads_Manager::shown, 1);
    EXPECT_EQ(paid, 0);
}

TEST_F(Controller, PacingOnTheMonotonicClock) {
    startWith();
    // The question has a side effect: a true answer restarts the interval, a false one does not.
    // That is why 14.9 s gives false and a further 0.2 s gives true, 15.1 s after the first.
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());  // never counts as long ago
    engine().runFor(14.9);
    EXPECT_FALSE(ads->isDealayCompleteForInterAds());
    engine().runFor(0.2);
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
    // The calendar going back changes nothing.
    engine().clock().advance(-std::chrono::hours(24));
    engine().runFor(15.1);
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
    engine().prefs().setInt(keys::InterInterval, 1);
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
    // Asked twice with no time passing between, so with this stored value a true answer no longer
    // imposes a wait.
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
}

TEST_F(Controller, AnOfflineStartSetsTheFormatsUpWhenBackOnline) {
    create();
    // The steps of startWith are written out because the connection has to drop after creation but
    // before the fetch is answered.
    offline(true);
    engine().runFor(0.1);
    transport->answer(R"({"IsAdShow": true})");
    engine().runFor(2.0);
    EXPECT_EQ(count("Vexa", AdFormat::Rewarded).requested, 0);
    offline(false);
    int paid = 0;
    Ads_Manager::ShowRewardedVideo([&paid] { ++paid; });  // nothing ready yet: asks for one
    engine().runFor(1.0);
    // Both calls add to the same counter, so a final 1 means that the first callback was dropped
    // when nothing was ready and only this one paid.
    Ads_Manager::ShowRewardedVideo([&paid] { ++paid; });
    engine().runFor(5.0);
    EXPECT_EQ(paid, 1);
}

TEST_F(Controller, ASecondControllerGivesWay) {
    startWith();
    engine().create("AdsManager2").addComponent<Ads_Manager>();
    engine().frame();
    EXPECT_EQ(engine().find("AdsManager2", true), nullptr);
    EXPECT_EQ(Ads_Manager::Instance.get(), ads);
}

TEST_F(Controller, TheApplicationMayEndWithLoadsInFlight) {
    // Both networks asked for ads a moment ago; none has answered.
    server().setBehaviour(steadyBehaviour(1.0, 30.0));
    startWith();
    const auto& orbix = count("Orbix", svc::AdFormat::Interstitial);
    ASSERT_EQ(orbix.requested, 1);
    ASSERT_EQ(orbix.filled, 0);
    // From here on the orbix reference and the fixture's raw pointers dangle and must not be used.
    // TearDown still works because it only resets class-wide state and never touches the engine.
    own.reset();  // the engine goes, its services last: no ad may outlive its server
    EXPECT_EQ(own, nullptr);
}

// --- the fetch

struct Fetch : AdsFixture {};

TEST_F(Fetch, RemoteThenCachedAfterAFailureThenDefaultsWithNoCache) {
    startWith(R"({"IsAdShow": true, "isShowAppOpen": true, "AppOpenTimes": 7,
                  "OrbixFirsAppOpen": true, "IsAdsnumber": 3})");
    EXPECT_TRUE(said("Using remote configuration values."));
    EXPECT_TRUE(RemoteConfig::IsAddEnable(engine().prefs()));
    EXPECT_EQ(RemoteConfig::AppOpenTimes(engine().prefs()), 7);
    EXPECT_EQ(RemoteConfig::IsAdsnumber(engine().prefs()), 3);
    EXPECT_TRUE(fetcher->FirstOrbixAppOpen);
    EXPECT_FALSE(RemoteConfig::ShowOrbix3rdAd(engine().prefs()));  // absent reads false
    EXPECT_TRUE(said("InitSuccess"));

    // The next run: the fetch fails and the last good one serves.
    engine().prefs().setInt(std::string(remotekeys::AppOpenTimes), 0);
    engine().service<svc::RemoteConfigService>().fetch();
    transport->answer(std::nullopt, "no route");
    engine().frame();
    EXPECT_TRUE(said("Using cached configuration values."));
    // The stored number was set to 0 just before this fetch, so the 7 can only have been written
    // back from the cached JSON.
    EXPECT_EQ(RemoteConfig::AppOpenTimes(engine().prefs()), 7);

    engine().prefs().deleteKey(keys::RemoteConfigCache);
    engine().service<svc::RemoteConfigService>().fetch();
    // An answer that arrives but does not parse counts as a failed fetch. With the cache deleted
    // only the defaults remain, and they overwrite the earlier true for showing ads.
    transport->answer("not json");
    engine().frame();
    EXPECT_TRUE(said("Using default configuration values."));
    EXPECT_FALSE(RemoteConfig::IsAddEnable(engine().prefs()));
}

TEST_F(Fetch, AFetchThatNeverAnswersTimesOutAndStartsTheAds) {
    create();
    engine().runFor(9.0);
    // The fragment is common to the remote, cached and default messages, so this rules out all
    // three. Together with the next check it places the timeout between 9 and 11 s.
    EXPECT_FALSE(said("configuration values"));
    engine().runFor(2.0);
    EXPECT_TRUE(said("Using default configuration values."));
    EXPECT_TRUE(said("InitSuccess"));
    transport->answer(R"({"IsAdShow": true})");  // too late: ignored
    engine().frame();
    EXPECT_FALSE(said("Using remote configuration values."));
    EXPECT_EQ(RemoteConfigurationSetting::instance.get(), fetcher);
}

TEST_F(Fetch, AFailedServicesStartIsLoggedAndTheFetchGoesOn) {
    // Set before the controller exists, so that its very first start meets the failure. The remote
    // values must still arrive, which shows that the fetch does not depend on this step
    // succeeding.
    engine().service<svc::RemoteConfigService>().failInitialization("boom");
    startWith();
    EXPECT_TRUE(said("Services failed to initialize: boom"));
    EXPECT_TRUE(said("Using remote configuration values."));
}

}  // namespace
