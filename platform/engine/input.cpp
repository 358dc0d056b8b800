/*
 * Stores input state by name and turns changes of held buttons into one-frame edges. beginFrame
 * compares the held set with the one it saved last time, so a press and release between two calls
 * leaves no edge.
 */
#include "platform/engine/input.h"

namespace eng {

void Input::setAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }

float Input::axis(std::string_view name) const {
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setButton(std::string_view name, bool held) {
    if (held)
        held_.emplace(name);
    else if (const auto it = held_.find(name); it != held_.end())
        held_.erase(it);
}

bool Input::button(std::string_view name) const { return held_.contains(name); }
bool Input::buttonDown(std::string_view name) const { return down_.contains(name); }
bool Input::buttonUp(std::string_view name) const { return up_.contains(name); }

void Input::setPointer(glm::vec2 position, bool pressed) {
    pointer_ = position;
    setButton(kPointer, pressed);
}

void Input::beginFrame() {
    down_.clear();
    up_.clear();
    // With a and b held now and b and c held before, a goes down and c goes up.
    for (const auto& name : held_)
        if (!previous_.contains(name)) down_.insert(name);
    for (const auto& name : previous_)
        if (!held_.contains(name)) up_.insert(name);
    // Saved last, as both loops above need the old set.
    previous_ = held_;
}

void Input::dispatchEvents() {
    // Events posted while dispatching wait for the next frame.
    auto events = std::move(events_);
    events_.clear();
    for (auto& e : events) e();
}

void Input::clear() {
    axes_.clear();
    held_.clear();
    // Cleared along with held_, or the next frame would report every dropped button as released.
    previous_.clear();
    down_.clear();
    up_.clear();
    events_.clear();
}

}  // namespace eng
