#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/random.h"
#include "platform/engine/service.h"

namespace eng {
class Engine;
}

namespace svc {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
const char* formatName(AdFormat format);
inline bool fullScreen(AdFormat f) { return f != AdFormat::Banner && f != AdFormat::MRec; }

enum class UnitState { Idle, Loading, Ready, Showing, Expired };

// How one format behaves in a run, drawn from the seeded source.
struct FormatPolicy {
    double fillRate = 1.0;
    double latencyMin = 0.3;  // seconds of real time
    double latencyMax = 1.5;
    double ttlSeconds = 3600.0;     // a ready ad expires after this
    double revenue = 0.0;           // USD per impression
    double earlyCloseRate = 0.0;    // rewarded: closed before the reward
    double clickRate = 0.0;
    double displayFailRate = 0.0;
    double watchSeconds = 5.0;      // how long a full-screen ad stays up
};

// The networks' behaviour for a run: a preset or a JSON file of the same fields.
struct AdsBehaviour {
    std::map<AdFormat, FormatPolicy> formats;
    // Error-code names of failed loads with their weights.
    std::vector<std::pair<std::string, double>> errorMix{{"NoFill", 1.0}};
    bool offline = false;  // every load fails as if the network were unreachable
    std::vector<std::string> sources{"SimNetworkA", "SimNetworkB"};  // who served the ad

    const FormatPolicy& policy(AdFormat format) const;
    // good, nofill, flaky, offline.
    static std::optional<AdsBehaviour> preset(const std::string& name);
    // A preset name or a JSON file; nullopt with a reason in *error.
    static std::optional<AdsBehaviour> load(const std::string& presetOrFile, std::string* error);
    static std::optional<AdsBehaviour> parse(const std::string& json, std::string* error);
};

// A test's script for the next load or show of a unit; ahead of the policy when queued.
struct LoadOutcome {
    bool fill = true;
    double latency = 0.5;
    std::string errorCode = "NoFill";  // when not filled
    bool empty = false;                // completes with neither an ad nor an error
    double ttlSeconds = 3600.0;
};
struct ShowOutcome {
    bool displayFail = false;
    std::string errorCode = "DisplayFailed";
    bool click = false;
    bool rewarded = true;  // rewarded ads: watched to the end
    bool rewardAfterHidden = false;
    double watchSeconds = 5.0;
    double revenue = 0.01;
    std::string source = "SimNetworkA";
    bool held = false;  // stays up until endHeldShow
};

struct AdEvent {
    enum Kind { Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Revenue, Reward, Hidden };
    Kind kind = Loaded;
    std::string network;
    std::string unit;
    AdFormat format = AdFormat::Interstitial;
    std::string errorCode;  // failures: the error-code name
    bool empty = false;     // a load that came back with neither an ad nor an error
    double revenue = 0.0;
    std::string source;     // the network that served the impression
    std::uint64_t showId = 0;
};

struct AdCounters {
    std::int64_t requested = 0;  // loads asked of the network
    std::int64_t filled = 0;
    std::int64_t shown = 0;
    std::int64_t rewarded = 0;
    std::int64_t failed = 0;  // failed loads and failed shows
    std::int64_t clicked = 0;
    double revenue = 0.0;
};

// The one simulated ad server both networks sit on: a state per ad unit, loads that fill or
// fail after a latency, shows that click, reward, close and pay. Every notification goes
// through the engine's queue on real time, so none runs inside the call that caused it and a
// paused game still gets its ad closed. A full-screen show takes the focus and gives it back.
class AdEngine : public eng::Service {
public:
    using Listener = std::function<void(const AdEvent&)>;

    explicit AdEngine(eng::Engine& engine);
    ~AdEngine() override;

