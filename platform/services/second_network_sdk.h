#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ad_engine.h"

namespace svc {

struct AdapterStatus {
    int state = 0;  // 0 not ready, 1 ready; others are possible and mean nothing to the game
    std::string description;
};
using AdapterStatusMap = std::map<std::string, AdapterStatus>;

class SecondNetworkSdk;

// One loaded full-screen ad of the second network: ask, show, destroy, and the handlers the
// game attaches. Destroying it inside one of its own handlers is safe.
class SecondNetworkAd : public std::enable_shared_from_this<SecondNetworkAd> {
public:
    SecondNetworkAd(AdEngine& ads, std::string unit, AdFormat format);
    ~SecondNetworkAd();
    SecondNetworkAd(const SecondNetworkAd&) = delete;
    SecondNetworkAd& operator=(const SecondNetworkAd&) = delete;

    bool canShow() const;
    void show();
    void destroy();
    bool destroyed() const { return destroyed_; }
    AdFormat format() const { return format_; }

    std::function<void()> onOpened, onClosed, onImpression, onClicked;
    std::function<void(const std::string& message)> onFailedToShow;
    std::function<void(const std::string& currency, double value)> onPaid;

private:
    friend class SecondNetworkSdk;
    void handle(const AdEvent& e);

    AdEngine& ads_;
    std::string unit_;  // this handle's own slot on the ad server
    AdFormat format_;
    bool destroyed_ = false;
};

// The second network's SDK face: initialisation reports an adapter-status map; loads complete
// with an ad, an error message, or neither.
class SecondNetworkSdk : public eng::Service {
public:
    static constexpr const char* kNetwork = "Orbix";
    using InitDone = std::function<void(const AdapterStatusMap&)>;
    using LoadDone = std::function<void(std::shared_ptr<SecondNetworkAd> ad,
                                        std::optional<std::string> error)>;

    explicit SecondNetworkSdk(eng::Engine& engine);

    void initialize(InitDone done);
    void setAdapters(AdapterStatusMap adapters) { adapters_ = std::move(adapters); }
    void setInitLatency(double seconds) { initLatency_ = seconds; }
    // Personalised requests only with the player's consent.
    void setConsent(bool personalised) { consent_ = personalised; }
    bool consent() const { return consent_; }

    void loadInterstitial(const std::string& unit, LoadDone done);
    void loadAppOpen(const std::string& unit, LoadDone done);

private:
    void load(const std::string& unit, AdFormat format, LoadDone done);

    eng::Engine& engine_;
    AdEngine& ads_;
    AdapterStatusMap adapters_;
    double initLatency_ = 0.5;
    bool consent_ = false;
    std::uint64_t nextHandle_ = 1;
};

}  // namespace svc
