/*
 * Defines the scene object, which owns a transform and shares its components with the engine,
 * together with typed lookups over itself, its ancestors and its descendants. Lookups test each
 * component with dynamic_cast and skip destroyed ones. Two caches save repeated searches by
 * remembering the object's id and its transform's content change count, which attaching a
 * component updates.
 */
#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace eng {

// Only declared here, so the template bodies that use its members come after the include of
// component.h further down.
class Component;
class Engine;

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    // The transform and the attached components refer back to this object, so it must stay at one
    // address.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // "Canvas/Menu/Play" from the root down.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    void removeComponent(Component& component);

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    // Calls the operation of that name on every component that has one; others ignore it.
    void sendMessage(std::string_view operation, const std::any& argument = {});

    // May still hold destroyed components, which callers must skip. Attaching one can reallocate
    // the vector, so copy it before calling code that might do so.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    bool survivesLoads() const { return survivesLoads_; }
    // Unique in its engine for the run, so a kept lookup can tell one object from another.
    std::uint64_t id() const { return id_; }

private:
    friend class Engine;
    void attach(std::shared_ptr<Component> component);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Engine& engine_;
    Transform transform_{*this};
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch; it counts as active only when every ancestor's switch is on too.
    bool activeSelf_ = true;
    bool survivesLoads_ = false;
    // Must not stay 0 once in use: a fresh cache holds id 0 and count 0, and would take such an
    // object for one already searched.
    std::uint64_t id_ = 0;
    std::vector<std::shared_ptr<Component>> components_;
};

// The first component of type T on an object, for code that asks every frame: looked up
// again only when asked about another object, when that object gained a component or when
// the one found was destroyed.
template <class T>
class KeptComponent {
public:
    T* of(const GameObject& object);

private:
    std::uint64_t object_ = 0;  // id; 0 is no object
    std::uint64_t changes_ = 0;
    Ref<T> found_;
    // Whether the last search found something, so that a known absence is told apart from a found
    // component that has since been destroyed.
    bool any_ = false;
};

// Every component of type T on an object and below it, active or not (callers check), kept
// the same way.
template <class T>
class KeptComponentsInChildren {
public:
    const std::vector<Ref<T>>& of(const GameObject& object);

private:
    std::uint64_t object_ = 0;
    std::uint64_t changes_ = 0;
    std::vector<Ref<T>> found_;
};

}  // namespace eng

#include "platform/engine/component.h"

namespace eng {

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    // The constructor of T runs before attach sets the owner, so it cannot reach its game object
    // yet.
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    // Taken before the move empties the pointer; it stays valid because the object's list shares
    // ownership.
    T& ref = *component;
    attach(std::move(component));
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    // Starts at the object itself, so its own component wins over an ancestor's. Inactive objects
    // are searched too.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    // An inactive object ends its whole branch, since nothing below it can be active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy()) return;
    // Own components go first, then each child's branch in turn, so the result is in depth-first
    // order.
    for (auto* c : getComponents<T>()) out.push_back(c);
    for (const Transform* child : transform_.children())
        child->gameObject().collectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* KeptComponent<T>::of(const GameObject& object) {
    if (object.id() == object_ && object.transform().contentChanges() == changes_) {
        if (!any_) return nullptr;
        // A null here means the kept component was destroyed, so control falls through to a new
        // search, which may find another of the same type.
        if (T* t = found_.get()) return t;
    }
    object_ = object.id();
    changes_ = object.transform().contentChanges();
    T* t = object.getComponent<T>();
    found_ = Ref<T>(t);
    any_ = t != nullptr;
    return t;
}

template <class T>
const std::vector<Ref<T>>& KeptComponentsInChildren<T>::of(const GameObject& object) {
    if (object.id() == object_ && object.transform().contentChanges() == changes_) return found_;
    object_ = object.id();
    changes_ = object.transform().contentChanges();
    found_.clear();
    // Inactive ones are included because switching an object on or off is not part of the cache
    // key. The returned list is overwritten by the next refresh, so callers should not hold it
    // while asking about another object.
    for (T* t : object.getComponentsInChildren<T>(true)) found_.emplace_back(*t);
    return found_;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    // Gathers the whole branch just to take the first match, so the cost grows with the size of
    // the branch.
    auto all = getComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace eng
