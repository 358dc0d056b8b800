#include "platform/services/mediation_sdk.h"

#include "platform/engine/engine.h"

namespace svc {

MediationSdk::MediationSdk(eng::Engine& engine)
    : engine_(engine), ads_(engine.service<AdEngine>()) {}

void MediationSdk::initialize() {
    if (initialized_) {
        // A later asker still hears that it is done.
        engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime()},
                             [this] { onInitialized.emit(); });
        return;
    }
    if (initializing_) return;
    initializing_ = true;
    engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime() + initLatency_}, [this] {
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
    return inter_;
}

bool MediationSdk::load(AdFormat format, const std::string& unit) {
    return ads_.load(kNetwork, unit, format, [this](const AdEvent& e) { events(e.format).emit(e); });
}

bool MediationSdk::isReady(const std::string& unit) { return !unit.empty() && ads_.isReady(unit); }

std::uint64_t MediationSdk::show(const std::string& unit) { return ads_.show(unit); }

void MediationSdk::hide(const std::string& unit) { ads_.hide(unit); }

void MediationSdk::destroy(const std::string& unit) { ads_.destroy(unit); }

}  // namespace svc
