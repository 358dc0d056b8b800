// Both banners and the medium rectangle: how they are created, when they come on screen, how
// they move, and what their revenue reports.
#include <algorithm>
#include <limits>
#include <string>
#include <variant>

#include "platform/services/mediation_sdk.h"
#include "platform/services/reporting.h"
#include "tests/ads/ads_fixture.h"

using namespace adtest;
using svc::AdFormat;
using svc::AdPosition;

namespace {

constexpr const char* kBanner = "00000000000000b1";
constexpr const char* kBanner2 = "00000000000000b2";
constexpr const char* kMRec = "00000000000000b3";

struct Banners : AdsFixture {
    // The controller with its banner units; the scene's fields are set before the fetch.
    void begin(const std::string& remoteJson, bool showOnLoad = true, bool doubleBanner = false) {
        create();
        ads->VexaBanner = kBanner;
        ads->VexaBanner2 = kBanner2;
        ads->VexaMRec = kMRec;
        ads->isShowBanner = showOnLoad;
        ads->isDoubleBannerBanner = doubleBanner;
        // The controller turns these numbers into screen positions. The tests below see 7 become
        // BottomCenter, 8 BottomRight, 0 TopLeft, 2 TopRight and 3 Centered.
        ads->_BannerPosition = 7;
        ads->_BannerPosition2 = 8;
        engine().runFor(0.1);
        // No time runs after the answer, so a test can still step in between a banner's request
        // and its load.
        transport->answer(remoteJson);
    }
    svc::MediationSdk& vexa() { return engine().service<svc::MediationSdk>(); }
    bool onScreen(const char* unit) { return server().visible(unit); }
    // Compares whole lines, because "Show Banner" is also the start of "Show Banner2" and a search
    // for part of a line would take one for the other.
    bool saidExactly(const std::string& line) {
        const auto& lines = engine().log().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(Banners, AdaptiveStaysTopCentreAndDoesNotMoveOtherwiseItIsWhereTheSceneSays) {
    begin(R"({"IsAdShow": true, "VexaBanner1": true, "AdBannerAdaptive": true})");
    engine().runFor(2.0);
    // The pointer is read again after the move, so it has to be the live view and not a copy of
    // its first state.
    const svc::AdView* view = vexa().view(kBanner);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->position, AdPosition::TopCenter);
    EXPECT_EQ(view->extras.at("adaptive_banner"), "true");
    EXPECT_EQ(view->background, (svc::Rgba{0, 0, 0, 1}));
    EXPECT_FALSE(view->width);
    EXPECT_TRUE(onScreen(kBanner));
    // Position 8 would be BottomRight, but an adaptive banner drops the call before the log line
    // for a new position, and it stays on screen.
    ads->ResetBannerPos(8);
    EXPECT_EQ(view->position, AdPosition::TopCenter);
    EXPECT_FALSE(said("Show Banner on New Position"));
    EXPECT_TRUE(onScreen(kBanner));
}

TEST_F(Banners, FixedBannerIsCreatedAtItsPositionThreeHundredWideAndMoves) {
    begin(R"({"IsAdShow": true, "VexaBanner1": true})");
    engine().runFor(2.0);
    const svc::AdView* view = vexa().view(kBanner);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->position, AdPosition::BottomCenter);
    EXPECT_EQ(view->extras.at("adaptive_banner"), "false");
    EXPECT_EQ(view->width, 300);
    ads->ResetBannerPos(0);
    EXPECT_EQ(view->position, AdPosition::TopLeft);
    EXPECT_TRUE(onScreen(kBanner));
    ads->HideBannerVexa();
    EXPECT_FALSE(onScreen(kBanner));
    EXPECT_TRUE(said("Hide Banner"));
}

// Each row after the first switches off one guard, so a banner wrongly on screen points at the
// guard that gave way. A remote VexaBanner1 of false keeps the banner from being created at all;
// the other guards leave it created but hidden.
TEST_F(Banners, ShownOnLoadOnlyWhenEveryGuardHolds) {
    struct Case {
        const char* name;
        bool showOnLoad;
        const char* json;
        bool offlineBeforeLoad;
        bool created, shown;
    } cases[] = {
        {"all on", true, R"({"IsAdShow": true, "VexaBanner1": true})", false, true, true},
        {"scene keeps it hidden", false, R"({"IsAdShow": true, "VexaBanner1": true})", false, true,
         false},
        {"ads off remotely", true, R"({"IsAdShow": false, "VexaBanner1": true})", false, true, false},
        {"banner off remotely", true, R"({"IsAdShow": true, "VexaBanner1": false})", false, false,
         false},
        {"offline when it loads", true, R"({"IsAdShow": true, "VexaBanner1": true})", true, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        begin(c.json, c.showOnLoad);
        engine().runFor(0.7);  // the network is up and the banner requested, not yet loaded
        if (c.offlineBeforeLoad) offline(true);
        engine().runFor(2.0);
        EXPECT_EQ(vexa().view(kBanner) != nullptr, c.created);
        EXPECT_EQ(onScreen(kBanner), c.shown);
        // isBannerShowing follows loading, not visibility. In the offline row the banner exists
        // and the flag is true while nothing is on screen, which is why it is compared with
        // created and not with shown.
        EXPECT_EQ(ads->isBannerShowing, c.created);
        TearDown();
    }
}

TEST_F(Banners, SecondBannerAloneStillMarksTheFirstLoadedButOnlyItselfShows) {
    begin(R"({"IsAdShow": true, "VexaBanner1": false, "VexaBanner2": true})", true, true);
    engine().runFor(2.0);
    EXPECT_EQ(vexa().view(kBanner), nullptr);
    const svc::AdView* second = vexa().view(kBanner2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->position, AdPosition::BottomRight);
    EXPECT_EQ(second->extras.at("adaptive_banner"), "true");
    EXPECT_TRUE(onScreen(kBanner2));
    EXPECT_TRUE(ads->isBanner2Showing);
    EXPECT_TRUE(ads->isBannerShowing);  // both handler sets hear every banner unit
    // The first banner's flag is set although it has no view, so its show line must be missing:
    // hearing the second unit load must not make the controller try to show the first.
    EXPECT_FALSE(saidExactly("Show Banner"));
    EXPECT_TRUE(saidExactly("Show Banner2"));
    EXPECT_EQ(count("Vexa", AdFormat::Banner).requested, 1);
    ads->ResetBanner2Pos(3);
    EXPECT_EQ(second->position, AdPosition::Centered);
    EXPECT_TRUE(onScreen(kBanner2));
    ads->HideBanner2Vexa();
    EXPECT_FALSE(onScreen(kBanner2));
}

TEST_F(Banners, AFailedBannerIsTriedAgainByTheSdkAndComesUpWhenItLoads) {
    // The script makes the first load fail. The retry is the second request counted at the end,
    // and it needs no call from the test.
    server().scriptLoad(kBanner, {false, 0.5, "NoFill"});
    begin(R"({"IsAdShow": true, "VexaBanner1": true})");
    engine().runFor(2.0);
    EXPECT_TRUE(said("Banner ad failed to load with error code: NoFill"));
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_FALSE(onScreen(kBanner));
    engine().runFor(30.0);
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_TRUE(onScreen(kBanner));
    EXPECT_EQ(count("Vexa", AdFormat::Banner).requested, 2);
}

TEST_F(Banners, RectangleComesOnlyWithItsPanelNeverByItselfAfterALateLoad) {
    server().scriptLoad(kMRec, {true, 5.0});
    begin(R"({"IsAdShow": true, "AdMrec": true})");
    engine().runFor(1.0);
    ads->ShowMRecAdsVexa();  // the panel comes up before the rectangle has loaded
    engine().runFor(6.0);
    // isMRecShowing says that the rectangle has loaded, not that it is visible. The earlier show
    // call is not remembered, so the panel has to ask again; otherwise the rectangle could appear
    // after its panel had closed.
    EXPECT_TRUE(ads->isMRecShowing);
    EXPECT_FALSE(onScreen(kMRec));
    ads->ShowMRecAdsVexa();
    EXPECT_TRUE(onScreen(kMRec));
    EXPECT_EQ(vexa().view(kMRec)->position, AdPosition::BottomLeft);
    ads->HideMRecAdsVexa();
    EXPECT_FALSE(onScreen(kMRec));
    // Moving the rectangle also shows it, even though it was hidden just before.
    ads->ResetMediumBannerPos(2);
    EXPECT_TRUE(onScreen(kMRec));
    EXPECT_EQ(vexa().view(kMRec)->position, AdPosition::TopRight);
}

TEST_F(Banners, RectangleStaysOffWhileAdsAreSwitchedOffOrTheDeviceIsOffline) {
    for (bool adsOff : {true, false}) {
        SCOPED_TRACE(adsOff ? "ads off" : "offline");
        SetUp();
        begin(adsOff ? R"({"IsAdShow": false, "AdMrec": true})" : R"({"IsAdShow": true, "AdMrec": true})");
        engine().runFor(2.0);
        ASSERT_TRUE(ads->isMRecShowing);
        // The connection goes after the load, so the refusal tested is that of the show call and
        // not a failed load. With ads switched off the rectangle loads as well and is refused at
        // the same point.
        if (!adsOff) offline(true);
        ads->ShowMRecAdsVexa();
        EXPECT_FALSE(onScreen(kMRec));
        TearDown();
    }
}

TEST_F(Banners, RevenueOfEachViewIsReportedOnceAndAnUnknownOneNotAtAll) {
    svc::ShowOutcome unknown;
    // NaN marks a revenue that is not known. It must reach neither analytics nor attribution,
    // which leaves two reports for three views.
    unknown.revenue = std::numeric_limits<double>::quiet_NaN();
    server().scriptShow(kBanner2, unknown);
    begin(R"({"IsAdShow": true, "VexaBanner1": true, "VexaBanner2": true, "AdMrec": true})", true,
          true);
    engine().runFor(2.0);
    // The rectangle has no impression to report until it is shown, whereas the banners came up
    // when they loaded.
    ads->ShowMRecAdsVexa();
    engine().runFor(0.5);
    const auto& events = engine().service<svc::Analytics>().events();
    int banner = 0, banner2 = 0, mrec = 0;
    for (const auto& e : events) {
        if (e.name != "ad_impression") continue;
        // The ad unit is read by its place, third among the parameters of ad_impression. Changing
        // their order breaks this loop, and std::get throws if that value is not a string.
        const auto& unit = std::get<std::string>(e.params.at(2).second);
        banner += unit == kBanner;
        banner2 += unit == kBanner2;
        mrec += unit == kMRec;
    }
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(banner2, 0);
    EXPECT_EQ(mrec, 1);
    EXPECT_EQ(engine().service<svc::Attribution>().reports().size(), 2u);
    EXPECT_TRUE(said("Ad revenue not reported"));
}

TEST_F(Banners, ATappedViewTellsTheControllerTheGameWillComeBackFromAnAd) {
    svc::ShowOutcome tapped;
    tapped.click = true;
    server().scriptShow(kBanner, tapped);
    server().scriptShow(kMRec, tapped);
    begin(R"({"IsAdShow": true, "VexaBanner1": true, "AdMrec": true})");
    engine().runFor(2.0);
    EXPECT_TRUE(said("Banner ad clicked"));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    // Cleared by hand, or the flag left by the banner's tap would let the rectangle's check pass
    // without a tap of its own.
    Ads_Manager::OppenApp_Not_Shown = false;
    ads->ShowMRecAdsVexa();
    engine().runFor(0.5);
    EXPECT_TRUE(said("MRec ad clicked"));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_EQ(count("Vexa", AdFormat::Banner).clicked, 1);
    EXPECT_EQ(count("Vexa", AdFormat::MRec).clicked, 1);
}

}  // namespace
