// App-open ads of both networks: the first-launch ad, expiry, one full-screen ad at a time and
// the rule that runs when the game gets the focus back.
#include <chrono>
#include <string>

#include "platform/engine/audio/audio.h"
#include "platform/engine/clock.h"
#include "state/PrefKeys.h"
#include "tests/ads/ads_fixture.h"

using namespace adtest;
using svc::AdFormat;

namespace {

constexpr const char* kAppOpen = "00000000000000c1";
constexpr const char* kOrbixAppOpen = "orbix-appopen";

struct AppOpen : AdsFixture {
    // The scene's fields are written before the remote answer, so the controller has both when it
    // decides what to load. The first 0.1 s lets the request go out; the 2 s after the answer
    // cover network start-up and ordinary loads. Tests thus begin about 2.1 s in, when a launch ad
    // may already have shown.
    void begin(const std::string& remoteJson, bool orbixSlots = false, bool inMainMenu = true) {
        create();
        ads->VexaAppOpen = kAppOpen;
        ads->ORBIX_ID.ORBIX_AppOpen_AD_ID = kOrbixAppOpen;
        ads->isOrbixAppOpen = orbixSlots;
        fetcher->Isinmainmenu = inMainMenu;
        engine().runFor(0.1);
        transport->answer(remoteJson);
        engine().runFor(2.0);
    }
    // The player leaves the game and comes back.
    void leaveAndReturn() {
        engine().setFocus(false);
        engine().setFocus(true);
    }
    // A running total for this game, so tests that begin after a launch ad take it as before and
    // check the difference.
    std::int64_t shown(const char* network) { return count(network, AdFormat::AppOpen).shown; }
    eng::Audio& audio() { return engine().service<eng::Audio>(); }
};

constexpr const char* kResumeVexa =
    R"({"IsAdShow": true, "isShowAppOpen": true, "IsAppOpenOnResume": true, "AppOpenTimes": 10})";

TEST_F(AppOpen, BlockedMediationAdIsSetUpButNeverLoadsNorShows) {
    begin(R"({"IsAdShow": true, "isShowAppOpen": true, "OrbixFirsAppOpen": true,
              "MainMenu2ndVexaAppOpen": true, "ShowVexaAppOpenOnClose": false})");
    EXPECT_TRUE(said("Initial AppOpen Vexa"));
    // Asking outright must not lift the block: the log line proves the ad was set up, yet a show
    // call starts no load either, so requested stays at 0.
    ads->ShowAppOpen();
    engine().runFor(3.0);
    EXPECT_EQ(count("Vexa", AdFormat::AppOpen).requested, 0);
    EXPECT_EQ(shown("Vexa"), 0);
}

// The launch ad comes up by loading, with no show call here. Its successor is loaded after the
// dismissal, which makes two requests, but it then waits for a trigger of its own, so the shown
// count stays at 1.
TEST_F(AppOpen, FirstLaunchAdIsShownOncePerRun) {
    begin(R"({"IsAdShow": true, "isShowAppOpen": true})");
    engine().runFor(3.0);
    EXPECT_EQ(shown("Vexa"), 1);
    EXPECT_TRUE(said("First App Open Show"));
    engine().runFor(30.0);  // dismissed and loaded again
    EXPECT_EQ(count("Vexa", AdFormat::AppOpen).requested, 2);
    EXPECT_EQ(shown("Vexa"), 1);
}

TEST_F(AppOpen, BothSlotsLoadingAtLaunchShowOneAdNotTwoAtOnce) {
    begin(R"({"IsAdShow": true, "OrbixFirsAppOpen": true, "OrbixSecondAppOpen": true})", true);
    engine().runFor(0.5);
    // Both slots ask at launch, hence two requests. The one that is ready second finds the other
    // on screen and is refused, and the 30 s that follow show that a refused ad is not kept to
    // appear later.
    EXPECT_EQ(count("Orbix", AdFormat::AppOpen).requested, 2);
    EXPECT_EQ(shown("Orbix"), 1);
    EXPECT_TRUE(said("another full-screen ad is up"));
    engine().runFor(30.0);
    EXPECT_EQ(shown("Orbix"), 1);
}

