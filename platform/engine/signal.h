#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"

namespace eng {

using ConnectionId = std::uint64_t;

// Carries a notification up to whoever listens: a button to its listeners, a kit to the game.
// Listeners run in the order they connected, over a snapshot, so a listener may connect or
// disconnect others (the change holds from the next emit). A listener connected with an owner
// drops out by itself once the owner is destroyed.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    ConnectionId connect(Listener listener) { return add(std::move(listener), {}, false); }
    ConnectionId connect(const Object& owner, Listener listener) {
        return add(std::move(listener),
                   std::const_pointer_cast<Object>(owner.shared_from_this()), true);
    }
    bool disconnect(ConnectionId id) {
        return std::erase_if(slots_, [id](const Slot& s) { return s.id == id; }) > 0;
    }
    void disconnectAll() { slots_.clear(); }

    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }

    void emit(Args... args) {
        if (slots_.empty()) return;
        std::erase_if(slots_, [](const Slot& s) { return s.ownerGone(); });
        const auto snapshot = slots_;
        for (const Slot& s : snapshot)
            if (!s.ownerGone()) s.listener(args...);
    }

private:
    struct Slot {
        ConnectionId id = 0;
        Listener listener;
        std::weak_ptr<Object> owner;
        bool owned = false;
        bool ownerGone() const {
            if (!owned) return false;
            const auto o = owner.lock();
            return !o || o->destroyed();
        }
    };

    ConnectionId add(Listener listener, std::weak_ptr<Object> owner, bool owned) {
        if (!listener) return 0;
        const ConnectionId id = next_++;
        slots_.push_back({id, std::move(listener), std::move(owner), owned});
        return id;
    }

    std::vector<Slot> slots_;
    ConnectionId next_ = 1;
};

}  // namespace eng
