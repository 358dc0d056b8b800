/*
 * Plays whole sessions of the application in-process and checks how ads behave around consent,
 * pacing, failed videos, accounting and banners. Each test starts a session with a named network
 * behaviour, then drives it by a small text script, by the automatic shell player or frame by
 * frame. The simulated ad server keeps its own record of displays, counters and revenue, and the
 * checks hold the game's own figures and screens against that record. Frames are taken as 60 to
 * the second, so a wait of 60 * 12 frames is 12 seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ads/Ads_Manager.h"
#include "app/autoplayer.h"
#include "app/script.h"
#include "app/session.h"
#include "app/shell_player.h"
#include "platform/services/ad_engine.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/reporting.h"
#include "platform/services/second_network_sdk.h"
#include "platform/services/settings.h"
#include "state/PrefKeys.h"

namespace {

// The ads as a person meets them, in whole sessions played in this process.
class AdsRunner : public ::testing::Test {
protected:
    // Builds a fresh session in place of any earlier one, so a test can call it once per network
    // behaviour. The store lives in memory and the clock starts at a fixed moment, which keeps
    // saved progress and the real date from changing the outcome.
    void start(const std::string& ads = "good", double maxSeconds = 600.0) {
        runner::Options o;
        o.store = ":memory:";
        o.quiet = true;
        o.ads = ads;
        o.now = "2026-12-24T10:00:00Z";
        o.maxSimSeconds = maxSeconds;
        session = std::make_unique<runner::Session>(o);
        session->bootShell();
    }
    eng::Engine& engine() { return session->engine(); }
    svc::AdEngine& server() { return engine().service<svc::AdEngine>(); }
    bool shown(std::string_view path) { return runner::AutoPlayer::shown(engine(), path); }
    void play(const std::string& script) {
        // A script run returns its error text, so the empty string means every step and
        // expectation held.
        ASSERT_EQ(runner::Script::parse(script, "test").run(*session), "");
    }
    // The whole session as the automatic shell player plays it.
    void playSession() {
        runner::ShellPlayer player(*session, 1.0, runner::kShellSessions, 1);
        // Stops at the simulated time limit as well, so a player that gets stuck fails the ASSERT
        // below rather than looping for ever.
        while (!session->timeUp() && !player.finished()) {
            player.think();
            session->frame();
        }
        ASSERT_TRUE(player.finished());
    }

    // Past the consent and the day's calendar, on the main menu.
    void toMenu() {
        play("wait 6\n"
             "tap Canvas/Splash/Consent/Accept\n"
             "wait 10\n"
             "expect scene MainMenu\n");
        // The calendar is closed only if it came up, and the last check makes sure the menu is
        // really reachable.
        if (shown("Canvas/Menu/DailyReward/Close")) play("tap Canvas/Menu/DailyReward/Close\nwait 1\n");
        ASSERT_TRUE(shown("Canvas/Menu/Main/Store"));
    }

    std::unique_ptr<runner::Session> session;
};

TEST_F(AdsRunner, NoFullScreenAdOverTheUnansweredConsentAndTheAnswerReachesBothNetworks) {
    start();
    // A person who reads the panel for a while before answering.
    std::size_t displaysBefore = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        session->frame();
        ASSERT_TRUE(shown("Canvas/Splash/Consent"));
        ASSERT_FALSE(server().fullScreenShowing()) << "frame " << frame;
    }
    // The server's list holds every full-screen display so far, so it backs up the frame-by-frame
    // check above.
    displaysBefore = server().fullScreenDisplays().size();
    EXPECT_EQ(displaysBefore, 0u);
    const auto& consent = engine().service<svc::Consent>();
    // After 12 s with the panel up, silence must not have been taken as agreement.
    EXPECT_FALSE(consent.given()) << "nothing answered yet";

    play("tap Canvas/Splash/Consent/Accept\n"
         "expect log \"Consent reported: given\"\n"
         "wait 8\n");
    EXPECT_TRUE(consent.given());
    // The answer has to arrive at both networks separately, since each keeps its own consent flag.
    EXPECT_TRUE(engine().service<svc::MediationSdk>().hasUserConsent());
    EXPECT_TRUE(engine().service<svc::SecondNetworkSdk>().consent());
    // The launch ad waited for the answer rather than being lost.
    ASSERT_FALSE(server().fullScreenDisplays().empty());
    // The first display of the session must be the launch ad, which shows it was held back and not
    // replaced by another format.
    EXPECT_EQ(server().fullScreenDisplays().front().format, svc::AdFormat::AppOpen);
}

TEST_F(AdsRunner, DecliningReportsNoConsentAndStillLetsTheGameIn) {
    start();
    play("wait 6\n"
         "tap Canvas/Splash/Consent/Decline\n"
         "expect log \"Consent reported: not given\"\n"
         "wait 2\n"
         "expect scene MainMenu\n");
    // reported() is true although consent is not given: a refusal is an answer, unlike a panel
    // nobody has touched.
    EXPECT_TRUE(engine().service<svc::Consent>().reported());
    EXPECT_FALSE(engine().service<svc::MediationSdk>().hasUserConsent());
    EXPECT_FALSE(engine().service<svc::SecondNetworkSdk>().consent());
}

TEST_F(AdsRunner, NoTwoInterstitialsOrLaunchAdsStartWithinFifteenSecondsOfEachOther) {
    for (const char* ads : {"good", "flaky"}) {
        SCOPED_TRACE(ads);
        start(ads);
        playSession();
        const auto& displays = server().fullScreenDisplays();
        ASSERT_FALSE(displays.empty());
        // Starts at the second display, as each is measured against the one before it. Displays at
        // 40 s and 55 s pass, at 40 s and 54 s they fail.
        for (std::size_t i = 1; i < displays.size(); ++i) {
            // Videos are the player's own choice; every other pair is paced.
            if (displays[i].format == svc::AdFormat::Rewarded ||
                displays[i - 1].format == svc::AdFormat::Rewarded)
                continue;
            EXPECT_GE(displays[i].at - displays[i - 1].at, 15.0)
                << svc::formatName(displays[i - 1].format) << " at " << displays[i - 1].at << ", "
                << svc::formatName(displays[i].format) << " at " << displays[i].at;
        }
    }
}

TEST_F(AdsRunner, AVideoThatFailsToDisplaySaysSoAndTheNextOnePays) {
    start("flaky");
    toMenu();
    const std::string unit = svc::accounts(engine()).rewarded;
    svc::ShowOutcome broken;
    broken.displayFail = true;
    // The two outcomes are used up in order: the first video fails to display, the second plays
    // normally.
    server().scriptShow(unit, broken);
    server().scriptShow(unit, svc::ShowOutcome{});
    // Taken as a baseline on the menu, so the checks measure only what the videos pay.
    const int crystals = engine().prefs().getInt(keys::Crystals);
    const auto untilReady = [&] {
        // With flaky networks a load may not fill at first, so this waits up to 120 s for a video.
        // A tap before then would test the missing-ad path instead of the failed display.
        for (int frame = 0; frame < 60 * 120 && !server().isReady(unit); ++frame) session->frame();
        ASSERT_TRUE(server().isReady(unit));
    };
    play("tap Canvas/Menu/Main/Store\n");
    untilReady();
    // Three frames let the failure travel from the server to the notice, and the real-time wait
    // then shows the notice going away by itself.
    play("tap Canvas/Menu/Store/Crystals10\n"
         "wait frames 3\n"
         "expect active AdsManager/NoAdLoaded\n"
         "expect log \"Rewarded ad failed to display\"\n"
         "wait real 1.5\n"
         "expect inactive AdsManager/NoAdLoaded\n");
    EXPECT_EQ(engine().prefs().getInt(keys::Crystals), crystals) << "nothing watched, nothing paid";
    untilReady();
    play("tap Canvas/Menu/Store/Crystals10\n"
         "wait ad\n"
         "wait frames 3\n"
         "expect inactive AdsManager/NoAdLoaded\n");
    // Exactly one payment of 10 for two taps, as only the second video was watched.
    EXPECT_EQ(engine().prefs().getInt(keys::Crystals), crystals + 10);
}

TEST_F(AdsRunner, TheSummarysAdFiguresAddUp) {
    struct Case {
        const char* ads;
        bool anyShown;
    };
    // The last case never fills an ad, so its figures must stay at zero and the player must be
    // told instead.
    for (const Case& c : {Case{"good", true}, Case{"flaky", true}, Case{"nofill", false}}) {
        SCOPED_TRACE(c.ads);
        start(c.ads);
        playSession();
        // A few frames more, because callbacks from the last ad may still be on their way when the
        // player finishes.
        for (int frame = 0; frame < 3; ++frame) session->frame();  // the last notifications
        const runner::Summary s = session->summary();
        const auto& displays = server().fullScreenDisplays();
        int serverShown = 0;
        double vexaRevenue = 0.0;
        for (const auto& n : s.ads.networks) {
            // Banners and MRECs are left out of the shown count because they are not full-screen,
            // but the revenue sum below takes in every format.
            if (n.format != "BANNER" && n.format != "MREC") serverShown += n.shown;
            if (n.network == svc::MediationSdk::kNetwork) vexaRevenue += n.revenue;
        }
        // Every full-screen ad on screen, app-open ads too, as the servers counted them.
        EXPECT_EQ(s.ads.shown, static_cast<int>(displays.size()));
        EXPECT_EQ(s.ads.shown, serverShown);
        EXPECT_EQ(s.ads.shown > 0, c.anyShown);
        // A request can fail to display, so requested may exceed shown but never fall below it.
        EXPECT_GE(s.ads.requested, s.ads.shown);
        if (!c.anyShown) {
            EXPECT_EQ(s.ads.requested, 0) << "nothing ever filled, so nothing was put to a network";
        }
        // What the game reported is what analytics heard; only the mediation's revenue is
        // reported, the second network's is counted by its server alone.
        double analytics = 0.0;
        // The parameter must hold a double: std::get throws on any other type, which fails the
        // test.
        for (const auto& e : engine().service<svc::Analytics>().events())
            if (e.name == "ad_impression")
                for (const auto& [key, value] : e.params)
                    if (key == "value") analytics += std::get<double>(value);
        // The sums may be added up in different orders, so they are compared within a tiny
        // tolerance.
        EXPECT_NEAR(s.ads.reportedRevenue, analytics, 1e-9);
        EXPECT_NEAR(s.ads.reportedRevenue, vexaRevenue, 1e-9);
        // The second network's revenue is in the total but not in the reported part, so reported
        // may be the smaller of the two.
        EXPECT_LE(s.ads.reportedRevenue, s.ads.networkRevenue() + 1e-9);
        if (!c.anyShown) {
            // The store's video never came: the player was told.
            EXPECT_NE(std::find(s.notices.begin(), s.notices.end(),
                                "No video available right now. Try again later."),
                      s.notices.end());
        }
    }
}

TEST_F(AdsRunner, ABannerOnScreenEarnsAnImpressionEveryRefresh) {
    start();
    toMenu();
    const std::string unit = svc::accounts(engine()).banner;
    ASSERT_TRUE(server().visible(unit));
    // The banner is already up when this is read, so the difference counts only the refreshes that
    // follow.
    const auto before = server().counters(svc::MediationSdk::kNetwork, svc::AdFormat::Banner).shown;
    for (int frame = 0; frame < 60 * 95; ++frame) {
        session->frame();
        ASSERT_TRUE(server().visible(unit)) << "the menu keeps its banner up";
    }
    // 30 s a creative: three more in 95 s.
    EXPECT_EQ(server().counters(svc::MediationSdk::kNetwork, svc::AdFormat::Banner).shown - before, 3);
    auto& vexa = engine().service<svc::MediationSdk>();
    vexa.hideView(unit);
    // 65 s would be time for two more creatives if hiding did not stop the refresh.
    for (int frame = 0; frame < 60 * 65; ++frame) session->frame();
    EXPECT_EQ(server().counters(svc::MediationSdk::kNetwork, svc::AdFormat::Banner).shown - before, 3)
        << "none while it is off screen";
}

}  // namespace
