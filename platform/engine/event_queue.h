#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"

namespace eng {

enum class Clock { Game, Real };

// Work that is due later: delayed calls by operation name, timed destroys, the services'
// "delivered later" notices, and the scene request. Entries run in order of due time, then of
// posting; an entry whose owner is destroyed is dropped unrun. Work posted while the queue runs
// waits for the next run, so nothing posted "now" runs inside the call that posted it.
class EventQueue {
public:
    using Id = std::uint64_t;
    using Action = std::function<void()>;

    struct Post {
        Post(Clock onClock, double dueAt, const Object* ownedBy = nullptr, std::string named = {},
             double repeatEvery = 0.0)
            : clock(onClock), due(dueAt), owner(ownedBy), name(std::move(named)),
              repeat(repeatEvery) {}
        Clock clock;
        double due;
        const Object* owner;  // the entry dies with it; none: lives until it runs
        std::string name;     // delayed calls: the operation, to cancel or ask by
        double repeat;        // above 0: runs again this much later, until cancelled
    };

    Id post(Post where, Action action);
    bool cancel(Id id);
    // Named entries of owner: those of that name, or every named one when name is empty.
    void cancel(const Object* owner, std::string_view name = {});
    bool pending(const Object* owner, std::string_view name) const;
    bool pending(Id id) const;
    std::size_t size() const;

    // Runs what is due by its own clock.
    void run(double gameNow, double realNow);

    // The next scene to load; a later request replaces an earlier one.
    void requestScene(int index) { sceneRequest_ = index; }
    std::optional<int> takeSceneRequest() { return std::exchange(sceneRequest_, std::nullopt); }
    bool sceneRequested() const { return sceneRequest_.has_value(); }

private:
    struct Entry {
        Id id = 0;
        std::uint64_t seq = 0;
        Clock clock = Clock::Game;
        double due = 0.0;
        const Object* ownerKey = nullptr;  // compared, never dereferenced
        std::weak_ptr<Object> owner;
        std::string name;
        double repeat = 0.0;
        Action action;
        bool cancelled = false;

        bool ownerGone() const;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };

    void push(Entry entry);
    std::vector<Entry>& heap(Clock clock) { return clock == Clock::Game ? game_ : real_; }

    std::vector<Entry> game_;
    std::vector<Entry> real_;
    std::uint64_t nextSeq_ = 1;
    Id nextId_ = 1;
    std::optional<int> sceneRequest_;
};

}  // namespace eng
