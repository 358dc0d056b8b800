/*
 * Simulates an ad network inside the process: each load and each show gets an outcome, scripted or
 * drawn at random, and the outcome comes back later as events to the unit's listener. The odds
 * come from a behaviour, either a named preset or JSON text laid over one. A unit goes from Idle
 * through Loading to Ready, is shown, and a full-screen ad ends in finishShow(), which also gives
 * the focus back. Listeners run only from callbacks posted to the engine's real-time queue, never
 * inside load() or show(). Because a unit can be destroyed or loaded again before such a callback
 * runs, callbacks find it by name and compare generation or incarnation numbers first.
 */
#include "platform/services/ad_engine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

namespace svc {

const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MREC";
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    // Reached only by a value that is none of the enumerators. With no default case, the compiler
    // can warn when a new format is left out of the switch.
    return "UNKNOWN";
}

namespace {

// Ties the JSON keys to the formats. A key added here must also go into the list parse() gives to
// onlyKnown(), or the text using it is refused.
const std::pair<const char*, AdFormat> kFormatKeys[] = {
    {"banner", AdFormat::Banner},     {"mrec", AdFormat::MRec},
    {"interstitial", AdFormat::Interstitial}, {"rewarded", AdFormat::Rewarded},
    {"appOpen", AdFormat::AppOpen}};

// The base that the presets and parsed behaviours start from. The figures are positional, so a
// change in the field order of FormatPolicy silently shifts them.
AdsBehaviour goodBehaviour() {
    AdsBehaviour b;
    b.formats[AdFormat::Banner] = {0.9, 0.3, 1.5, 3600, 0.0005, 0, 0.01, 0, 0};
    b.formats[AdFormat::MRec] = {0.85, 0.3, 1.5, 3600, 0.001, 0, 0.01, 0, 0};
    b.formats[AdFormat::Interstitial] = {0.85, 0.3, 2.0, 3600, 0.008, 0, 0.03, 0.01, 5};
    b.formats[AdFormat::Rewarded] = {0.8, 0.5, 3.0, 3600, 0.015, 0.05, 0.02, 0.01, 15};
    b.formats[AdFormat::AppOpen] = {0.7, 0.3, 2.0, 4 * 3600, 0.005, 0, 0.02, 0, 4};
    b.errorMix = {{"NoFill", 0.7}, {"NetworkError", 0.2}, {"InternalError", 0.1}};
    return b;
}

AdEvent makeEvent(AdEvent::Kind kind, const std::string& network, const std::string& unit,
                  AdFormat format) {
    AdEvent e;
    e.kind = kind;
    e.network = network;
    e.unit = unit;
    e.format = format;
    return e;
}

}  // namespace

// A format without a policy gets a shared default one. It is static so that the returned reference
// stays valid, and find() keeps the lookup from adding an entry.
const FormatPolicy& AdsBehaviour::policy(AdFormat format) const {
    static const FormatPolicy none{};
    const auto it = formats.find(format);
    return it == formats.end() ? none : it->second;
}

// Each preset is the good behaviour with changes on top, and an unknown name gives nullopt, which
// load() takes as a sign to try a file.
std::optional<AdsBehaviour> AdsBehaviour::preset(const std::string& name) {
    AdsBehaviour b = goodBehaviour();
    if (name == "good") return b;
    if (name == "nofill") {
        for (auto& [f, p] : b.formats) p.fillRate = 0.0;
        b.errorMix = {{"NoFill", 1.0}};
        return b;
    }
    // Scales what the good behaviour has: a banner's fill rate goes from 0.9 to 0.45 and its
    // longest latency from 1.5 to 4.5 seconds. The early-close rate is raised to at least 0.2, so
    // a rewarded ad goes from 0.05 to 0.2.
    if (name == "flaky") {
        for (auto& [f, p] : b.formats) {
            p.fillRate *= 0.5;
            p.latencyMax *= 3.0;
            p.displayFailRate = 0.1;
            p.earlyCloseRate = std::max(p.earlyCloseRate, 0.2);
        }
        b.errorMix = {{"NoFill", 0.4}, {"NetworkError", 0.4}, {"Timeout", 0.2}};
        return b;
    }
    if (name == "offline") {
        b.offline = true;
        return b;
    }
    return std::nullopt;
}

