#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/services/ad_engine.h"
#include "platform/services/remote_config_service.h"
#include "state/ClassWideState.h"
#include "tests/platform/services/services_fixture.h"

namespace adtest {

// A fetch that answers only when the test says so.
class ManualTransport : public svc::FetchTransport {
public:
    void fetch(const std::string& url, Done done) override {
        lastUrl = url;
        pending = std::move(done);
    }
    void answer(std::optional<std::string> body, std::string error = "") {
        auto d = std::move(pending);
        pending = nullptr;
        if (d) d(std::move(body), std::move(error));
    }
    std::string lastUrl;
    Done pending;
};

// Every load fills after latency seconds, every full-screen ad stays up two seconds.
inline svc::AdsBehaviour steadyBehaviour(double fill = 1.0, double latency = 0.5) {
    return svctest::steady(fill, latency);
}

inline constexpr const char* kInter = "00000000000000a1";
inline constexpr const char* kRewarded = "00000000000000a2";
inline constexpr const char* kOrbixInter = "orbix-inter";

// The splash's ad object, with the fetch answered by hand and steady networks.
struct AdsFixture : ::testing::Test {
    std::unique_ptr<eng::Engine> own;
    eng::Engine& engine() { return *own; }
    Ads_Manager* ads = nullptr;
    RemoteConfigurationSetting* fetcher = nullptr;
    ManualTransport* transport = nullptr;

    void SetUp() override {
        resetClassWideState();
        own = std::make_unique<eng::Engine>();
        engine().log().setSink(eng::Log::silent());
        engine().service<svc::AdEngine>().setBehaviour(steadyBehaviour());
        auto owned = std::make_unique<ManualTransport>();
        transport = owned.get();
        engine().service<svc::RemoteConfigService>().setTransport(std::move(owned));
    }
    void TearDown() override { resetClassWideState(); }

    void create(int memoryMB = 2048) {
        engine().service<eng::Device>().setSystemMemoryMB(memoryMB);
        auto& object = engine().create("AdsManager");
        ads = &object.addComponent<Ads_Manager>();
        fetcher = &object.addComponent<RemoteConfigurationSetting>();
        fetcher->adsManager = *ads;
        ads->remoteSetting = *fetcher;
        ads->VexaInterstitial = kInter;
        ads->VexaRewarded = kRewarded;
        ads->ORBIX_ID.ORBIX_INTERTITIAL_AD_ID = kOrbixInter;
        auto& notice = engine().create("NoAdLoaded", object);
        notice.setActive(false);
        ads->NoAdLoaded = notice;
        engine().frame();
    }
    // Creates the controller, answers its fetch and lets both networks come up.
    void startWith(const std::string& remoteJson = R"({"IsAdShow": true})", int memoryMB = 2048) {
        create(memoryMB);
        engine().runFor(0.1);
        transport->answer(remoteJson);
        engine().runFor(2.0);
    }
    void offline(bool off) {
        engine().service<eng::Device>().setReachability(off ? eng::Reachability::NotReachable
                                                          : eng::Reachability::ViaLocalArea);
    }
    svc::AdEngine& server() { return engine().service<svc::AdEngine>(); }
    const svc::AdCounters& count(const char* network, svc::AdFormat f) {
        return server().counters(network, f);
    }
    bool said(const std::string& fragment) { return engine().log().seen(fragment); }
};

}  // namespace adtest

namespace adtest {

// A started controller on steady networks, for tests of the screens that ask for videos.
// before runs ahead of the start, for the fields a test needs set.
inline Ads_Manager& installAds(eng::Engine& engine, double latency = 0.5,
                               const std::function<void(Ads_Manager&)>& before = {}) {
    engine.service<svc::AdEngine>().setBehaviour(steadyBehaviour(1.0, latency));
    auto& object = engine.create("AdsManager");
    auto& ads = object.addComponent<Ads_Manager>();
    ads.VexaInterstitial = kInter;
    ads.VexaRewarded = kRewarded;
    if (before) before(ads);
    engine.frame();
    ads.InitializeVexa();
    engine.runFor(2.0);
    return ads;
}

// Plays the video being shown until it pays; false when it never does.
inline bool watchVideo(eng::Engine& engine) {
    const auto before = Ads_Manager::rewarded;
    for (int i = 0; i < 600 && Ads_Manager::rewarded == before; ++i) engine.frame();
    return Ads_Manager::rewarded > before;
}

}  // namespace adtest

namespace adtest {

// Videos the test settles by hand, on a controller whose loads fill at once: hold() keeps the
// next rewarded video up until reward() or close(); failNext() makes it fail to display.
class HeldVideos {
public:
    explicit HeldVideos(eng::Engine& engine) : engine_(engine) {
        if (Ads_Manager::Instance) return;
        // One left over from before the class-wide state was reset goes first.
        if (auto* old = engine.find("AdsManager", true)) {
            engine.destroy(*old);
            engine.frame();
        }
        installAds(engine, 0.0);
    }
    void hold() {
        svc::ShowOutcome o;
        o.held = true;
        server().scriptShow(kRewarded, o);
    }
    void failNext() {
        svc::ShowOutcome o;
        o.displayFail = true;
        server().scriptShow(kRewarded, o);
    }
    bool up() const { return engine_.service<svc::AdEngine>().heldShowUp(); }
    void reward() { end(svc::AdEngine::HeldEnd::WatchedToTheEnd); }
    void close() { end(svc::AdEngine::HeldEnd::ClosedEarly); }
    // Lets the failure, the close or the next load arrive.
    void settle() {
        for (int i = 0; i < 3; ++i) engine_.frame();
    }

private:
    svc::AdEngine& server() { return engine_.service<svc::AdEngine>(); }
    void end(svc::AdEngine::HeldEnd how) {
        EXPECT_TRUE(server().endHeldShow(how)) << "no video up";
        settle();
    }
    eng::Engine& engine_;
};

}  // namespace adtest
