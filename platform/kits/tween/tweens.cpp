/*
 * Plays timelines of scale tweens and callbacks, one step per frame. A single tween is wrapped in
 * a one-item sequence, so both kinds take the same path: play() queues it, afterLateUpdate() picks
 * its clock, step() handles time and loops, and advanceItems() applies the items that are due.
 * Callbacks run in the middle of that pass and may start or kill tweens, which is why the pass
 * works on a list of its own.
 */
#include "platform/kits/tween/tweens.h"

#include <algorithm>

#include <tweeny/tweeny.h>

#include "platform/engine/engine.h"

namespace kit {

float easeProgress(TweenEase ease, float p) {
    // Only the input is clamped. The Back and Elastic curves still go outside 0..1 on the way, so
    // a scale can overshoot its target before it settles.
    p = std::clamp(p, 0.0f, 1.0f);
    using E = tweeny::easing;
    switch (ease) {
        case TweenEase::Linear: return E::linear.run(p, 0.0f, 1.0f);
        case TweenEase::QuadIn: return E::quadraticIn.run(p, 0.0f, 1.0f);
        case TweenEase::QuadOut: return E::quadraticOut.run(p, 0.0f, 1.0f);
        case TweenEase::QuadInOut: return E::quadraticInOut.run(p, 0.0f, 1.0f);
        case TweenEase::SineIn: return E::sinusoidalIn.run(p, 0.0f, 1.0f);
        case TweenEase::SineOut: return E::sinusoidalOut.run(p, 0.0f, 1.0f);
        case TweenEase::SineInOut: return E::sinusoidalInOut.run(p, 0.0f, 1.0f);
        case TweenEase::BackIn: return E::backIn.run(p, 0.0f, 1.0f);
        case TweenEase::BackOut: return E::backOut.run(p, 0.0f, 1.0f);
        case TweenEase::BackInOut: return E::backInOut.run(p, 0.0f, 1.0f);
        case TweenEase::BounceOut: return E::bounceOut.run(p, 0.0f, 1.0f);
        case TweenEase::ElasticOut: return E::elasticOut.run(p, 0.0f, 1.0f);
    }
    return p;
}

TweenSequence& TweenSequence::insertScale(float at, eng::GameObject& target, glm::vec3 to,
                                          float seconds, TweenEase ease) {
    Item item;
    item.at = std::max(at, 0.0f);
    item.seconds = std::max(seconds, 0.0f);
    item.target = target;
    item.to = to;
    item.ease = ease;
    items_.push_back(std::move(item));
    return *this;
}

TweenSequence& TweenSequence::insertCallback(float at, std::function<void()> callback) {
    Item item;
    item.at = std::max(at, 0.0f);
    item.callback = std::move(callback);
    items_.push_back(std::move(item));
    return *this;
}

// A callback has no length but still counts: a tween ending at 1.5 and a callback at 2.0 give a
// duration of 2.0.
float TweenSequence::duration() const {
    float end = 0.0f;
    for (const Item& i : items_) end = std::max(end, i.at + i.seconds);
    return end;
}

TweenId Tweens::scale(eng::GameObject& target, glm::vec3 to, float seconds, TweenEase ease) {
    TweenSequence s;
    s.insertScale(0.0f, target, to, seconds, ease);
    const TweenId id = play(std::move(s));
    // play() has just appended this entry, and the sequence is never empty here, so back() is the
    // new tween. The pointer is only compared in killTarget(), not followed.
    running_.back().single = &target;
    return id;
}

TweenId Tweens::play(TweenSequence sequence) {
    // Ids count up from 1, which leaves 0 free to mean that nothing was started.
    if (sequence.empty()) return 0;
    Running r;
    r.id = next_++;
    r.sequence = std::move(sequence);
    running_.push_back(std::move(r));
    return running_.back().id;
}

void Tweens::kill(TweenId id) {
    if (id == 0) return;
    std::erase_if(running_, [id](const Running& r) { return r.id == id; });
    if (stepping_) killedWhileStepping_.push_back(id);
}

void Tweens::killTarget(const eng::GameObject& target) {
    std::erase_if(running_, [&](const Running& r) { return r.single == &target; });
    if (stepping_)
        for (const Running& r : *stepping_)
            if (r.single == &target) killedWhileStepping_.push_back(r.id);
}

bool Tweens::playing(TweenId id) const {
    if (id == 0) return false;
    const auto has = [id](const std::vector<Running>& list) {
        return std::any_of(list.begin(), list.end(), [id](const Running& r) { return r.id == id; });
    };
    if (std::find(killedWhileStepping_.begin(), killedWhileStepping_.end(), id) !=
        killedWhileStepping_.end())
        return false;
    return has(running_) || (stepping_ && has(*stepping_));
}

// Goes through the items in the order they were inserted, not by start time, and applies each one
// that is due and not done. For a linear tween from 1 to 2 placed at 0.5 and lasting 2 seconds, an
// elapsed time of 1.5 gives p = 0.5 and a scale of 1.5.
void Tweens::advanceItems(TweenSequence& s, double elapsed) {
    for (TweenSequence::Item& item : s.items_) {
        if (item.done || elapsed < item.at) continue;
        if (item.callback) {
            item.done = true;
            item.callback();
            continue;
        }
        eng::GameObject* target = item.target.get();
        if (!target) {
            // Counted as done, since a destroyed target would otherwise keep the sequence from
            // ever finishing.
            item.done = true;
            continue;
        }
        eng::Transform& t = target->transform();
        if (!item.begun) {
            item.begun = true;
            item.from = t.localScale();
        }
        const double into = elapsed - item.at;
        // A tween of no length goes straight to its end, which also avoids dividing by zero.
        const float p = item.seconds > 0.0f ? static_cast<float>(into / item.seconds) : 1.0f;
        const float k = p >= 1.0f ? 1.0f : easeProgress(item.ease, p);
        t.setLocalScale(item.from + (item.to - item.from) * k);
        if (p >= 1.0f) item.done = true;
    }
}

bool Tweens::step(Running& r, double dt) {
    TweenSequence& s = r.sequence;
    // The first step takes no time, so a tween shows its start value first instead of jumping
    // ahead by a frame that began before it did.
    if (r.fresh) {
        r.fresh = false;
        dt = 0.0;
    }
    r.elapsed += dt;
    advanceItems(s, r.elapsed);
    const double length = s.duration();
    const bool allDone = std::all_of(s.items_.begin(), s.items_.end(),
                                     [](const TweenSequence::Item& i) { return i.done; });
    // Both tests count: items with a destroyed target are done early, yet the timeline still runs
    // its full length before it loops or ends.
    if (!allDone || r.elapsed < length) return true;
    ++r.loopsDone;
    // A negative loop count never ends here. A count of 0 plays once, like 1, because the test
    // comes after a full pass.
    if (s.loops_ >= 0 && r.loopsDone >= s.loops_) return false;
    // The next loop starts where this one ran over, but at most one loop ends a frame, so a
    // timeline of no length cannot spin inside one.
    r.elapsed = std::max(0.0, r.elapsed - length);
    // Clearing begun makes each tween read its start scale again. A lone tween to 1.2 therefore
    // stands still in its second loop, unless another one brings the scale back.
    for (TweenSequence::Item& i : s.items_) i.begun = i.done = false;
    if (length > 0.0) advanceItems(s, r.elapsed);
    return true;
}

void Tweens::afterLateUpdate() {
    if (running_.empty()) return;
    // Taken out of the member so that a callback calling play() appends to running_ without moving
    // the elements this loop is walking over.
    std::vector<Running> current = std::move(running_);
    running_.clear();
    stepping_ = &current;
    const eng::Time& time = engine_.time();
    std::vector<Running> kept;
    kept.reserve(current.size());
    for (Running& r : current) {
        const auto killed = [&] {
            return std::find(killedWhileStepping_.begin(), killedWhileStepping_.end(), r.id) !=
                   killedWhileStepping_.end();
        };
        // A callback of a tween stepped earlier in this pass may have killed this one before its
        // turn.
        if (killed()) continue;
        const double dt = r.sequence.realTime_ ? time.unscaledDeltaTime() : time.deltaTime();
        const bool more = step(r, dt);
        // Asked again because the sequence's own callback can kill it during the step.
        if (more && !killed()) kept.push_back(std::move(r));
    }
    stepping_ = nullptr;
    killedWhileStepping_.clear();
    // Tweens started during the pass go behind the older ones and take their first step next
    // frame.
    for (Running& r : running_) kept.push_back(std::move(r));
    running_ = std::move(kept);
}

}  // namespace kit