    void setBehaviour(AdsBehaviour behaviour) { behaviour_ = std::move(behaviour); }
    const AdsBehaviour& behaviour() const { return behaviour_; }
    void reseed(std::uint64_t seed) {
        random_ = eng::Random(seed);
        refreshRandom_ = random_.fork(0xbe);
    }
    void scriptLoad(const std::string& unit, LoadOutcome outcome);
    void scriptShow(const std::string& unit, ShowOutcome outcome);
    // The scripts of unit also serve handle (a network that makes a slot per load).
    void scriptAlias(const std::string& handle, const std::string& unit);

    // False when the request is coalesced with a load in flight or an ad already ready.
    bool load(const std::string& network, const std::string& unit, AdFormat format,
              Listener listener);
    bool isReady(const std::string& unit);
    bool isLoading(const std::string& unit) const;
    UnitState state(const std::string& unit) const;
    // Failures (not ready, another full-screen ad up) come back as DisplayFailed, later.
    std::uint64_t show(const std::string& unit);
    // Banners and the medium rectangle: taken off the screen, kept loaded.
    void hide(const std::string& unit);
    bool visible(const std::string& unit) const;
    // A view still on screen shows its next creative: one more impression; false when it is
    // not up.
    bool refreshView(const std::string& unit);
    // Forgets the unit; its pending notifications are dropped.
    void destroy(const std::string& unit);
    bool fullScreenShowing() const { return !showingFullScreen_.empty(); }
    // Ends a scripted held show as the viewer chose; false when none is up.
    enum class HeldEnd { WatchedToTheEnd, ClosedEarly };
    bool endHeldShow(HeldEnd how);
    bool heldShowUp() const { return held_.has_value(); }

    // Every full-screen ad that came on screen, in order, on the engine's real clock.
    struct Display {
        double at = 0.0;
        std::string network;
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
    };
    const std::vector<Display>& fullScreenDisplays() const { return displays_; }

    const AdCounters& counters(const std::string& network, AdFormat format);
    const std::map<std::pair<std::string, AdFormat>, AdCounters>& allCounters() const {
        return counters_;
    }

private:
    struct Unit {
        std::string network;
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        Listener listener;
        std::uint64_t generation = 0;  // of its latest load, unique across units and reuses
        std::uint64_t incarnation = 0;  // a name used again after destroy is another unit
        double readyAt = 0.0;
        double ttl = 0.0;
        bool visible = false;
    };

    double now() const;
    void deliver(const std::string& unit, double delay, AdEvent event);
    void finishShow(const std::string& unit, std::uint64_t generation, const ShowOutcome& o,
                    std::uint64_t showId);
    LoadOutcome drawLoad(AdFormat format);
    ShowOutcome drawShow(AdFormat format, eng::Random& random);
    // The scripted outcome of the unit's next show, else one drawn from `random`.
    ShowOutcome nextShow(const std::string& unit, AdFormat format, eng::Random& random);
    // Counts a show that came on screen and tells the unit: displayed, paid, and a view's click.
    void shownNow(const std::string& unit, Unit& u, std::uint64_t showId, const ShowOutcome& o);
    bool offline() const;
    const std::string& scriptKey(const std::string& unit) const;
    AdCounters& count(const Unit& u) { return counters_[{u.network, u.format}]; }

    eng::Engine& engine_;
    AdsBehaviour behaviour_;
    eng::Random random_;
    // The views' refreshes draw apart, so a banner on screen changes no full-screen outcome.
    eng::Random refreshRandom_;
    std::map<std::string, Unit> units_;
    std::map<std::string, std::vector<LoadOutcome>> loadScript_;
    std::map<std::string, std::vector<ShowOutcome>> showScript_;
    std::map<std::string, std::string> alias_;
    std::map<std::pair<std::string, AdFormat>, AdCounters> counters_;
    struct HeldShow {
        std::string unit;
        std::uint64_t generation = 0;
        ShowOutcome outcome;
        std::uint64_t showId = 0;
    };
    std::vector<Display> displays_;
    std::string showingFullScreen_;
    std::optional<HeldShow> held_;
    std::uint64_t nextShow_ = 1;
    std::uint64_t nextGeneration_ = 1;
};

}  // namespace svc
