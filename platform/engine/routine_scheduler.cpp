/*
 * Resumes coroutines frame by frame for the components that own them. A co_await goes through
 * await_transform, which writes the wait into the promise; tick asks due about each live slot and
 * resumes those whose wait is over. Ending a routine only empties the handle in its slot, so
 * indices hold still during a loop, and the outermost tick drops the dead slots as it ends.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace eng {

namespace {
// Sums of frame times drift by a few ulps; a wait of 1.5 s must end on frame 90, not 91.
constexpr double kTimeSlack = 1e-7;
}  // namespace

using Kind = Routine::Wait::Kind;

Routine::SimpleAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    wait = {Kind::GameTime, scheduler->gameTime() + w.seconds, 0, {}, 0};
    return {};
}
Routine::SimpleAwaiter Routine::promise_type::await_transform(WaitRealtime w) {
    wait = {Kind::RealTime, scheduler->realTime() + w.seconds, 0, {}, 0};
    return {};
}
Routine::SimpleAwaiter Routine::promise_type::await_transform(NextFrame) {
    wait = {Kind::Frame, 0.0, scheduler->frame(), {}, 0};
    return {};
}
// The awaiter suspends even if the condition already holds, so due first tests it on a later
// frame.
Routine::SimpleAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    wait = {Kind::Until, 0.0, 0, std::move(w.condition), 0};
    return {};
}
Routine::SimpleAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    wait = {Kind::While, 0.0, 0, std::move(w.condition), 0};
    return {};
}
Routine::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    return await_transform(scheduler->start(owner, std::move(child)));
}
Routine::ChildAwaiter Routine::promise_type::await_transform(RoutineHandle running) {
    wait = {Kind::Child, 0.0, 0, {}, running.id};
    // A child that ended during its first run in start is ready at once, so the parent goes on
    // without suspending. An empty handle is ready too.
    return {!scheduler->running(running)};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& slot : slots_)
        if (slot->handle) slot->handle.destroy();
}

double RoutineScheduler::gameTime() const { return time_.exactTime(); }
double RoutineScheduler::realTime() const { return time_.exactRealtime(); }
std::int64_t RoutineScheduler::frame() const { return time_.frameCount(); }

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    // Set before the first resume, because the await_transform overloads use them as soon as the
    // body runs.
    h.promise().scheduler = this;
    h.promise().owner = owner;
    auto slot = std::make_unique<Slot>();
    slot->id = nextId_++;
    slot->handle = h;
    slot->owner = owner;
    Slot& ref = *slot;
    slots_.push_back(std::move(slot));
    const RoutineHandle handle{ref.id};
    resume(ref);  // runs at once up to its first wait
    return handle;
}

RoutineScheduler::Slot* RoutineScheduler::find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    for (const auto& slot : slots_)
        if (slot->id == id) return slot->handle ? slot.get() : nullptr;
    return nullptr;
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    const Slot* slot = find(handle.id);
    return slot && !slot->stopRequested;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (Slot* slot = find(handle.id)) {
        // A coroutine must not be destroyed while it runs, so here it is only marked, and resume
        // finishes it once it suspends.
        if (slot->resuming)
            slot->stopRequested = true;
        else
            finish(*slot);
    }
}

void RoutineScheduler::stopAll(const Component* owner) {
    // Indexed, because finish runs the destructors of a routine's locals, which may start routines
    // and grow slots_.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = *slots_[i];
        if (slot.owner != owner || !slot.handle) continue;
        if (slot.resuming)
            slot.stopRequested = true;
        else
            finish(slot);
    }
}

void RoutineScheduler::finish(Slot& slot) {
    if (!slot.handle) return;
    // Emptied before destroy, so a destructor that stops this same routine finds it gone. The
    // error is copied out first because the promise dies with the frame.
    Routine::Handle h = std::exchange(slot.handle, {});
    std::exception_ptr error = h.promise().error;
    h.destroy();
    if (error) std::rethrow_exception(error);
}

void RoutineScheduler::resume(Slot& slot) {
    slot.resuming = true;
    slot.handle.resume();
    slot.resuming = false;
    slot.suspendedFrame = frame();
    if (slot.handle.done() || slot.stopRequested || slot.handle.promise().error) finish(slot);
}

bool RoutineScheduler::due(const Slot& slot) const {
    if (slot.suspendedFrame >= frame()) return false;
    const auto& w = slot.handle.promise().wait;
    switch (w.kind) {
        case Kind::None:
        case Kind::Frame: return true;
        // A 1.5 s wait begun at 2.0 has until 3.5; a clock reading 3.49999995 passes with the
        // slack.
        case Kind::GameTime: return gameTime() + kTimeSlack >= w.until;
        case Kind::RealTime: return realTime() + kTimeSlack >= w.until;
        case Kind::Until: return w.condition();
        case Kind::While: return !w.condition();
        // A child started by its waiter sits later in slots_, so its end is noticed on the next
        // tick; an awaited routine with an earlier slot can release the waiter within the same
        // tick.
        case Kind::Child: return find(w.child) == nullptr;
    }
    return true;
}

void RoutineScheduler::tick() {
    // A routine that throws passes its error on; the routines after it run next frame.
    struct Ticking {
        RoutineScheduler& s;
        explicit Ticking(RoutineScheduler& scheduler) : s(scheduler) { ++s.ticking_; }
        ~Ticking() {
            --s.ticking_;
            s.compact();
        }
    } ticking(*this);
    // Routines started during the loop land past n; start has already given them their first run.
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& slot = *slots_[i];
        if (slot.handle && due(slot)) resume(slot);
    }
}

void RoutineScheduler::compact() {
    if (ticking_) return;
    std::erase_if(slots_, [](const auto& s) { return !s->handle; });
}

// Leaves out ended routines whose slots still await compact.
std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->handle; }));
}

}  // namespace eng
