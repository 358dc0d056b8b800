#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng::ui {

using ListenerId = std::uint64_t;

// Listeners added at run time, called in the order they were added. A listener may add or
// remove listeners while it runs; the change holds from the next invocation.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId add(Listener listener) {
        const ListenerId id = next_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    bool remove(ListenerId id) {
        return std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }) > 0;
    }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot)
            if (listener) listener(args...);
    }

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId next_ = 1;
};

}  // namespace eng::ui
