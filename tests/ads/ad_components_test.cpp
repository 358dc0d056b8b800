// The small ad pieces placed on screens: the interstitial panel, the medium-rectangle panel,
// the ads consent notice, the watch-video button faces and the analytics events.
#include <string>

#include <gtest/gtest.h>

#include "ads/AdsConsentFirstController.h"
#include "ads/Ads_Manager.h"
#include "ads/GAnalytics.h"
#include "ads/RemoteConfigurationSetting.h"
#include "ads/ShowIntersitial.h"
#include "ads/ShowMediumRectangle.h"
#include "ads/WatchvideotoGetcoins.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/ad_engine.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"
#include "tests/ads/ads_fixture.h"

namespace {

// Runs ad components on a real engine holding two empty scenes, by switching their objects on and
// off, stepping frames and calling their button methods. Results are read back from Ads_Manager's
// counters, the ad server, the stored preferences, the device and the log. The counters and
// Instance pointers are static and outlive an engine, so class-wide state is reset on both sides
// of a test. The closing reset runs in the destructor body, while the engine member is still
// alive.
class AdComponents : public ::testing::Test {
protected:
    AdComponents() {
        resetClassWideState();
        engine.log().setSink({});
        eng::BuildList list;
        for (int i = 0; i < 2; ++i) list.add("Scene" + std::to_string(i), [](eng::Engine&) {});
        engine.setBuildList(std::move(list));
    }
    ~AdComponents() override { resetClassWideState(); }

    // Asks for the load, applies it at once and then runs one frame, so that a test can check the
    // new scene straight after the call.
    void loadScene(int index) {
        engine.loadScene(index);
        engine.applyPendingLoad();
        engine.frame();
    }

