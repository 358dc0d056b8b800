/*
 * Holds the parts of an object that reach beyond it: changes of layer, activity or components are
 * stored here first, then passed to the transform or the engine. Activity and paths are worked out
 * by walking up the parents, with nothing cached.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace eng {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == layer_) return;
    layer_ = clamped;
    if (transform_.watcher_) transform_.watcher_->watchedChanged(transform_);
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        out = t->gameObject().name() + "/" + out;
    return out;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

// The engine hears only of a change in the hierarchy: under an inactive parent the flag flips, but
// was and now are both false and nothing is called.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was == now) return;
    if (now)
        engine_.activate(*this);
    else
        engine_.deactivate(*this);
}

void GameObject::attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(component);
    transform_.contentChanged();
    engine_.attached(*this, std::move(component));
}

void GameObject::removeComponent(Component& component) { engine_.destroy(&component); }

void GameObject::sendMessage(std::string_view operation, const std::any& argument) {
    // The copy keeps the loop valid and the components alive if an operation adds or removes some;
    // one destroyed midway is skipped.
    const auto snapshot = components_;
    for (const auto& c : snapshot)
        if (!c->destroyed()) c->call(operation, argument);
}

}  // namespace eng
