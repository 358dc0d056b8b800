#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {

class Engine;
class GameObject;
class Transform;
struct Contact;
struct ControllerHit;
class Collider;

// A behaviour on a scene object. The engine calls the lifecycle hooks in its documented order;
// a component's order within a phase is its creation order.
class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Made before any component with a larger number.
    std::uint64_t creationOrder() const { return seq_; }

    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Delayed calls of this component's operations, by name, in game time.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float rate);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    // Runs the named operation now. False when this component has none of that name.
    bool call(std::string_view operation, const std::any& argument = {});
    bool hasOperation(std::string_view operation) const;

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base hooks note that they are not overridden, so the frame stops visiting them.
    virtual void update() { noUpdate_ = true; }
    virtual void fixedUpdate() { noFixedUpdate_ = true; }
    virtual void lateUpdate() { noLateUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    // Physics: delivered to the collider's object and its rigid body's object after each step.
    virtual void onCollisionEnter(const Contact& /*contact*/) {}
    virtual void onCollisionStay(const Contact& /*contact*/) {}
    virtual void onCollisionExit(const Contact& /*contact*/) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onControllerColliderHit(const ControllerHit& /*hit*/) {}

    // Names an operation so delayed calls, messages, animation events and button bindings
    // can reach it.
    void operation(std::string name, std::function<void()> body);
    void operation(std::string name, std::function<void(const std::any&)> body);

private:
    friend class Engine;
    friend class GameObject;
    friend struct Hooks;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool started_ = false;
    std::uint64_t seq_ = 0;  // creation order, which the phases keep
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    bool noLateUpdate_ = false;
    std::vector<std::pair<std::string, std::function<void(const std::any&)>>> operations_;
};

// Lets engine services (physics, renderers) call the protected hooks.
struct Hooks {
    static void collisionEnter(Component& c, const Contact& k) { c.onCollisionEnter(k); }
    static void collisionStay(Component& c, const Contact& k) { c.onCollisionStay(k); }
    static void collisionExit(Component& c, const Contact& k) { c.onCollisionExit(k); }
    static void triggerEnter(Component& c, Collider& o) { c.onTriggerEnter(o); }
    static void triggerStay(Component& c, Collider& o) { c.onTriggerStay(o); }
    static void triggerExit(Component& c, Collider& o) { c.onTriggerExit(o); }
    static void controllerHit(Component& c, const ControllerHit& h) { c.onControllerColliderHit(h); }
    static void becameVisible(Component& c) { c.onBecameVisible(); }
    static void becameInvisible(Component& c) { c.onBecameInvisible(); }
    static bool live(const Component& c) { return c.enableNotified_ && !c.destroyed(); }
};

}  // namespace eng
