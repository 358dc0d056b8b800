/*
 * Gives the ad tests a predictable server and a record of what it reports. steady() builds a
 * behaviour with fixed latency, and ServerFixture installs it on a fresh engine before each test.
 * A test passes a Heard's listener to a load, advances simulated time, and then queries the
 * recorded events.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/services/ad_engine.h"

namespace svctest {

// Every load fills after latency seconds and every full-screen ad stays up two seconds, so a
// test reads the ad server's rules without the policy's dice.
inline svc::AdsBehaviour steady(double fill = 1.0, double latency = 0.5) {
    svc::AdsBehaviour b;
    // The latency is given as both lower and upper bound, so there is no spread to draw from.
    for (auto f : {svc::AdFormat::Banner, svc::AdFormat::MRec, svc::AdFormat::Interstitial,
                   svc::AdFormat::Rewarded, svc::AdFormat::AppOpen})
        b.formats[f] = {fill, latency, latency, 3600, 0.02, 0, 0, 0, 2.0};
    b.errorMix = {{"NoFill", 1.0}};
    b.sources = {"SimNetworkA"};
    return b;
}

// What a listener heard, in order.
struct Heard {
    std::vector<svc::AdEvent> events;
    svc::AdEngine::Listener listener() {
        // Captures this, so the Heard must stay in place and outlive any ad that still reports to
        // it.
        return [this](const svc::AdEvent& e) { events.push_back(e); };
    }
    std::vector<svc::AdEvent::Kind> kinds() const {
        std::vector<svc::AdEvent::Kind> k;
        for (const auto& e : events) k.push_back(e.kind);
        return k;
    }
    int count(svc::AdEvent::Kind kind) const {
        int n = 0;
        for (const auto& e : events) n += e.kind == kind;
        return n;
    }
    // Points into events, so it holds until the next event is added. Null when no such event was
    // heard.
    const svc::AdEvent* last(svc::AdEvent::Kind kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }
};

struct ServerFixture : ::testing::Test {
    std::unique_ptr<eng::Engine> own = std::make_unique<eng::Engine>();
    eng::Engine& engine() { return *own; }
    svc::AdEngine& server() { return engine().service<svc::AdEngine>(); }

    void SetUp() override {
        engine().log().setSink(eng::Log::silent());
        server().setBehaviour(steady());
    }
    void offline(bool off) {
        engine().service<eng::Device>().setReachability(off ? eng::Reachability::NotReachable
                                                          : eng::Reachability::ViaLocalArea);
    }
    // Loads unit and lets it fill.
    void ready(const std::string& unit, svc::AdFormat format, Heard& heard,
               const std::string& network = "NetA") {
        ASSERT_TRUE(server().load(network, unit, format, heard.listener()));
        // Just past the 0.5 seconds of steady(). A test that sets a longer latency has to wait by
        // itself, as the check below would fail. A failed assertion here leaves this helper, not
        // the calling test.
        engine().runFor(0.6);
        ASSERT_TRUE(server().isReady(unit)) << unit;
    }
};

}  // namespace svctest
