/*
 * Drives the simulated ad engine through load, show, hide and destroy, and compares the notices a
 * listener hears with the unit states, app focus and per-network counters. Calls change state at
 * once, while notices and focus changes wait for a later engine frame, so the tests look both
 * before and after stepping time. Outcomes come from one-off scripts set ahead of a load or show,
 * or else from the behaviour policy. Time is simulated, so the short runFor() steps are chosen to
 * land just before or just after an expected event.
 */
#include <cmath>
#include <limits>

#include "tests/platform/services/services_fixture.h"

namespace {

using svc::AdEvent;
using svc::AdFormat;
using svc::UnitState;
using svctest::Heard;

// Adds nothing to the shared fixture and just gives the suite its name. GoogleTest builds a new
// fixture object for each test, and the exact counter totals below count on starting from zero.
struct AdServer : svctest::ServerFixture {};

TEST_F(AdServer, InterstitialWalksItsStatesAndEveryNoticeComesAfterItsCall) {
    Heard heard;
    ASSERT_TRUE(server().load("NetA", "inter", AdFormat::Interstitial, heard.listener()));
    EXPECT_EQ(server().state("inter"), UnitState::Loading);
    EXPECT_FALSE(server().load("NetA", "inter", AdFormat::Interstitial, heard.listener()))
        << "a second load while one is in flight is coalesced";
    // The steady behaviour fills between 0.4 and 0.6 seconds after the request, so these two steps
    // bracket the moment of the fill.
    engine().runFor(0.4);
    EXPECT_TRUE(heard.events.empty()) << "filled before its latency";
    engine().runFor(0.2);
    EXPECT_EQ(heard.kinds(), std::vector<AdEvent::Kind>{AdEvent::Loaded});
    EXPECT_EQ(server().state("inter"), UnitState::Ready);
    EXPECT_FALSE(server().load("NetA", "inter", AdFormat::Interstitial, heard.listener()))
        << "a ready ad is not loaded again";

    // The state and the full-screen flag change inside the call, but the notices and the loss of
    // focus wait for the next frame. Game code can therefore finish its own work after show()
    // before any callback runs.
    server().show("inter");
    EXPECT_EQ(server().state("inter"), UnitState::Showing);
    EXPECT_TRUE(server().fullScreenShowing());
    EXPECT_EQ(heard.events.size(), 1u) << "a notice ran inside show()";
    EXPECT_TRUE(engine().focused()) << "the focus went inside show()";
    engine().frame();
    EXPECT_FALSE(engine().focused());
    EXPECT_EQ(heard.kinds(),
              (std::vector<AdEvent::Kind>{AdEvent::Loaded, AdEvent::Displayed, AdEvent::Revenue}));

    // Long enough for the unscripted show to run out and close. The ad is spent by then, so the
    // unit is back at Idle and needs a new load.
    engine().runFor(2.1);
    EXPECT_EQ(heard.kinds().back(), AdEvent::Hidden);
    EXPECT_EQ(heard.count(AdEvent::Reward), 0) << "an interstitial never rewards";
    EXPECT_EQ(server().state("inter"), UnitState::Idle);
    EXPECT_FALSE(server().fullScreenShowing());
    EXPECT_TRUE(engine().focused()) << "the focus came back with the close";

    const auto& c = server().counters("NetA", AdFormat::Interstitial);
    // The load refused while in flight and the one refused when ready are not counted, so three
    // calls to load() give one request.
    EXPECT_EQ(c.requested, 1);
    EXPECT_EQ(c.filled, 1);
    EXPECT_EQ(c.shown, 1);
    EXPECT_EQ(c.failed, 0);
    EXPECT_DOUBLE_EQ(c.revenue, 0.02);
}

TEST_F(AdServer, RewardedPaysOnlyWhenWatchedInTheScriptedOrder) {
    struct Case {
        const char* name;
        bool watched;
        bool rewardAfterHidden;
        // The last notices expected, in order. Only the end of the sequence is compared, because
        // the load, display, revenue and click notices come before it.
        std::vector<AdEvent::Kind> tail;
    };
    const Case cases[] = {
        {"watched", true, false, {AdEvent::Reward, AdEvent::Hidden}},
        {"reward after the close", true, true, {AdEvent::Hidden, AdEvent::Reward}},
        {"closed early", false, false, {AdEvent::Hidden}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        // A separate unit per case, so no state or script carries over from the case before.
        const std::string unit = std::string("video-") + c.name;
        ready(unit, AdFormat::Rewarded, heard);
        svc::ShowOutcome o;
        o.rewarded = c.watched;
        o.rewardAfterHidden = c.rewardAfterHidden;
        o.click = true;
        o.watchSeconds = 1.0;
        server().scriptShow(unit, o);
        // Taken by value so the show cannot change it. The three cases share one set of NetA
        // rewarded counters, and only the difference belongs to this case.
        const auto before = server().counters("NetA", AdFormat::Rewarded);
        server().show(unit);
        engine().runFor(2.1);
        // Guards the iterator arithmetic below: stepping back by the tail's size is valid only if
        // that many notices exist. For the watched case the tail is 2, so at least 3 notices are
        // needed.
        ASSERT_GE(heard.events.size(), c.tail.size() + 1);
        const auto kinds = heard.kinds();
        EXPECT_EQ(std::vector<AdEvent::Kind>(kinds.end() - static_cast<long>(c.tail.size()),
                                             kinds.end()),
                  c.tail);
        EXPECT_EQ(heard.count(AdEvent::Clicked), 1);
        const auto& after = server().counters("NetA", AdFormat::Rewarded);
        EXPECT_EQ(after.rewarded - before.rewarded, c.watched ? 1 : 0);
        EXPECT_EQ(after.clicked - before.clicked, 1);
    }
}

// A held show has no end of its own: it keeps the screen and the focus until endHeldShow() says
// how it finished, and that choice decides whether the reward is paid.
TEST_F(AdServer, HeldShowStaysUpWithTheFocusUntilTheTestEndsIt) {
    Heard heard;
    ready("video", AdFormat::Rewarded, heard);
    svc::ShowOutcome o;
    o.held = true;
    server().scriptShow("video", o);
    // A held outcome is scripted but nothing is up yet, so there is no show to end and the call
    // reports false.
    EXPECT_FALSE(server().endHeldShow(svc::AdEngine::HeldEnd::WatchedToTheEnd));
    server().show("video");
    // Far beyond the 2.1 seconds in which the other shows close, which proves that the hold and
    // not a timer keeps this one up.
    engine().runFor(60.0);
    EXPECT_TRUE(server().heldShowUp());
    EXPECT_FALSE(engine().focused());
    EXPECT_EQ(heard.count(AdEvent::Hidden), 0);

    // Accepts the request only. Hidden and the return of focus are delivered on the next frame, as
    // with show().
    ASSERT_TRUE(server().endHeldShow(svc::AdEngine::HeldEnd::ClosedEarly));
    EXPECT_EQ(heard.count(AdEvent::Hidden), 0) << "the close ran inside endHeldShow";
    engine().frame();
    EXPECT_EQ(heard.count(AdEvent::Hidden), 1);
    EXPECT_EQ(heard.count(AdEvent::Reward), 0) << "closed early, yet paid";
    EXPECT_TRUE(engine().focused());
    EXPECT_FALSE(server().heldShowUp());

    // Held again, watched to the end this time.
    engine().runFor(0.1);
    ready("video", AdFormat::Rewarded, heard);
    server().scriptShow("video", o);
    server().show("video");
    engine().frame();
    ASSERT_TRUE(server().endHeldShow(svc::AdEngine::HeldEnd::WatchedToTheEnd));
    engine().frame();
    // The same listener heard both shows, so a total of one means that the early close paid
    // nothing and the full watch paid once.
    EXPECT_EQ(heard.count(AdEvent::Reward), 1);
}

// An unused ad goes stale once its time to live has passed. With 10 seconds set, it is still Ready
// after 9 and reads Expired after 10.5.
TEST_F(AdServer, ReadyAdExpiresAfterItsTtl) {
    Heard heard;
    svc::LoadOutcome o;
    o.latency = 0.1;
    o.ttlSeconds = 10.0;
    server().scriptLoad("inter", o);
    ready("inter", AdFormat::Interstitial, heard);
    engine().runFor(9.0);
    EXPECT_EQ(server().state("inter"), UnitState::Ready);
    engine().runFor(1.5);
    EXPECT_EQ(server().state("inter"), UnitState::Expired) << "the state reads stale";
    EXPECT_FALSE(server().isReady("inter"));

    // Showing a stale ad is refused through a notice on the next frame, with the same code as
    // showing a unit that has not finished loading.
    server().show("inter");
    engine().frame();
    ASSERT_NE(heard.last(AdEvent::DisplayFailed), nullptr);
    EXPECT_EQ(heard.last(AdEvent::DisplayFailed)->errorCode, "AdNotReady");
    EXPECT_TRUE(server().load("NetA", "inter", AdFormat::Interstitial, heard.listener()))
        << "an expired ad may be loaded again";
}

TEST_F(AdServer, LoadsFailWhenOfflineButALoadedAdStillShows) {
    Heard loaded;
    // Loaded before the connection is cut, so the last check can show that a display needs no
    // network.
    ready("kept", AdFormat::Interstitial, loaded);

    struct Case {
        const char* name;
        bool deviceOffline;
        bool behaviourOffline;
    };
    // Two independent switches, the device's reachability and the server's own behaviour, are
    // turned on one at a time to show that either alone stops a load.
    for (const Case c : {Case{"device unreachable", true, false},
                         Case{"offline behaviour", false, true}}) {
        SCOPED_TRACE(c.name);
        offline(c.deviceOffline);
        // Built anew in each pass, so the only difference from the steady policy is the offline
        // flag of this case.
        auto b = svctest::steady();
        b.offline = c.behaviourOffline;
        server().setBehaviour(b);
        server().scriptLoad(std::string("u-") + c.name, svc::LoadOutcome{});  // would fill
        Heard heard;
        // The load is accepted even when offline. The failure reaches the listener later, after
        // the usual latency, so callers must not take true to mean that an ad is coming.
        ASSERT_TRUE(server().load("NetA", std::string("u-") + c.name, AdFormat::Rewarded,
                                  heard.listener()));
        EXPECT_TRUE(heard.events.empty());
        engine().runFor(0.6);
        ASSERT_EQ(heard.kinds(), std::vector<AdEvent::Kind>{AdEvent::LoadFailed});
        EXPECT_EQ(heard.events[0].errorCode, "NoNetwork");
    }
    // The second case left the behaviour offline, so this show does take place without a network.
    server().show("kept");
    engine().frame();
    EXPECT_EQ(loaded.count(AdEvent::Displayed), 1);
}

// Every kind of failed load ends in exactly one LoadFailed notice and puts the unit back to Idle,
// from where it can be requested again.
TEST_F(AdServer, FailedLoadsCarryTheirCode) {
    struct Case {
        const char* name;
        std::string unit;
        svc::LoadOutcome outcome;
        std::string code;
        bool empty;
    };
    svc::LoadOutcome noFill;
    noFill.fill = false;
    noFill.errorCode = "NoFill";
    svc::LoadOutcome neither;
    // Models a network that answers with neither an ad nor an error: the notice has its empty flag
    // set and carries no code.
    neither.empty = true;
    const Case cases[] = {
        {"no fill", "a", noFill, "NoFill", false},
        {"neither ad nor error", "b", neither, "", true},
        {"no unit", "", svc::LoadOutcome{}, "InvalidAdUnit", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().scriptLoad(c.unit, c.outcome);
        Heard heard;
        server().load("NetA", c.unit, AdFormat::Interstitial, heard.listener());
        engine().runFor(0.6);
        ASSERT_EQ(heard.kinds(), std::vector<AdEvent::Kind>{AdEvent::LoadFailed});
        EXPECT_EQ(heard.events[0].errorCode, c.code);
        EXPECT_EQ(heard.events[0].empty, c.empty);
        EXPECT_EQ(server().state(c.unit), UnitState::Idle);
    }
    // One failure for each of the three cases, as they all use the same network and format.
    EXPECT_EQ(server().counters("NetA", AdFormat::Interstitial).failed, 3);
}

TEST_F(AdServer, ShowOfAnAdNotReadyFailsLaterNotInsideTheCall) {
    Heard heard;
    svc::LoadOutcome noFill;
    noFill.fill = false;
    server().scriptLoad("inter", noFill);
    server().load("NetA", "inter", AdFormat::Interstitial, heard.listener());
    server().show("inter");  // still loading
    EXPECT_TRUE(heard.events.empty());
    engine().frame();
    ASSERT_EQ(heard.kinds(), std::vector<AdEvent::Kind>{AdEvent::DisplayFailed});
    EXPECT_EQ(heard.events[0].errorCode, "AdNotReady");
    // A refused show still gets an id of its own, so its failure notice can be matched to the call
    // that caused it.
    EXPECT_NE(heard.events[0].showId, 0u);
    EXPECT_TRUE(engine().focused());
    EXPECT_FALSE(server().fullScreenShowing());

    // A scripted display failure uses the ad up and gives the focus nothing to do.
    ready("video", AdFormat::Rewarded, heard);
    svc::ShowOutcome fail;
    fail.displayFail = true;
    server().scriptShow("video", fail);
    server().show("video");
    engine().frame();
    EXPECT_EQ(heard.last(AdEvent::DisplayFailed)->errorCode, "DisplayFailed");
    EXPECT_EQ(heard.count(AdEvent::Displayed), 0);
    EXPECT_EQ(server().state("video"), UnitState::Idle);
    EXPECT_TRUE(engine().focused());
    // The show that found it loading, then the load itself.
    EXPECT_EQ(server().counters("NetA", AdFormat::Interstitial).failed, 2);
    // The failed counter covers displays as well as loads: this load filled, and the single
    // failure is the scripted display.
    EXPECT_EQ(server().counters("NetA", AdFormat::Rewarded).failed, 1);
}

// The full-screen slot is shared by all networks and formats except banners, and the first show()
// takes it at once. The refused ad keeps its fill and can be shown after the first one closes.
TEST_F(AdServer, AtMostOneFullScreenAdAtATimeButBannersStillShow) {
    Heard a, b, banner;
    ready("inter", AdFormat::Interstitial, a);
    ready("video", AdFormat::Rewarded, b, "NetB");
    ready("banner", AdFormat::Banner, banner);
    server().show("inter");
    // Called before any frame has run, so the refusal rests on the slot already claimed by the
    // interstitial and not on its Displayed notice.
    server().show("video");
    server().show("banner");
    engine().frame();
    EXPECT_EQ(a.count(AdEvent::Displayed), 1);
    ASSERT_NE(b.last(AdEvent::DisplayFailed), nullptr);
    EXPECT_EQ(b.last(AdEvent::DisplayFailed)->errorCode, "AlreadyShowing");
    EXPECT_TRUE(server().isReady("video")) << "the refused ad is kept for later";
    EXPECT_EQ(banner.count(AdEvent::Displayed), 1);
    EXPECT_TRUE(server().visible("banner"));

    engine().runFor(2.1);
    EXPECT_TRUE(engine().focused());
    server().show("video");
    engine().frame();
    EXPECT_EQ(b.count(AdEvent::Displayed), 1);
    EXPECT_TRUE(server().visible("banner")) << "a banner stays up until hidden";
    // Hiding works at once, without a frame, and unlike closing a full-screen ad it does not use
    // up the fill.
    server().hide("banner");
    EXPECT_FALSE(server().visible("banner"));
    EXPECT_TRUE(server().isReady("banner")) << "a hidden banner stays loaded";
}

TEST_F(AdServer, ScriptsGoAheadOfThePolicyAndThenThePolicyServes) {
    // With a fill rate of zero, any Loaded notice in this test can come only from a script.
    server().setBehaviour(svctest::steady(0.0));  // the policy never fills
    svc::LoadOutcome fill;
    fill.latency = 0.2;
    server().scriptLoad("unit", fill);
    // Scripts are stored under "unit" while the calls use "unit-slot-7", so both the load and the
    // show must resolve the alias to find them.
    server().scriptAlias("unit-slot-7", "unit");
    Heard heard;
    server().load("NetA", "unit-slot-7", AdFormat::Interstitial, heard.listener());
    engine().runFor(0.3);
    EXPECT_EQ(heard.kinds(), std::vector<AdEvent::Kind>{AdEvent::Loaded})
        << "the alias did not reach the unit's script";

    svc::ShowOutcome o;
    o.revenue = 0.5;
    o.source = "Scripted";
    o.watchSeconds = 1.0;
    server().scriptShow("unit", o);
    server().show("unit-slot-7");
    engine().runFor(2.1);
    ASSERT_NE(heard.last(AdEvent::Revenue), nullptr);
    EXPECT_DOUBLE_EQ(heard.last(AdEvent::Revenue)->revenue, 0.5);
    EXPECT_EQ(heard.last(AdEvent::Revenue)->source, "Scripted");

    // Drops the notices of the first round so the comparison below sees the second load alone.
    heard.events.clear();
    server().load("NetA", "unit-slot-7", AdFormat::Interstitial, heard.listener());
    engine().runFor(0.6);
    EXPECT_EQ(heard.kinds(), std::vector<AdEvent::Kind>{AdEvent::LoadFailed})
        << "the script is used up: the policy's no-fill";
}

// The same seed gives the same draws, whatever the wall clock: a run replays.
std::vector<std::string> policyRun(std::uint64_t seed) {
    // Each call builds its own engine and server, which leaves the seed as the only thing that
    // differs between runs.
    eng::Engine engine;
    engine.log().setSink(eng::Log::silent());
    auto& server = engine.service<svc::AdEngine>();
    server.setBehaviour(*svc::AdsBehaviour::preset("flaky"));
    server.reseed(seed);
    std::vector<std::string> trace;
    const auto listener = [&trace, &engine](const AdEvent& e) {
        // The simulated time is part of each entry, so two runs match only if the latencies agree
        // as well as the outcomes, codes and sources.
        trace.push_back(std::to_string(e.kind) + ":" + e.errorCode + ":" + e.source + "@" +
                        std::to_string(engine.time().exactRealtime()));
    };
    // Forty rounds of 40 simulated seconds each, long enough for the random draws of two seeds to
    // part ways.
    for (int i = 0; i < 40; ++i) {
        server.load("NetA", "video", AdFormat::Rewarded, listener);
        engine.runFor(10.0);
        server.show("video");
        engine.runFor(30.0);
    }
    return trace;
}

TEST(AdServerPolicy, SameSeedSameSequenceAnotherSeedAnother) {
    const auto first = policyRun(42);
    EXPECT_EQ(first, policyRun(42));
    EXPECT_NE(first, policyRun(43));
    // Keeps the equality check from passing on empty or nearly empty traces: 40 rounds must give
    // more than one notice each on average.
    EXPECT_GT(first.size(), 40u);
}

TEST_F(AdServer, CountersArePerNetworkAndFormat) {
    Heard heard;
    svc::LoadOutcome noFill;
    noFill.fill = false;
    // Scripted for NetB's unit alone, so a failure counted under NetA would mean that the networks
    // were mixed up.
    server().scriptLoad("b-inter", noFill);
    ready("a-inter", AdFormat::Interstitial, heard, "NetA");
    ready("a-video", AdFormat::Rewarded, heard, "NetA");
    server().load("NetB", "b-inter", AdFormat::Interstitial, heard.listener());
    engine().runFor(0.6);
    server().show("a-video");
    engine().runFor(2.1);

    const auto& aInter = server().counters("NetA", AdFormat::Interstitial);
    const auto& aVideo = server().counters("NetA", AdFormat::Rewarded);
    const auto& bInter = server().counters("NetB", AdFormat::Interstitial);
    EXPECT_EQ(aInter.requested, 1);
    EXPECT_EQ(aInter.shown, 0);
    EXPECT_EQ(aVideo.shown, 1);
    EXPECT_EQ(aVideo.rewarded, 1);
    EXPECT_EQ(bInter.requested, 1);
    EXPECT_EQ(bInter.filled, 0);
    EXPECT_EQ(bInter.failed, 1);
    // NetA interstitial, NetA rewarded and NetB interstitial. A pair that was never asked for has
    // no entry.
    EXPECT_EQ(server().allCounters().size(), 3u);
}

// The network's word on an impression is passed on as it is (the controller drops an unknown
// one); the run's totals take only real amounts.
TEST_F(AdServer, OnlyFiniteRevenueIsCounted) {
    // Only 0.25 may reach the total. The negative amount is left out too, although it is finite.
    const double paid[] = {std::numeric_limits<double>::quiet_NaN(), 0.25,
                           std::numeric_limits<double>::infinity(), -0.5};
    Heard heard;
    for (const double revenue : paid) {
        SCOPED_TRACE(revenue);
        ready("inter", AdFormat::Interstitial, heard);
        svc::ShowOutcome o;
        o.revenue = revenue;
        o.watchSeconds = 1.0;
        server().scriptShow("inter", o);
        server().show("inter");
        engine().runFor(2.1);
        ASSERT_NE(heard.last(AdEvent::Revenue), nullptr);
        // NaN never compares equal to itself, so the check asks whether both values are NaN
        // instead of comparing them.
        EXPECT_EQ(std::isnan(heard.last(AdEvent::Revenue)->revenue), std::isnan(revenue));
    }
    const auto& c = server().counters("NetA", AdFormat::Interstitial);
    // All four impressions count as shown, whatever they claimed to pay; only the revenue sum is
    // filtered.
    EXPECT_EQ(c.shown, 4);
    EXPECT_DOUBLE_EQ(c.revenue, 0.25);
}

TEST_F(AdServer, DestroyedUnitHearsNothingMore) {
    Heard heard;
    server().load("NetA", "loading", AdFormat::Interstitial, heard.listener());
    server().destroy("loading");
    // Runs past the moment when the steady behaviour would have filled, so silence means the
    // pending notice was dropped and not merely late.
    engine().runFor(1.0);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(server().state("loading"), UnitState::Idle);

    // Destroyed while up: the ad still goes away and the focus comes back, silently.
    ready("inter", AdFormat::Interstitial, heard);
    // Forgets what the listener heard while the ad was loading, so anything left at the end came
    // after the show.
    heard.events.clear();
    server().show("inter");
    // Comes before the first frame after show(), so even the Displayed notice is still pending and
    // must be dropped.
    server().destroy("inter");
    engine().runFor(2.1);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_FALSE(server().fullScreenShowing());
    EXPECT_TRUE(engine().focused());
}

// Reusing a name must not revive callbacks from its earlier life. The old fill was due at 1 second
// and the new failure is due at 3: at 1.5 both listeners are silent and the unit is still Loading,
// and at 3.5 only the new one has heard its failure.
TEST_F(AdServer, DestroyedUnitsNoticesDoNotReachTheNextUserOfItsName) {
    Heard old, fresh;
    svc::LoadOutcome slow;
    slow.latency = 1.0;
    server().scriptLoad("inter", slow);
    server().load("NetA", "inter", AdFormat::Interstitial, old.listener());
    server().destroy("inter");
    svc::LoadOutcome late;
    late.fill = false;
    late.latency = 3.0;
    server().scriptLoad("inter", late);
    server().load("NetA", "inter", AdFormat::Interstitial, fresh.listener());
    engine().runFor(1.5);
    EXPECT_TRUE(old.events.empty());
    EXPECT_TRUE(fresh.events.empty()) << "the destroyed unit's fill reached the new one";
    EXPECT_EQ(server().state("inter"), UnitState::Loading);
    engine().runFor(2.0);
    EXPECT_EQ(fresh.kinds(), std::vector<AdEvent::Kind>{AdEvent::LoadFailed});
}

// Here the timings overlap the other way: the new load fills within about 0.6 seconds, while the
// destroyed show is still running. Its later close must free the screen and the focus without
// touching the new unit's ready ad.
TEST_F(AdServer, UnitDestroyedWhileUpAndAskedForAgainIsANewUnit) {
    Heard old, fresh;
    ready("inter", AdFormat::Interstitial, old);
    server().show("inter");
    server().destroy("inter");
    EXPECT_TRUE(server().load("NetA", "inter", AdFormat::Interstitial, fresh.listener()))
        << "refused as if the destroyed ad were still its own";
    engine().runFor(2.1);
    EXPECT_FALSE(server().fullScreenShowing());
    EXPECT_TRUE(engine().focused());
    EXPECT_EQ(fresh.kinds(), std::vector<AdEvent::Kind>{AdEvent::Loaded})
        << "the old show's notices reached the new user";
    EXPECT_TRUE(server().isReady("inter")) << "the old ad's close undid the new load";
}

}  // namespace
