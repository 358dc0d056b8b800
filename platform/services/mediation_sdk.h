#pragma once
#include <string>

#include "platform/engine/signal.h"
#include "platform/services/ad_engine.h"

namespace svc {

// The mediation network's SDK face: initialise with a key, then load, ask and show per ad
// unit; its notifications come per format, whatever the unit.
class MediationSdk : public eng::Service {
public:
    static constexpr const char* kNetwork = "Vexa";

    explicit MediationSdk(eng::Engine& engine);

    void setHasUserConsent(bool given) { consent_ = given; }
    bool hasUserConsent() const { return consent_; }
    // Kept, never logged.
    void setSdkKey(std::string key) { key_ = std::move(key); }
    bool hasSdkKey() const { return !key_.empty(); }
    // Initialised comes later, to every asker; asking twice initialises once.
    void initialize();
    bool initialized() const { return initialized_; }
    void setInitLatency(double seconds) { initLatency_ = seconds; }

    bool load(AdFormat format, const std::string& unit);
    bool isReady(const std::string& unit);
    std::uint64_t show(const std::string& unit);
    void hide(const std::string& unit);
    void destroy(const std::string& unit);

    eng::Signal<> onInitialized;
    eng::Signal<const AdEvent&>& events(AdFormat format);

private:
    eng::Engine& engine_;
    AdEngine& ads_;
    bool consent_ = false;
    std::string key_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initLatency_ = 0.5;
    eng::Signal<const AdEvent&> banner_, mrec_, inter_, rewarded_, appOpen_;
};

}  // namespace svc
