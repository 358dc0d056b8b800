/*
 * Checks that a banner counts one impression when shown and one more for each 30-second refresh
 * while it stays up, by running engine time forward and reading the ad server's counters.
 */
#include "platform/services/mediation_sdk.h"
#include "tests/platform/services/services_fixture.h"

namespace {

using ViewRefresh = svctest::ServerFixture;

TEST_F(ViewRefresh, AViewOnScreenEarnsAnImpressionEachRefreshAndNoneOffScreen) {
    auto& vexa = engine().service<svc::MediationSdk>();
    vexa.setRefreshSeconds(30.0);
    vexa.createBanner("banner", svc::AdPosition::TopCenter);
    engine().runFor(0.6);
    const auto impressions = [this] {
        return server().counters(svc::MediationSdk::kNetwork, svc::AdFormat::Banner).shown;
    };
    vexa.showView("banner");
    ASSERT_TRUE(server().visible("banner"));
    EXPECT_EQ(impressions(), 1);
    vexa.showView("banner");  // already up: nothing more
    // Refreshes fall 30 and 60 seconds after the showing, so 61 seconds take the count from 1 to
    // 3.
    engine().runFor(61.0);
    EXPECT_EQ(impressions(), 3);
    // Down and up again between two refreshes: only the new stay's timer runs.
    engine().runFor(10.0);
    vexa.hideView("banner");
    vexa.showView("banner");
    EXPECT_EQ(impressions(), 4);
    // The old stay's next refresh would fall 19 seconds into this run, the new stay's one second
    // after it ends.
    engine().runFor(29.0);
    EXPECT_EQ(impressions(), 4) << "the old stay's refresh came due and must not count";
    engine().runFor(2.0);
    EXPECT_EQ(impressions(), 5);
    vexa.hideView("banner");
    engine().runFor(120.0);
    EXPECT_EQ(impressions(), 5);
    EXPECT_NEAR(server().counters(svc::MediationSdk::kNetwork, svc::AdFormat::Banner).revenue, 5 * 0.02,
                1e-9);
}

}  // namespace
