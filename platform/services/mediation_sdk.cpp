/*
 * Passes ad requests to the shared ad server under one network name and sends its notifications
 * out on one signal per format. Full-screen units go straight through load, isReady and show.
 * Banners and medium rectangles also get a record in views_, which must exist before their load,
 * show and layout calls take effect. Delayed work such as initialisation, load retries and
 * creative refreshes is posted to the engine's queue on the real clock.
 */
#include "platform/services/mediation_sdk.h"

#include "platform/engine/engine.h"

namespace svc {

MediationSdk::MediationSdk(eng::Engine& engine)
    : engine_(engine), ads_(engine.service<AdEngine>()) {}

void MediationSdk::initialize() {
    // Must be tested before initializing_, which is never reset: the other way round, a late asker
    // would return without being told.
    if (initialized_) {
        // A later asker still hears that it is done.
        engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime()},
                             [this] { onInitialized.emit(); });
        return;
    }
    if (initializing_) return;
    initializing_ = true;
    engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime() + initLatency_}, [this] {
        // Set before the signal goes out, so a handler that asks initialized() already reads true.
        initialized_ = true;
        onInitialized.emit();
    });
}

eng::Signal<const AdEvent&>& MediationSdk::events(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return banner_;
        case AdFormat::MRec: return mrec_;
        case AdFormat::Interstitial: return inter_;
        case AdFormat::Rewarded: return rewarded_;
        case AdFormat::AppOpen: return appOpen_;
    }
    // Reached only by a value outside the enumerators.
    return inter_;
}

bool MediationSdk::load(AdFormat format, const std::string& unit) {
    // Routed by the event's own format, so listeners that care about one unit must compare e.unit.
    return ads_.load(kNetwork, unit, format, [this](const AdEvent& e) { events(e.format).emit(e); });
}

bool MediationSdk::isReady(const std::string& unit) { return !unit.empty() && ads_.isReady(unit); }

std::uint64_t MediationSdk::show(const std::string& unit) { return ads_.show(unit); }

void MediationSdk::hide(const std::string& unit) { ads_.hide(unit); }

void MediationSdk::destroy(const std::string& unit) { ads_.destroy(unit); }

}  // namespace svc

namespace svc {

AdPosition adPosition(int value) {
    // 8 gives BottomRight, while 9 or -1 gives TopCenter. The cast relies on the enumerators
    // keeping their order from 0 to 8.
    return value >= 0 && value <= 8 ? static_cast<AdPosition>(value) : AdPosition::TopCenter;
}

void MediationSdk::createBanner(const std::string& unit, AdPosition position) {
    createView(AdFormat::Banner, unit, position);
}

void MediationSdk::createMRec(const std::string& unit, AdPosition position) {
    createView(AdFormat::MRec, unit, position);
}

void MediationSdk::createView(AdFormat format, const std::string& unit, AdPosition position) {
    // A repeated call keeps the first format and position, even if it passes others.
    if (views_.count(unit)) return;  // created once; the SDK refreshes it
    AdView& v = views_[unit];
    v.format = format;
    v.position = position;
    loadView(unit);
}

void MediationSdk::loadView(const std::string& unit) {
    const auto it = views_.find(unit);
    if (it == views_.end()) return;
    const AdFormat format = it->second.format;
    ads_.load(kNetwork, unit, format, [this, unit](const AdEvent& e) {
        // The retry goes back through loadView and so repeats after each failure; an interval of
        // zero or less turns it off.
        if (e.kind == AdEvent::LoadFailed && refreshSeconds_ > 0.0)
            engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime() + refreshSeconds_},
                                 [this, unit] { loadView(unit); });
        events(e.format).emit(e);
    });
}

void MediationSdk::setBannerExtraParameter(const std::string& unit, const std::string& key,
                                           const std::string& value) {
    // Uses find because operator[] would add a record for an unknown unit, and createView would
    // then refuse to create and load it.
    if (auto it = views_.find(unit); it != views_.end()) it->second.extras[key] = value;
}

void MediationSdk::setBannerBackgroundColor(const std::string& unit, Rgba colour) {
    if (auto it = views_.find(unit); it != views_.end()) it->second.background = colour;
}

void MediationSdk::setBannerWidth(const std::string& unit, int width) {
    if (auto it = views_.find(unit); it != views_.end()) it->second.width = width;
}

void MediationSdk::showView(const std::string& unit) {
    if (!views_.count(unit) || ads_.visible(unit)) return;
    if (ads_.isReady(unit)) {
        ads_.show(unit);
        // A failed show is reported later as an event, so visibility is what tells whether to
        // start a timer.
        if (ads_.visible(unit)) refreshLater(unit, ++views_[unit].onScreen);
    } else if (ads_.state(unit) == UnitState::Expired) {
        // This only loads; the view needs another showView once it is ready.
        loadView(unit);  // kept off screen too long: the SDK fetches a fresh one
    }
}

void MediationSdk::refreshLater(const std::string& unit, std::uint64_t onScreen) {
    if (refreshSeconds_ <= 0.0) return;
    engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime() + refreshSeconds_},
                         [this, unit, onScreen] {
                             // For example, the first show makes onScreen 1, hiding makes it 2 and
                             // showing again 3: the timer holding 1 stops, and only the one
                             // holding 3 goes on.
                             const auto it = views_.find(unit);
                             // Taken down (and maybe put up again) since: that stay's timer ends.
                             if (it == views_.end() || it->second.onScreen != onScreen) return;
                             // The interval is read again each round, so a changed setting applies
                             // from the next one.
                             if (ads_.refreshView(unit)) refreshLater(unit, onScreen);
                         });
}

void MediationSdk::hideView(const std::string& unit) {
    if (auto it = views_.find(unit); it != views_.end()) {
        // Retires the pending refresh timer, which still holds the old number.
        ++it->second.onScreen;
        ads_.hide(unit);
    }
}

void MediationSdk::updateViewPosition(const std::string& unit, AdPosition position) {
    if (auto it = views_.find(unit); it != views_.end()) it->second.position = position;
}

const AdView* MediationSdk::view(const std::string& unit) const {
    const auto it = views_.find(unit);
    // Null for a unit never created; otherwise the pointer stays valid as other views are added,
    // since std::map does not move its elements.
    return it == views_.end() ? nullptr : &it->second;
}

}  // namespace svc
