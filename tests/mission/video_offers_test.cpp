// The mission's watch-video offers (revive, health kit, level skip) pay only when their video
// pays, once, and only while what they pay for is still there.
#include <string>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "level_fixture.h"

namespace {

using UI = InGameUIManager;

using levelfx::hit;

// Plays the offers of a built level against videos whose ending the test decides: hold() keeps the
// next one open until reward() or close(), and failNext() makes it fail.
class VideoOffers : public levelfx::Level {
protected:
    void SetUp() override { videos(); }
    adtest::HeldVideos& v() { return videos(); }

    void knockDown() {
        // A hit of 30 on 20 points opens the revive offer instead of ending the level; the player
        // waits at 1.5 points meanwhile.
        s.player->setHitPoints(20.0f);
        s.player->applyDamage(hit(30.0f));
        ASSERT_TRUE(s.ui->reviveOfferOpen());
    }
    void openKitOffer() {
        // The offer appears only in place of a kit, so the stock is emptied and the player hurt
        // before asking for health.
        s.ui->healthKits = 0;
        s.player->applyDamage(hit(40.0f));
        s.ui->addHealthOnClick();
        ASSERT_TRUE(s.shown(UI::HealthKitOfferPanel));
    }
    bool noFlagLeft() const {
        // These flags are static and survive a scene change, so one left set could reach an offer
        // in a later level.
        return !UI::Revive && !UI::skip && !UI::healthKitRewardAd && !UI::reviveBtnPressed;
    }
};

TEST_F(VideoOffers, ReviveWaitsForItsVideoThenItsInterstitialFollows) {
    build();
    knockDown();
    v().hold();
    // This only asks for the video; the revive, the restored time scale and the interstitial all
    // come with the reward.
    s.ui->setReviveBool(true);
    EXPECT_TRUE(s.ui->reviveOfferOpen());  // nothing granted before the video pays
    EXPECT_FLOAT_EQ(s.player->hitPoints, 1.5f);
    EXPECT_EQ(Ads_Manager::orbixInterstitials + Ads_Manager::mediationInterstitials, 0);
    EXPECT_FALSE(engine.log().seen("Showing revive Ad"));

    v().reward();
    EXPECT_FALSE(s.ui->reviveOfferOpen());
    EXPECT_FLOAT_EQ(s.player->hitPoints, 100.0f);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(Ads_Manager::orbixInterstitials, 1);
    EXPECT_TRUE(engine.log().seen("Showing revive Ad"));
    EXPECT_TRUE(noFlagLeft());
}

TEST_F(VideoOffers, ReviveVideoThatNeverPaysLosesTheLevel) {
    for (const bool closedEarly : {true, false}) {
        // Both passes share one engine, so counters, videos and time scale are put back before the
        // next level is built.
        levelfx::resetRun();
        videos();
        engine.time().setTimeScale(1.0f);
        build();
        knockDown();
        // Uses up part of the offer's countdown first. Asking for a video that never pays must not
        // save the level: the remaining real seconds still run out and end it.
        runReal(3.0);
        if (closedEarly) {
            v().hold();
        } else {
            v().failNext();
        }
        s.ui->setReviveBool(true);
        if (closedEarly) {
            runReal(2.0);
            v().close();
        }
        runReal(9.0);
        EXPECT_TRUE(s.ui->levelEnded()) << closedEarly;
        // The player left with the level; nobody was revived.
        EXPECT_FALSE(engine.log().seen("Showing revive Ad")) << closedEarly;
        EXPECT_EQ(Ads_Manager::rewarded, 0) << closedEarly;
        EXPECT_TRUE(noFlagLeft()) << closedEarly;
        EXPECT_EQ(Ads_Manager::mediationInterstitials + Ads_Manager::orbixInterstitials, 0);
        // Removes the ended level before the next pass; loadScene() only queues the change and
        // applyPendingLoad() carries it out.
        engine.loadScene(0);
        engine.applyPendingLoad();
    }
}

TEST_F(VideoOffers, ReviveVideoOnScreenWhenTheCountReachesZeroMayStillPay) {
    build();
    knockDown();
    // The offer is still open after 9 seconds, but its count would run out during the 20 that the
    // video stays up. The level must not end under the video.
    runReal(9.0);
    v().hold();
    s.ui->setReviveBool(true);
    runReal(20.0);  // the video is up
    EXPECT_FALSE(s.ui->levelEnded());
    v().reward();
    EXPECT_FALSE(s.ui->levelEnded());
    EXPECT_FLOAT_EQ(s.player->hitPoints, 100.0f);
    // A countdown that survived the revive would end the level in this stretch.
    runReal(5.0);
    EXPECT_FALSE(s.ui->levelEnded());
}

TEST_F(VideoOffers, LateRewardsPayNothing) {
    // Revive paid after the level was lost; a kit paid after the offer closed; either paid
    // after the scene is gone.
    build();
    knockDown();
    v().hold();
    s.ui->setReviveBool(true);
    // The level ends while the video is still up, so the reward finds no offer to pay and the
    // player stays at 1.5 points.
    s.ui->levelFailed();
    v().reward();
    EXPECT_TRUE(s.ui->levelEnded());
    EXPECT_FLOAT_EQ(s.player->hitPoints, 1.5f);
    EXPECT_TRUE(noFlagLeft());

    levelfx::resetRun();
    videos();
    engine.time().setTimeScale(1.0f);
    build();
    openKitOffer();
    v().hold();
    s.ui->showAdToAddHealthKit();
    s.ui->closeHealthKitOffer();
    // Closing the offer must restart time and sound by itself, without waiting for the video to
    // end.
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(engine.service<eng::Audio>().paused());
    v().reward();
    EXPECT_EQ(s.ui->healthKits, 0);

    openKitOffer();
    v().hold();
    s.ui->showAdToAddHealthKit();
    // The offer's UI goes with the scene, so afterwards only the static flags can be checked.
    engine.loadScene(0);
    engine.applyPendingLoad();
    v().reward();
    EXPECT_TRUE(noFlagLeft());
}

TEST_F(VideoOffers, KitVideoPaysOneKitOnceAndAnEarlyCloseArmsNothing) {
    build();
    openKitOffer();
    v().hold();
    s.ui->showAdToAddHealthKit();
    v().close();
    EXPECT_EQ(s.ui->healthKits, 0);
    EXPECT_TRUE(s.shown(UI::HealthKitOfferPanel));
    EXPECT_TRUE(noFlagLeft());

    // Asked twice while one video is up: its reward stocks one kit and closes the offer.
    v().hold();
    s.ui->showAdToAddHealthKit();
    s.ui->showAdToAddHealthKit();
    v().reward();
    EXPECT_EQ(s.ui->healthKits, 1);
    EXPECT_FALSE(s.shown(UI::HealthKitOfferPanel));
    EXPECT_TRUE(noFlagLeft());

    // The skip's video closed early leaves no skip to be paid by the next video.
    v().hold();
    s.ui->levelskip();
    v().close();
    EXPECT_FALSE(UI::skip);
    EXPECT_FALSE(s.overlay->activeSelf());
    // The next reward must revive and nothing else: an active overlay here would mean the
    // abandoned skip had been paid.
    knockDown();
    v().hold();
    s.ui->setReviveBool(true);
    v().reward();
    EXPECT_FALSE(s.overlay->activeSelf());
    EXPECT_FLOAT_EQ(s.player->hitPoints, 100.0f);
}

TEST_F(VideoOffers, SkipPaysOnItsReward) {
    build(1, 2, 5);
    s.ui->waitAfterObjectiveFailed();
    // Lets the wait begun by waitAfterObjectiveFailed() pass before the skip is asked for.
    runReal(3.2);
    v().hold();
    s.ui->levelskip();
    // Asking does not set the flag; the reward does, and the next level loads about two seconds
    // later.
    EXPECT_FALSE(UI::skip);
    v().reward();
    EXPECT_TRUE(UI::skip);
    EXPECT_TRUE(s.overlay->activeSelf());
    runReal(2.1);
    EXPECT_TRUE(loaded(3));
}

// The ad steps of a mission: which network, and what the app-open rule is told.
TEST_F(VideoOffers, PlacementTable) {
    struct Case {
        const char* placement;
        bool orbixOn;
        int orbix, mediation, isAdNumber;
    };
    // With the switch on, the ad number ends at the configured 3; with it off, mediation shows the
    // ad and the number ends at 0.
    const Case cases[] = {
        {"revive", true, 1, 0, 3},
        {"revive", false, 0, 1, 0},
        {"next", true, 1, 0, 3},
        {"next", false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        levelfx::resetRun();
        videos();
        engine.time().setTimeScale(1.0f);
        // Neither expected result is -1, so a placement that writes nothing fails the check.
        prefs().setInt(keys::IsAdNumber, -1);
        RemoteConfig::setIsAdsnumber(prefs(), 3);
        // Both switches get the same value, so a row holds for whichever one its placement reads.
        RemoteConfig::setIsShoworbixonrevived(prefs(), c.orbixOn);
        RemoteConfig::setShowOrbixonadbrake(prefs(), c.orbixOn);
        build(0, 2, 2);
        if (std::string(c.placement) == "revive") {
            knockDown();
            v().hold();
            s.ui->setReviveBool(true);
            v().reward();
        } else {
            // Moving on to the next level shows its interstitial directly, with no video to hold
            // or reward.
            s.ui->seOnNextBool(true);
        }
        EXPECT_EQ(Ads_Manager::orbixInterstitials, c.orbix) << c.placement << c.orbixOn;
        EXPECT_EQ(Ads_Manager::mediationInterstitials, c.mediation) << c.placement << c.orbixOn;
        EXPECT_EQ(prefs().getInt(keys::IsAdNumber), c.isAdNumber) << c.placement << c.orbixOn;
        engine.loadScene(0);
        engine.applyPendingLoad();
    }
}

}  // namespace