TEST_F(AppOpen, AfterAnInterstitialBothSlotsAskedStillOnlyOneShows) {
    begin(R"({"IsAdShow": true, "IsShowAppOpenOnIntersitialClose": true, "IsShowOrbixOnclose": true,
              "OrbixSecondAppOpen": true})",
          true);
    engine().runFor(10.0);  // the second slot's first-launch ad has come and gone
    const auto before = shown("Orbix");
    engine().prefs().setInt(keys::IsAdNumber, 1);
    Ads_Manager::ShowInterstitial();
    engine().runFor(3.0);
    EXPECT_EQ(count("Vexa", AdFormat::Interstitial).shown, 1);
    EXPECT_TRUE(said("ShowAppOpenOnCloseTrue"));
    // With both switches on, the end of the interstitial asks both slots; without the
    // one-at-a-time rule the count would be before + 2.
    EXPECT_EQ(shown("Orbix"), before + 1);
}

TEST_F(AppOpen, SlotAdOlderThanFourHoursIsNotShownAndIsLoadedAgain) {
    struct Case {
        double secondsPastExpiry;
        bool shownAgain;
    } cases[] = {{-1.0, true}, {1.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsPastExpiry);
        SetUp();
        // The server would keep it for days: the four hours are the game's own rule.
        server().scriptLoad(kOrbixAppOpen, {true, 0.5, "NoFill", false, 1e6});
        begin(R"({"IsAdShow": true, "IsShowOrbixOnclose": true})", true);
        // The expiry is empty until an ad has loaded, and the frame below dereferences it, so the
        // case must stop here if there is none.
        ASSERT_TRUE(ads->appOpenExpireTime);
        ASSERT_EQ(shown("Orbix"), 0);  // not the first-launch ad: that one is off
        // The calendar jumping ahead changes nothing; the age is on the monotonic clock.
        engine().clock().advance(std::chrono::hours(5));
        // One long frame lands 1 s short of the expiry or 1 s past it. With the expiry at 14401.0
        // and the clock at 2.1, it would last 14397.9 s or 14399.9 s.
        engine().frame(*ads->appOpenExpireTime - engine().time().exactRealtime() +
                       c.secondsPastExpiry);
        ads->ShowOrbixAppOpenAd();
        engine().runFor(0.1);
        EXPECT_EQ(shown("Orbix"), c.shownAgain ? 1 : 0);
        EXPECT_EQ(count("Orbix", AdFormat::AppOpen).requested, c.shownAgain ? 1 : 2);
        TearDown();
    }
}

TEST_F(AppOpen, OneLoadInFlightPerSlot) {
    server().scriptLoad(kOrbixAppOpen, {true, 5.0});
    begin(R"({"IsAdShow": true, "IsShowOrbixOnclose": true})", true);
    // The 5 s load is still running after begin(), so both calls arrive while the first request is
    // open and must add none. The 6 s run then outlasts the load.
    ads->LoadOrbixAppOpenAd();
    ads->ShowOrbixAppOpenAd();  // asks for one when none is there
    engine().runFor(6.0);
    EXPECT_EQ(count("Orbix", AdFormat::AppOpen).requested, 1);
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
}

TEST_F(AppOpen, ResumePacingTenSecondsNoElevenYes) {
    begin(kResumeVexa, false, false);
    engine().runFor(5.0);  // the first-launch ad has closed and its successor loaded
    const auto before = shown("Vexa");
    ads->setTime1ForAds();
    // No frame runs in leaveAndReturn(), so the first return comes 10 s after setTime1ForAds() and
    // is too early. The second comes at about 11.1 s, the 0.1 s run included, and shows the ad.
    engine().frame(10.0);
    leaveAndReturn();
    engine().runFor(0.1);
    EXPECT_EQ(shown("Vexa"), before);
    engine().frame(1.0);
    leaveAndReturn();
    engine().runFor(0.1);
    EXPECT_EQ(shown("Vexa"), before + 1);
}

