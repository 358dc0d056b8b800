/*
 * Links a component to its owner, the engine's routines and its queue of delayed calls. Bodies are
 * registered by name through operation and run by call; a delayed call is a queue entry that ends
 * in call. Routines and entries carry the component itself, which is how stopAllRoutines and
 * cancelInvoke pick out its own.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

#include <stdexcept>

namespace eng {

// These three need owner_ to be set, unlike isActiveAndEnabled, which answers false without one.
Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake only the flag is kept, and the engine is not told.
    if (!owner_ || !awoken_ || destroyed_) return;
    if (enabled && owner_->activeInHierarchy())
        engine().enableComponent(*this);
    else if (!enabled)
        engine().disableComponent(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    // As on any engine: a routine cannot run on an inactive or destroyed object.
    if (destroyed_ || !owner_ || !owner_->activeInHierarchy()) return {};
    return engine().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }

void Component::invoke(std::string_view operation, float delay) {
    // A rate that is not above 0 is posted as 0, so the -1 here asks for a single call.
    invokeRepeating(operation, delay, -1.0f);
}

void Component::invokeRepeating(std::string_view operation, float delay, float rate) {
    // A typo is found where it is written, not seconds later when the call comes due.
    if (!hasOperation(operation))
        throw std::logic_error("delayed call of unknown operation \"" + std::string(operation) +
                               "\" on " + owner_->path());
    Engine& e = engine();
    // The due time is absolute: at game time 10 a delay of 2.5 posts 12.5. The entry carries the
    // name so that cancelInvoke and isInvoking can match it.
    e.queue().post({Clock::Game, e.time().exactTime() + delay, this, std::string(operation),
                    rate > 0.0f ? rate : 0.0},
                   [self = Ref<Component>(*this), op = std::string(operation)] { self->call(op); });
}

void Component::cancelInvoke(std::string_view operation) {
    // An empty name cancels nothing; the overload without arguments clears all.
    if (!operation.empty()) engine().queue().cancel(this, operation);
}

void Component::cancelInvoke() { engine().queue().cancel(this); }

bool Component::isInvoking(std::string_view operation) const {
    return engine().queue().pending(this, operation);
}

bool Component::hasOperation(std::string_view operation) const {
    for (const auto& [name, body] : operations_)
        if (name == operation) return true;
    return false;
}

bool Component::call(std::string_view operation, const std::any& argument) {
    for (const auto& [name, body] : operations_)
        if (name == operation) {
            const auto copy = body;  // the body may register operations
            copy(argument);
            return true;
        }
    // An unknown name is no error here, only false, while invokeRepeating throws for it.
    return false;
}

void Component::operation(std::string name, std::function<void()> body) {
    // Wrapped to the one stored signature; the argument is dropped.
    operation(std::move(name), [body = std::move(body)](const std::any&) { body(); });
}

void Component::operation(std::string name, std::function<void(const std::any&)> body) {
    for (auto& [n, b] : operations_)
        if (n == name) {
            // Registering a name again replaces its body, so names stay unique.
            b = std::move(body);
            return;
        }
    operations_.emplace_back(std::move(name), std::move(body));
}

}  // namespace eng
