/*
 * Plays one clip at a time, setting track values and sending event messages as time moves. update
 * picks the scaled or unscaled delta for advance, which cuts the step at the clip's end and wraps
 * loops; passTo covers each piece and fires the events due in it. play and stop change
 * generation_, which is how a passTo under way learns that an event took over.
 */
#include "platform/engine/anim/timeline.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace eng {

namespace {
// Frame times are summed from rounded steps; a time this close counts as reached.
constexpr double kSlack = 1e-6;
}  // namespace

float Clip::Track::sample(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key later than t; the early returns above ensure a key on both sides. Keys (0, 0)
    // and (2, 10) at t = 0.5 give 10 * 0.25 = 2.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    return a.value + (b.value - a.value) * ((t - a.time) / span);
}

void Timeline::addClip(Clip clip) {
    const auto byTime = [](const auto& x, const auto& y) { return x.time < y.time; };
    // Playback relies on time order; the stable sort lets events that share a time fire in the
    // order given.
    std::stable_sort(clip.events.begin(), clip.events.end(), byTime);
    for (auto& track : clip.tracks) std::stable_sort(track.keys.begin(), track.keys.end(), byTime);
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == clip.name) {
            // nextEvent_ and time_ belong to the old clip's events, so a playing clip is stopped
            // before it is replaced.
            if (clip_ == static_cast<int>(i) && playing_) stop();
            clips_[i] = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

const Clip* Timeline::clip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

bool Timeline::play(std::string_view name) {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) {
            ++generation_;
            clip_ = static_cast<int>(i);
            playing_ = true;
            time_ = 0.0f;
            nextEvent_ = 0;
            return true;
        }
    return false;
}

void Timeline::stop() {
    ++generation_;
    playing_ = false;
    time_ = 0.0f;
    nextEvent_ = 0;
}

const std::string& Timeline::current() const {
    static const std::string none;
    return clip_ >= 0 ? playingClip().name : none;
}

float Timeline::normalizedTime() const {
    if (clip_ < 0 || playingClip().length <= 0.0f) return 0.0f;
    return std::clamp(static_cast<float>(time_) / playingClip().length, 0.0f, 1.0f);
}

void Timeline::apply(double t) const {
    // Copies: a setter may add clips.
    const auto tracks = playingClip().tracks;
    for (const auto& track : tracks)
        if (track.set && !track.keys.empty()) track.set(track.sample(static_cast<float>(t)));
}

bool Timeline::passTo(double t) {
    const std::uint64_t generation = generation_;
    // A timeline advanced by hand while inactive may go on; only one that began active must stay
    // so.
    const bool live = isActiveAndEnabled();
    // An event may stop or restart the timeline, switch its object off or destroy it.
    const auto still = [&] {
        return generation_ == generation && !destroyed() && (!live || isActiveAndEnabled());
    };
    while (nextEvent_ < playingClip().events.size() &&
           playingClip().events[nextEvent_].time <= t + kSlack) {
        // Copied and counted before it is sent, since the handler may replace the clip or restart
        // it, which sets nextEvent_ afresh.
        const Clip::Event event = playingClip().events[nextEvent_++];
        time_ = std::max<double>(event.time, 0.0);
        apply(time_);
        if (!still()) return false;
        gameObject().sendMessage(event.operation, event.argument);
        if (!still()) return false;
    }
    time_ = t;
    apply(t);
    return still();
}

void Timeline::advance(double dt) {
    if (!playing_ || !(dt > 0.0)) return;
    double remaining = dt;
    for (;;) {
        const Clip& c = playingClip();
        // Length and loop are read before passTo, because an event may add clips and move the one
        // c refers to.
        const double length = std::max<double>(c.length, 0.0);
        const bool loop = c.loop && length > kSlack;
        const double target = time_ + remaining;
        if (target < length - kSlack) {
            passTo(target);
            return;
        }
        // What is left after this pass. A loop of length 2 at time 1.5 with dt 3 reaches 2 with
        // 2.5 left, 2 again with 0.5 left, then ends at 0.5.
        remaining = std::max(target - length, 0.0);
        if (!passTo(length)) return;
        if (!loop) {
            // time_ stays at the end, so normalizedTime reads 1 for a finished clip with a length
            // above 0.
            playing_ = false;
            return;
        }
        time_ = 0.0;
        nextEvent_ = 0;
        if (remaining <= kSlack) return;
    }
}

void Timeline::onEnable() {
    if (!autoPlay_.empty()) play(autoPlay_);
}

void Timeline::update() {
    const Time& t = engine().time();
    advance(mode_ == Mode::RealTime ? t.unscaledDeltaTime() : t.deltaTime());
}

}  // namespace eng