TEST_F(AppOpen, BackFromARewardedVideoTheFirstReturnOnlyClearsTheFlag) {
    begin(kResumeVexa, false, false);
    engine().runFor(20.0);
    const auto before = shown("Vexa");
    int paid = 0;
    Ads_Manager::ShowRewardedVideo([&paid] { ++paid; });
    engine().runFor(3.0);  // watched, paid, closed: the focus came back
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_EQ(shown("Vexa"), before);
    leaveAndReturn();
    engine().runFor(0.1);
    EXPECT_EQ(shown("Vexa"), before + 1);
}

TEST_F(AppOpen, ResumeRuleStopsWhereItShould) {
    // The rows give the order of the rule's checks. Without focus, or in the main menu, it stops
    // before touching anything. Past these it unpauses the sound, then stops if firstOpen is set
    // and leaves the return flag alone. Next, a set flag is cleared in place of showing an ad.
    // What remains shows one.
    struct Case {
        const char* name;
        bool inMainMenu;
        bool gained;
        bool firstStillSet;
        bool returnFlag;
        bool shows, flagAfter, audioPausedAfter;
    } cases[] = {
        {"in the main menu", true, true, false, true, false, true, true},
        {"focus lost", false, false, false, true, false, true, true},
        {"no app-open ad loaded yet", false, true, true, true, false, true, false},
        {"back from our own ad", false, true, false, true, false, false, false},
        {"a real return", false, true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        begin(kResumeVexa, false, c.inMainMenu);
        engine().runFor(20.0);
        const auto before = shown("Vexa");
        Ads_Manager::firstOpen = c.firstStillSet;
        Ads_Manager::OppenApp_Not_Shown = c.returnFlag;
        audio().setPaused(true);
        engine().setFocus(c.gained);
        engine().runFor(0.1);
        EXPECT_EQ(shown("Vexa"), before + (c.shows ? 1 : 0));
        EXPECT_EQ(Ads_Manager::OppenApp_Not_Shown, c.flagAfter);
        EXPECT_EQ(audio().paused(), c.audioPausedAfter);
        TearDown();
    }
}

// A return does not undo a pause the game made itself: with the time scale at 0 the sound stays
// off. Once the scale is 1 again, the same return switches it on.
TEST_F(AppOpen, APausedGameStaysPausedOnResume) {
    begin(kResumeVexa, false, false);
    engine().runFor(20.0);
    engine().time().setTimeScale(0.0f);  // under the pause panel or an offer
    audio().setPaused(true);
    Ads_Manager::OppenApp_Not_Shown = true;
    leaveAndReturn();
    EXPECT_TRUE(audio().paused());
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    engine().time().setTimeScale(1.0f);
    leaveAndReturn();
    EXPECT_FALSE(audio().paused());
}

}  // namespace

namespace {

TEST_F(AppOpen, ClosingWithASlotStillLoadingEndsCleanly) {
    server().scriptLoad(kOrbixAppOpen, {true, 60.0});
    begin(R"({"IsAdShow": true, "IsShowOrbixOnclose": true})", true);
    // These two conditions make sure the load is really in flight at the teardown: asked for, and
    // with 60 s scripted, not yet answered.
    ASSERT_EQ(count("Orbix", AdFormat::AppOpen).requested, 1);
    ASSERT_EQ(count("Orbix", AdFormat::AppOpen).filled, 0);
    own.reset();  // the ad server goes with the load in flight; this used to free twice
    EXPECT_EQ(Ads_Manager::Instance.get(), nullptr);
}

}  // namespace