    eng::Engine engine;
};

// The panel is inactive before the component is added, so the first frame must leave the counter
// at 0. Two activations then have to count 1 and 2, which a request made only at first start would
// fail.
TEST_F(AdComponents, InterstitialPanelAsksEachTimeItComesUp) {
    eng::GameObject& panel = engine.create("AdBreak");
    panel.setActive(false);
    panel.addComponent<ShowIntersitial>();
    engine.frame();
    EXPECT_EQ(Ads_Manager::mediationInterstitials, 0);
    engine.prefs().setInt(keys::IsAdNumber, 1);  // left by an earlier placement
    for (int shown = 1; shown <= 2; ++shown) {
        panel.setActive(true);
        engine.frame();
        panel.setActive(false);
        EXPECT_EQ(Ads_Manager::mediationInterstitials, shown);
    }
    EXPECT_EQ(Ads_Manager::orbixInterstitials, 0);
    // The fallback of -1 tells a stored 0 from a missing key: the 1 written above has to be
    // overwritten, not deleted.
    EXPECT_EQ(engine.prefs().getInt(keys::IsAdNumber, -1), 0);
}

TEST_F(AdComponents, MediumRectangleFollowsItsPanelAndLeavesWithItsScene) {
    constexpr const char* kMRec = "00000000000000a3";
    // The fetched switches, on an object that never starts a fetch of its own.
    eng::GameObject& switches = engine.create("Switches");
    // The object has to be inactive before the component goes on, or the next frame could start
    // it. Its AdMrec field stays readable through the controller's reference.
    switches.setActive(false);
    auto& setting = switches.addComponent<RemoteConfigurationSetting>();
    setting.AdMrec = true;
    // Keeps the switch alive through the load below, so the rectangle's disappearance there comes
    // from the panel leaving and not from a lost setting.
    engine.keepAcrossLoads(switches);
    adtest::installAds(engine, 0.5, [&](Ads_Manager& a) {
        a.VexaMRec = kMRec;
        a.remoteSetting = setting;
    });
    const auto& server = engine.service<svc::AdEngine>();
    eng::GameObject& panel = engine.create("Store");
    panel.setActive(false);
    panel.addComponent<ShowMediumRectangle>();
    engine.frame();
    EXPECT_FALSE(server.visible(kMRec));
    panel.setActive(true);
    EXPECT_TRUE(server.visible(kMRec));
    panel.setActive(false);
    EXPECT_FALSE(server.visible(kMRec));
    // Shown again first, so that the scene load is what has to take the rectangle down. Up to here
    // visibility changes inside setActive, with no frame between the call and the check.
    panel.setActive(true);
    loadScene(1);
    EXPECT_FALSE(server.visible(kMRec));
}

TEST_F(AdComponents, ConsentNotice) {
    eng::GameObject& splash = engine.create("Splash");
    eng::GameObject& notice = engine.create("Notice");
    auto& c = engine.create("Consent").addComponent<AdsConsentFirstController>();
    c.consent = notice;
    c.UserSplash = splash;
    c.PrivacyLink = "https://example.com/privacy";
    // Starting from a stopped clock makes the 1 expected below the controller's own doing.
    engine.time().setTimeScale(0.0f);
    engine.frame();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(notice.activeSelf());
    EXPECT_TRUE(splash.activeSelf());

    c.Consent();
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_FALSE(splash.activeSelf());
    c.Okbutton();
    EXPECT_EQ(engine.prefs().getInt(keys::ConsentAd), 1);
    EXPECT_FALSE(notice.activeSelf());
    EXPECT_TRUE(splash.activeSelf());

    eng::Device& device = engine.service<eng::Device>();
    device.setReachability(eng::Reachability::NotReachable);
    c.PrivacyOpen();
    EXPECT_TRUE(device.openedUrls().empty());
    device.setReachability(eng::Reachability::ViaCarrier);
    c.PrivacyOpen();
    // Two calls leave one opened address, so the offline one was dropped and not kept for later.
    // The assertion also guards the index on the next line.
    ASSERT_EQ(device.openedUrls().size(), 1u);
    EXPECT_EQ(device.openedUrls()[0], "https://example.com/privacy");
}

TEST_F(AdComponents, WatchVideoButtonShowsOneFace) {
    eng::GameObject& yes = engine.create("Available");
    eng::GameObject& no = engine.create("NotAvailable");
    auto& b = engine.create("Button").addComponent<WatchvideotoGetcoins>();
    b.AvailableBtn = yes;
    b.NotAvailablebtn = no;
    EXPECT_EQ(b.CurrencyCountToAward, 1000);
    // Going from false to true makes both faces change on the second round, so a method that only
    // ever switches one of them fails.
    for (const bool available : {false, true}) {
        b.CheckAvailable(available);
        EXPECT_EQ(yes.activeSelf(), available);
        EXPECT_EQ(no.activeSelf(), !available);
    }
}

TEST_F(AdComponents, AnalyticsEventsAndOneObjectForTheRun) {
    auto& first = engine.create("Analytics").addComponent<GAnalytics>();
    engine.frame();
    first.OpenGarageEventLog();
    first.MissionOrLevelStartedEventLog(3, "Mission");
    first.MissionOrLevelCompletedEventLog("Mission", 3, 900, false);
    first.MissionOrLevelCompletedEventLog("Mission", 4, 900, true);
    first.ItemPurchaseEventLog("SMG", 1500);
    first.LogEvent("Custom");
    // Level number and mode are joined into the name: ("Mission", 3, 900, false) gives
    // LC_Mission3_MS__Failed. The 900 and the price of 1500 do not appear in these names.
    for (const char* event : {"OpenGarage", "LevelStarted_GameMode_Mission3", "LC_Mission3_MS__Failed",
                              "LC_Mission4_MS__Successfull", "ItemPurchased_NameSMG", "Custom"})
        EXPECT_TRUE(engine.log().seen(std::string("Analytics event: ") + event)) << event;

    loadScene(1);
    ASSERT_TRUE(GAnalytics::Instance);
    EXPECT_EQ(GAnalytics::Instance.get(), &first);
    // Held as a Ref because the object is destroyed during the next frame: the Ref then tests
    // false, where a plain reference would dangle.
    eng::Ref<GAnalytics> second = engine.create("Analytics").addComponent<GAnalytics>();
    engine.frame();  // the next scene brought another: it goes
    EXPECT_FALSE(second);
    EXPECT_EQ(GAnalytics::Instance.get(), &first);
}

}  // namespace
