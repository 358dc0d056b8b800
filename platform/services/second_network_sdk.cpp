#include "platform/services/second_network_sdk.h"

#include "platform/engine/engine.h"

namespace svc {

SecondNetworkAd::SecondNetworkAd(AdEngine& ads, std::string unit, AdFormat format)
    : ads_(ads), unit_(std::move(unit)), format_(format) {}

SecondNetworkAd::~SecondNetworkAd() {
    if (!destroyed_) ads_.destroy(unit_);
}

bool SecondNetworkAd::canShow() const { return !destroyed_ && ads_.isReady(unit_); }

void SecondNetworkAd::show() {
    if (!destroyed_) ads_.show(unit_);
}

void SecondNetworkAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    ads_.destroy(unit_);
}

void SecondNetworkAd::handle(const AdEvent& e) {
    if (destroyed_) return;
    const auto keep = shared_from_this();  // a handler may drop the last reference
    switch (e.kind) {
        case AdEvent::Displayed:
            if (onOpened) onOpened();
            if (onImpression) onImpression();
            break;
        case AdEvent::Revenue:
            if (onPaid) onPaid("USD", e.revenue);
            break;
        case AdEvent::Clicked:
            if (onClicked) onClicked();
            break;
        case AdEvent::DisplayFailed:
            if (onFailedToShow) onFailedToShow(e.errorCode);
            break;
        case AdEvent::Hidden:
            if (onClosed) onClosed();
            break;
        default: break;
    }
}

SecondNetworkSdk::SecondNetworkSdk(eng::Engine& engine)
    : engine_(engine), ads_(engine.service<AdEngine>()),
      adapters_{{"com.orbix.mobileads.MobileAds", {1, "Ready"}},
                {"com.orbix.mediation.SimAdapter", {0, "Timeout"}}} {}

void SecondNetworkSdk::initialize(InitDone done) {
    engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime() + initLatency_},
                         [this, done = std::move(done)] {
                             if (done) done(adapters_);
                         });
}

void SecondNetworkSdk::loadInterstitial(const std::string& unit, LoadDone done) {
    load(unit, AdFormat::Interstitial, std::move(done));
}

void SecondNetworkSdk::loadAppOpen(const std::string& unit, LoadDone done) {
    load(unit, AdFormat::AppOpen, std::move(done));
}

void SecondNetworkSdk::load(const std::string& unit, AdFormat format, LoadDone done) {
    // Each load is its own handle on the ad server; the scripts of a unit still apply to it.
    const std::string handleUnit = unit.empty() ? std::string() : unit + "#" + std::to_string(nextHandle_++);
    auto ad = std::make_shared<SecondNetworkAd>(ads_, handleUnit, format);
    std::weak_ptr<SecondNetworkAd> weak = ad;
    // An ad still loading lives in its unit's listener; when that goes (the ad server closing
    // with the load in flight) the unit is already on its way out and must not be erased again.
    struct Pending {
        std::shared_ptr<SecondNetworkAd> ad;
        ~Pending() {
            if (ad) ad->destroyed_ = true;
        }
    };
    auto pending = std::make_shared<Pending>();
    pending->ad = ad;
    ads_.scriptAlias(handleUnit, unit);
    ads_.load(kNetwork, handleUnit, format, [weak, pending, done](const AdEvent& e) {
        if (e.kind == AdEvent::Loaded || e.kind == AdEvent::LoadFailed) {
            auto held = std::move(pending->ad);  // the game holds it from now on, or nobody does
            if (!done) return;
            if (e.kind == AdEvent::Loaded) done(held, std::nullopt);
            else if (e.empty) done(nullptr, std::nullopt);
            else done(nullptr, e.errorCode);
            return;
        }
        if (auto a = weak.lock()) a->handle(e);
    });
}

}  // namespace svc