namespace {

// Ends parsing from any depth; parse() catches the exception and turns its text into the caller's
// error message.
[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

// A misspelt name would otherwise leave the run on its defaults without a word.
void onlyKnown(const nlohmann::json& object, std::initializer_list<const char*> known,
               const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        // The prefix tells where the name stood: a wrong key inside the banner object is reported
        // as "banner." followed by that key.
        if (!found) refuse("unknown field " + where + key);
    }
}

// A missing key leaves the target as it was, so the value from the preset stands. A present one
// must be a number within min and max, both included.
void readNumber(const nlohmann::json& object, const char* key, double& into,
                const std::string& where, double min, double max) {
    if (!object.contains(key)) return;
    const auto& v = object.at(key);
    if (!v.is_number()) refuse(where + key + " must be a number");
    const double d = v.get<double>();
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(d >= min && d <= max))
        refuse(where + key + " must be within " + std::to_string(min) + " and " +
               std::to_string(max));
    into = d;
}

}  // namespace

// Gives a complete behaviour or nullopt, never a half-read one: all changes go to a local copy
// that is returned only at the end. A null error pointer is allowed and just loses the message.
std::optional<AdsBehaviour> AdsBehaviour::parse(const std::string& text, std::string* error) {
    try {
        const auto j = nlohmann::json::parse(text);
        if (!j.is_object()) refuse("the behaviour must be a JSON object");
        onlyKnown(j, {"preset", "offline", "errorMix", "sources", "banner", "mrec",
                      "interstitial", "rewarded", "appOpen"},
                  "");
        AdsBehaviour b = goodBehaviour();
        // Must come before the other fields, since it replaces the whole behaviour and would wipe
        // out anything read earlier. The place of "preset" in the text therefore does not matter.
        if (j.contains("preset")) {
            if (!j.at("preset").is_string()) refuse("preset must be a name");
            auto base = preset(j.at("preset").get<std::string>());
            if (!base) refuse("unknown preset " + j.at("preset").dump());
            b = *base;
        }
        if (j.contains("offline")) {
            if (!j.at("offline").is_boolean()) refuse("offline must be true or false");
            b.offline = j.at("offline").get<bool>();
        }
        if (j.contains("errorMix")) {
            if (!j.at("errorMix").is_object()) refuse("errorMix must map codes to weights");
            // A given mix replaces the preset's rather than adding to it. The weights need not sum
            // to 1, because drawLoad() scales its pick by their total.
            b.errorMix.clear();
            for (const auto& [code, weight] : j.at("errorMix").items()) {
                double w = 0.0;
                readNumber(j.at("errorMix"), code.c_str(), w, "errorMix.", 0.0, 1e9);
                b.errorMix.emplace_back(code, w);
            }
        }
        if (j.contains("sources")) {
            const auto& list = j.at("sources");
            // Starts false for anything but an array, and the loop can only keep it or turn it
            // false, so a lone string or an object is refused as well.
            bool names = list.is_array();
            for (const auto& n : list) names = names && n.is_string();
            if (!names) refuse("sources must be a list of names");
            b.sources = list.get<std::vector<std::string>>();
        }
        constexpr double kLong = 1e7;  // seconds: far past any session
        for (const auto& [key, format] : kFormatKeys) {
            if (!j.contains(key)) continue;
            const auto& f = j.at(key);
            const std::string where = std::string(key) + ".";
            if (!f.is_object()) refuse(std::string(key) + " must be an object");
            onlyKnown(f, {"fillRate", "latencyMin", "latencyMax", "ttlSeconds", "revenue",
                          "earlyCloseRate", "clickRate", "displayFailRate", "watchSeconds"},
                      where);
            // Edits the preset's policy in place, so a format object need only name the fields it
            // changes.
            FormatPolicy& p = b.formats[format];
            readNumber(f, "fillRate", p.fillRate, where, 0.0, 1.0);
            readNumber(f, "latencyMin", p.latencyMin, where, 0.0, kLong);
            readNumber(f, "latencyMax", p.latencyMax, where, 0.0, kLong);
            readNumber(f, "ttlSeconds", p.ttlSeconds, where, 0.0, kLong);
            readNumber(f, "revenue", p.revenue, where, 0.0, 1e6);
            readNumber(f, "earlyCloseRate", p.earlyCloseRate, where, 0.0, 1.0);
            readNumber(f, "clickRate", p.clickRate, where, 0.0, 1.0);
            readNumber(f, "displayFailRate", p.displayFailRate, where, 0.0, 1.0);
            readNumber(f, "watchSeconds", p.watchSeconds, where, 0.0, kLong);
            // Checked after both fields are read, as either bound may come from the preset. A
            // banner with only latencyMin 2 is refused on the good behaviour, whose maximum is
            // 1.5, but accepted on "flaky", where it is 4.5.
            if (p.latencyMin > p.latencyMax)
                refuse(where + "latencyMin is past " + where + "latencyMax");
        }
        return b;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Preset names win over files of the same name. Errors from parsing get the file name in front.
std::optional<AdsBehaviour> AdsBehaviour::load(const std::string& presetOrFile, std::string* error) {
    if (auto b = preset(presetOrFile)) return b;
    std::ifstream in(presetOrFile);
    if (!in) {
        if (error) *error = "no preset or readable file named " + presetOrFile;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto b = parse(text.str(), error);
    if (!b && error) *error = presetOrFile + ": " + *error;
    return b;
}

// Refreshes of views on screen draw from a stream of their own, so how often they happen does not
// shift the outcomes of later loads and shows. The second stream is forked from the first, so
// random_ has to be declared before refreshRandom_.
AdEngine::AdEngine(eng::Engine& engine)
    : engine_(engine), behaviour_(goodBehaviour()), random_(engine.random().fork(0xad)),
      refreshRandom_(random_.fork(0xbe)) {}

double AdEngine::now() const { return engine_.time().exactRealtime(); }

// Either cause is enough: the behaviour says so, or the device reports no network. load() asks
// when the request is made, not when the answer is due.
bool AdEngine::offline() const {
    return behaviour_.offline ||
           engine_.service<eng::Device>().reachability() == eng::Reachability::NotReachable;
}

AdEngine::~AdEngine() {
    // A listener may own an ad whose destructor destroys its unit: let them go first, while
    // the units are still whole.
    std::vector<Listener> listeners;
    // Moved out here and dropped only after the loop, because a destroy() set off by a dying
    // listener erases from units_ and would upset the iteration.
    for (auto& [name, unit] : units_) listeners.push_back(std::move(unit.listener));
    listeners.clear();
}

// Outcomes queue up per unit and each load that starts takes the oldest; once they run out, loads
// are drawn at random again.
void AdEngine::scriptLoad(const std::string& unit, LoadOutcome outcome) {
    loadScript_[unit].push_back(std::move(outcome));
}

void AdEngine::scriptShow(const std::string& unit, ShowOutcome outcome) {
    showScript_[unit].push_back(std::move(outcome));
}

// Lets a unit loaded under a handle use the scripts written for another name.
void AdEngine::scriptAlias(const std::string& handle, const std::string& unit) {
    if (handle != unit) alias_[handle] = unit;
}

// Follows one step only: with a to b and b to c, a gives b. The result may refer to the argument
// itself, so it must not outlive it.
const std::string& AdEngine::scriptKey(const std::string& unit) const {
    const auto it = alias_.find(unit);
    return it == alias_.end() ? unit : it->second;
}

// Draws latency first, then fill, and an error code only when there is no fill. Changing the order
// or number of draws changes every later outcome of the same stream.
LoadOutcome AdEngine::drawLoad(AdFormat format) {
    const FormatPolicy& p = behaviour_.policy(format);
    LoadOutcome o;
    o.latency = random_.range(static_cast<float>(p.latencyMin), static_cast<float>(p.latencyMax));
    o.ttlSeconds = p.ttlSeconds;
    o.fill = random_.chance(static_cast<float>(p.fillRate));
    if (!o.fill) {
        double total = 0.0;
        for (const auto& [code, w] : behaviour_.errorMix) total += w;
        double pick = random_.value() * total;
        // Already set to the last code in case the loop picks none, which happens when all weights
        // are 0 or when rounding leaves the pick just past the end.
        o.errorCode = behaviour_.errorMix.empty() ? "NoFill" : behaviour_.errorMix.back().first;
        // Walks the weights, taking each off the pick until it falls inside one. With NoFill 0.7,
        // NetworkError 0.2 and InternalError 0.1, a pick of 0.75 passes the first, leaves 0.05 and
        // lands on NetworkError.
        for (const auto& [code, w] : behaviour_.errorMix) {
            if (pick < w) {
                o.errorCode = code;
                break;
            }
            pick -= w;
        }
    }
    return o;
}

// The caller chooses the random stream: show() passes the main one, refreshView() the one for
// refreshes.
ShowOutcome AdEngine::drawShow(AdFormat format, eng::Random& random) {
    const FormatPolicy& p = behaviour_.policy(format);
    ShowOutcome o;
    o.displayFail = random.chance(static_cast<float>(p.displayFailRate));
    o.click = random.chance(static_cast<float>(p.clickRate));
    o.rewarded = !random.chance(static_cast<float>(p.earlyCloseRate));
    // An ad closed early was watched for 30% of its length: 4.5 seconds of a 15-second one.
    o.watchSeconds = o.rewarded ? p.watchSeconds : p.watchSeconds * 0.3;
    o.revenue = p.revenue;
    o.source = behaviour_.sources.empty()
                   ? "SimNetwork"
                   : behaviour_.sources[static_cast<std::size_t>(
                         random.range(0, static_cast<int>(behaviour_.sources.size())))];
    return o;
}

// Posts the event instead of calling the listener, so callers can finish changing the unit before
// any listener code runs. An unknown unit drops the event.
void AdEngine::deliver(const std::string& unit, double delay, AdEvent event) {
    const auto it = units_.find(unit);
    if (it == units_.end()) return;
    const std::uint64_t generation = it->second.generation;
    const std::uint64_t incarnation = it->second.incarnation;
    engine_.queue().post({eng::Clock::Real, now() + delay},
                         [this, unit, generation, incarnation, event] {
        const auto u = units_.find(unit);
        // A show's notifications outlive a reload of the unit, not its destruction.
        if (u == units_.end() || !u->second.listener || u->second.incarnation != incarnation ||
            (event.showId == 0 && u->second.generation != generation))
            return;
        const Listener listener = u->second.listener;  // it may destroy the unit
        listener(event);
    });
}

// Returns true only when a new request starts. The listener is replaced even when it returns
// false, so later events go to the newest caller.
bool AdEngine::load(const std::string& network, const std::string& unit, AdFormat format,
                    Listener listener) {
    Unit& u = units_[unit];
    if (!u.listener && u.state == UnitState::Showing) {
        // Destroyed while its ad is still up: that ad closes on its own, this is a new unit.
        u.state = UnitState::Idle;
        u.visible = false;
        // Zero makes the next line hand out a fresh number, so events still queued for the old ad
        // do not reach the new listener.
        u.incarnation = 0;
    }
    if (u.incarnation == 0) u.incarnation = nextGeneration_++;
    u.network = network;
    u.format = format;
    u.listener = std::move(listener);
    if (u.state == UnitState::Loading || u.state == UnitState::Showing) return false;
    // isReady() turns an ad past its lifetime into Expired, so a stale one falls through to a new
    // request.
    if (u.state == UnitState::Ready && isReady(unit)) return false;

    ++count(u).requested;
    u.state = UnitState::Loading;
    // Marks this request. If the unit is destroyed and loaded again under the same name, the older
    // answer finds another number and is dropped.
    u.generation = nextGeneration_++;
    LoadOutcome o;
    // A script or a draw is used up even when the checks below override it, so being offline does
    // not shift the outcomes that follow.
    if (auto s = loadScript_.find(scriptKey(unit)); s != loadScript_.end() && !s->second.empty()) {
        o = s->second.front();
        s->second.erase(s->second.begin());
    } else {
        o = drawLoad(format);
    }
    // Both refusals keep the latency, so they arrive as late as an ordinary answer would.
    if (unit.empty()) o = {false, o.latency, "InvalidAdUnit", false, 0};
    else if (offline()) o = {false, o.latency, "NoNetwork", false, 0};

    AdEvent e = makeEvent(AdEvent::Loaded, network, unit, format);
    const std::uint64_t generation = u.generation;
    engine_.queue().post({eng::Clock::Real, now() + o.latency}, [this, unit, generation, o, e] {
        const auto it = units_.find(unit);
        if (it == units_.end() || it->second.generation != generation) return;
        Unit& w = it->second;
        AdEvent ev = e;
        if (o.fill && !o.empty) {
            w.state = UnitState::Ready;
            // The lifetime counts from the arrival of the ad, not from the request.
            w.readyAt = now();
            w.ttl = o.ttlSeconds;
            ++count(w).filled;
        } else {
            w.state = UnitState::Idle;
            ++count(w).failed;
            // An empty answer is also reported as a failed load, but with the empty flag set and
            // no error code.
            ev.kind = AdEvent::LoadFailed;
            ev.empty = o.empty;
            ev.errorCode = o.empty ? "" : o.errorCode;
        }
        if (w.listener) {
            const Listener call = w.listener;  // it may destroy the unit
            call(ev);
        }
    });
    return true;
}

// Also records the expiry in the unit, unlike state(), which is const and only reports it. An ad
// whose age is exactly its lifetime still counts as ready.
bool AdEngine::isReady(const std::string& unit) {
    const auto it = units_.find(unit);
    if (it == units_.end()) return false;
    Unit& u = it->second;
    if (u.state == UnitState::Ready && now() - u.readyAt > u.ttl) u.state = UnitState::Expired;
    return u.state == UnitState::Ready;
}

bool AdEngine::isLoading(const std::string& unit) const {
    return state(unit) == UnitState::Loading;
}

UnitState AdEngine::state(const std::string& unit) const {
    const auto it = units_.find(unit);
    if (it == units_.end()) return UnitState::Idle;
    const Unit& u = it->second;
    if (u.state == UnitState::Ready && now() - u.readyAt > u.ttl) return UnitState::Expired;
    return u.state;
}

// Always gives a new id, and the events of this show carry it. Refusals come as DisplayFailed
// events under that id; an unknown unit gets the id but no event.
std::uint64_t AdEngine::show(const std::string& unit) {
    const std::uint64_t showId = nextShow_++;
    const auto it = units_.find(unit);
    if (it == units_.end()) return showId;
    Unit& u = it->second;
    AdEvent failed = makeEvent(AdEvent::DisplayFailed, u.network, unit, u.format);
    failed.showId = showId;
    if (!isReady(unit)) {
        failed.errorCode = "AdNotReady";
        ++count(u).failed;
        deliver(unit, 0.0, failed);
        return showId;
    }
    // One full-screen ad at a time; views are exempt. The refused ad stays ready, and since no
    // outcome has been taken yet, a scripted one is kept for the next try.
    if (fullScreen(u.format) && fullScreenShowing()) {
        failed.errorCode = "AlreadyShowing";
        ++count(u).failed;
        deliver(unit, 0.0, failed);
        return showId;
    }
    const ShowOutcome o = nextShow(unit, u.format, random_);
    if (o.displayFail) {
        // A failed display uses up the ad, so the unit must be loaded again.
        u.state = UnitState::Idle;
        failed.errorCode = o.errorCode;
        ++count(u).failed;
        deliver(unit, 0.0, failed);
        return showId;
    }
    u.state = UnitState::Showing;
    u.visible = true;
    const std::uint64_t generation = u.generation;
    if (fullScreen(u.format)) {
        showingFullScreen_ = unit;
        displays_.push_back({now(), u.network, u.format, unit});
        engine_.queue().post({eng::Clock::Real, now()}, [this] {
            // Asked again when the callback runs, as the show may have ended by then and the focus
            // would be taken for nothing.
            if (fullScreenShowing()) engine_.setFocus(false);
        });
    }
    shownNow(unit, u, showId, o);
    // A view has no end of its own; it stays up until hide() or destroy().
    if (!fullScreen(u.format)) return showId;
    // A held show gets no timer and stays up until endHeldShow() is called.
    if (o.held) {
        held_ = HeldShow{unit, generation, o, showId};
        return showId;
    }
    engine_.queue().post({eng::Clock::Real, now() + o.watchSeconds},
                         [this, unit, generation, o, showId] {
                             finishShow(unit, generation, o, showId);
                         });
    return showId;
}

// Ends the held show as watched or closed early, overriding the outcome's own reward flag. Returns
// false when none is held.
bool AdEngine::endHeldShow(HeldEnd how) {
    if (!held_) return false;
    HeldShow h = std::move(*held_);
    // Emptied before finishing, so the same show cannot be ended twice.
    held_.reset();
    h.outcome.rewarded = how == HeldEnd::WatchedToTheEnd;
    finishShow(h.unit, h.generation, h.outcome, h.showId);
    return true;
}

// Closes a full-screen show. Every way out posts the return of the focus, or the engine would stay
// without it.
void AdEngine::finishShow(const std::string& unit, std::uint64_t generation, const ShowOutcome& o,
                          std::uint64_t showId) {
    const auto it = units_.find(unit);
    if (showingFullScreen_ == unit) showingFullScreen_.clear();
    // A different generation means the unit was destroyed while its ad was up, so no click, reward
    // or close is reported. The entry is erased only if no new load has given it a listener since.
    if (it == units_.end() || it->second.generation != generation) {
        if (it != units_.end() && !it->second.listener) units_.erase(it);  // destroyed while up
        engine_.queue().post({eng::Clock::Real, now()}, [this] { engine_.setFocus(true); });
        return;
    }
    Unit& u = it->second;
    u.state = UnitState::Idle;
    u.visible = false;
    AdEvent e = makeEvent(AdEvent::Clicked, u.network, unit, u.format);
    e.showId = showId;
    if (o.click) {
        ++count(u).clicked;
        deliver(unit, 0.0, e);
    }
    // Other formats can carry a true reward flag too, as drawShow() sets it whenever the ad is not
    // closed early, so the format has to be checked.
    const bool reward = u.format == AdFormat::Rewarded && o.rewarded;
    if (reward) ++count(u).rewarded;
    e.kind = AdEvent::Reward;
    // One event object is sent with its kind changed each time. The reward goes out before Hidden
    // unless the outcome asks for it after, so listeners have to cope with both orders.
    if (reward && !o.rewardAfterHidden) deliver(unit, 0.0, e);
    e.kind = AdEvent::Hidden;
    deliver(unit, 0.0, e);
    e.kind = AdEvent::Reward;
    if (reward && o.rewardAfterHidden) deliver(unit, 0.0, e);
    engine_.queue().post({eng::Clock::Real, now()}, [this] { engine_.setFocus(true); });
}

void AdEngine::hide(const std::string& unit) {
    if (auto it = units_.find(unit); it != units_.end()) {
        it->second.visible = false;
        // A view taken down is ready again and can be shown without a new load, as long as its
        // lifetime, still counted from its arrival, has not run out.
        if (it->second.state == UnitState::Showing) it->second.state = UnitState::Ready;
    }
}

// Puts a new ad into a view already on screen: it counts as a further show with its own id and
// revenue, while the unit's state stays as it is. Hidden views and full-screen formats give false.
bool AdEngine::refreshView(const std::string& unit) {
    const auto it = units_.find(unit);
    if (it == units_.end() || !it->second.visible || fullScreen(it->second.format)) return false;
    Unit& u = it->second;
    shownNow(unit, u, nextShow_++, nextShow(unit, u.format, refreshRandom_));
    return true;
}

// Scripted outcomes come first, for shows and refreshes alike, so a refresh can take one meant for
// a later show().
ShowOutcome AdEngine::nextShow(const std::string& unit, AdFormat format, eng::Random& random) {
    if (auto s = showScript_.find(scriptKey(unit)); s != showScript_.end() && !s->second.empty()) {
        const ShowOutcome o = s->second.front();
        s->second.erase(s->second.begin());
        return o;
    }
    return drawShow(format, random);
}

void AdEngine::shownNow(const std::string& unit, Unit& u, std::uint64_t showId, const ShowOutcome& o) {
    ++count(u).shown;
    // Only a finite, positive amount enters the total, so one scripted NaN cannot spoil the sum.
    // The event below still carries the amount as given.
    if (std::isfinite(o.revenue) && o.revenue > 0.0) count(u).revenue += o.revenue;
    AdEvent e = makeEvent(AdEvent::Displayed, u.network, unit, u.format);
    e.showId = showId;
    deliver(unit, 0.0, e);
    e.kind = AdEvent::Revenue;
    e.revenue = o.revenue;
    e.source = o.source;
    deliver(unit, 0.0, e);
    // A view on screen is tapped while it stays up.
    if (!fullScreen(u.format) && o.click) {
        ++count(u).clicked;
        e.kind = AdEvent::Clicked;
        // The event object is reused, so the amount is cleared to keep the click from carrying the
        // revenue again.
        e.revenue = 0.0;
        deliver(unit, 0.0, e);
    }
}

bool AdEngine::visible(const std::string& unit) const {
    const auto it = units_.find(unit);
    return it != units_.end() && it->second.visible;
}

void AdEngine::destroy(const std::string& unit) {
    const auto it = units_.find(unit);
    if (it == units_.end()) return;
    // An ad destroyed while up still goes away: the focus comes back with its close.
    if (it->second.state != UnitState::Showing || !fullScreen(it->second.format)) {
        units_.erase(it);
        alias_.erase(unit);
    } else {
        // The entry stays, without a listener, until finishShow() removes it. The new generation
        // makes that call take its short way out, which only returns the focus.
        it->second.listener = nullptr;
        it->second.generation = nextGeneration_++;
    }
}

// Asking for a pair not seen before creates its counters. They are kept apart from the units, so
// destroying a unit does not lose its figures.
const AdCounters& AdEngine::counters(const std::string& network, AdFormat format) {
    return counters_[{network, format}];
}

}  // namespace svc
