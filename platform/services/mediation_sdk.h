#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/signal.h"
#include "platform/services/ad_engine.h"

namespace svc {

// Where a banner or the medium rectangle sits: top left 0, top centre 1, top right 2, centred 3,
// centre left 4, centre right 5, bottom left 6, bottom centre 7, bottom right 8.
enum class AdPosition {
    TopLeft = 0, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter,
    BottomRight
};
// A number from the scene that is none of the nine reads top centre.
AdPosition adPosition(int value);

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// How a banner or the medium rectangle is laid out; whether it is on screen is the ad
// server's (AdEngine::visible).
struct AdView {
    AdFormat format = AdFormat::Banner;
    AdPosition position = AdPosition::TopCenter;
    std::map<std::string, std::string> extras;
    std::optional<Rgba> background;
    std::optional<int> width;
    std::uint64_t onScreen = 0;  // which stay on screen the refresh timer belongs to
};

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

    // Banners and the medium rectangle: created once, loaded at creation; a failed one is
    // tried again every refreshSeconds by the SDK itself, and one on screen shows a fresh
    // creative (another impression) every refreshSeconds while it stays up.
    void createBanner(const std::string& unit, AdPosition position);
    void createMRec(const std::string& unit, AdPosition position);
    void setBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value);
    void setBannerBackgroundColor(const std::string& unit, Rgba colour);
    void setBannerWidth(const std::string& unit, int width);
    // Puts a loaded view on screen; one not loaded shows nothing.
    void showView(const std::string& unit);
    void hideView(const std::string& unit);
    void updateViewPosition(const std::string& unit, AdPosition position);
    const AdView* view(const std::string& unit) const;
    void setRefreshSeconds(double seconds) { refreshSeconds_ = seconds; }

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
    double refreshSeconds_ = 30.0;
    std::map<std::string, AdView> views_;
    void createView(AdFormat format, const std::string& unit, AdPosition position);
    void loadView(const std::string& unit);
    void refreshLater(const std::string& unit, std::uint64_t onScreen);
    eng::Signal<const AdEvent&> banner_, mrec_, inter_, rewarded_, appOpen_;
};

}  // namespace svc
