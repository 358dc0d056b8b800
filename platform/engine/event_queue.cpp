/*
 * Keeps delayed actions in two binary heaps, one for each clock, with the earliest due entry at
 * the front. Posting gives an entry an id for its caller and a sequence number for ordering, both
 * from counters the heaps share. Cancelling only flags an entry; run pops what is due, drops what
 * is flagged or has lost its owner, and calls the rest.
 */
#include "platform/engine/event_queue.h"

#include <algorithm>

#include "platform/engine/finally.h"

namespace eng {

bool EventQueue::Entry::ownerGone() const {
    // An expired weak_ptr looks like one that was never set, so the key tells an unowned entry,
    // which is never gone, from one whose owner died.
    if (!ownerKey) return false;
    const auto o = owner.lock();
    return !o || o->destroyed();
}

EventQueue::Id EventQueue::post(Post where, Action action) {
    Entry e;
    e.id = nextId_++;
    e.clock = where.clock;
    e.due = where.due;
    e.ownerKey = where.owner;
    if (where.owner) e.owner = std::const_pointer_cast<Object>(where.owner->shared_from_this());
    e.name = std::move(where.name);
    e.repeat = where.repeat;
    e.action = std::move(action);
    const Id id = e.id;
    push(std::move(e));
    return id;
}

void EventQueue::push(Entry entry) {
    entry.seq = nextSeq_++;
    auto& h = heap(entry.clock);
    h.push_back(std::move(entry));
    std::push_heap(h.begin(), h.end(), Later{});
}

bool EventQueue::cancel(Id id) {
    bool found = false;
    for (auto* h : {&game_, &real_})
        for (Entry& e : *h)
            if (e.id == id && !e.cancelled) found = e.cancelled = true;
    return found;
}

void EventQueue::cancel(const Object* owner, std::string_view name) {
    for (auto* h : {&game_, &real_})
        for (Entry& e : *h)
            if (e.ownerKey == owner && !e.name.empty() && (name.empty() || e.name == name))
                e.cancelled = true;
}

// Unlike in cancel, an empty name here matches only unnamed entries of the owner.
bool EventQueue::pending(const Object* owner, std::string_view name) const {
    for (const auto* h : {&game_, &real_})
        for (const Entry& e : *h)
            if (e.ownerKey == owner && e.name == name && !e.cancelled && !e.ownerGone())
                return true;
    return false;
}

bool EventQueue::pending(Id id) const {
    for (const auto* h : {&game_, &real_})
        for (const Entry& e : *h)
            if (e.id == id && !e.cancelled && !e.ownerGone()) return true;
    return false;
}

std::size_t EventQueue::size() const {
    std::size_t n = 0;
    for (const auto* h : {&game_, &real_})
        n += static_cast<std::size_t>(std::count_if(h->begin(), h->end(), [](const Entry& e) {
            return !e.cancelled && !e.ownerGone();
        }));
    return n;
}

void EventQueue::run(double gameNow, double realNow) {
    const std::uint64_t limit = nextSeq_;
    std::vector<Entry> postedMeanwhile;
    // Even when an action throws, what was set aside goes back.
    Finally restore{[&] {
        for (Entry& e : postedMeanwhile) {
            auto& h = heap(e.clock);
            h.push_back(std::move(e));
            std::push_heap(h.begin(), h.end(), Later{});
        }
    }};
    const auto dueTop = [](const std::vector<Entry>& h, double now) -> const Entry* {
        return !h.empty() && h.front().due <= now ? &h.front() : nullptr;
    };
    for (;;) {
        const Entry* g = dueTop(game_, gameNow);
        const Entry* r = dueTop(real_, realNow);
        if (!g && !r) return;
        // With both heaps due, the earlier due value wins and the sequence number breaks ties:
        // game due 2.0 with seq 5 against real due 2.0 with seq 3 picks real.
        auto& h = !r ? game_ : !g ? real_ : (Later{}(*g, *r) ? real_ : game_);
        std::pop_heap(h.begin(), h.end(), Later{});
        // Moved out before the call, because the action may post and so reallocate the heap.
        Entry e = std::move(h.back());
        h.pop_back();
        if (e.seq >= limit) {
            postedMeanwhile.push_back(std::move(e));
            continue;
        }
        if (e.cancelled || e.ownerGone()) continue;
        // Requeued under the same id before the action runs, so the action can cancel its own
        // repeat. The new seq is past limit, so a late entry catches up one step per run: due 1.0,
        // repeat 0.5, run at 2.2 leaves 1.5 for the next run.
        if (e.repeat > 0.0) {
            Entry again = e;
            again.due += e.repeat;
            push(std::move(again));
        }
        e.action();
    }
}

}  // namespace eng
