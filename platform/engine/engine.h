#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/event_queue.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene.h"
#include "platform/engine/service.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"

namespace eng {

class Random;
class WallClock;

struct EngineConfig {
    std::uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;
    std::unique_ptr<PrefStore> store;  // in memory when empty
};

// The headless engine: owns the objects of the loaded scene and of those kept across loads,
// runs the frame loop and holds the run-wide services.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- services
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return *random_; }
    PrefStore& prefs() { return *store_; }
    // For run-wide holders that must not outlive the store.
    std::weak_ptr<PrefStore> prefsHandle() { return store_; }
    WallClock& clock() { return *clock_; }
    Input& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    // Delayed work on the game or real clock; services post their "delivered later" notices here.
    EventQueue& queue() { return queue_; }
    template <class T>
    T& service();

    // --- frames
    void frame();
    void frame(double unscaledDelta);
    void runFrames(int count);
    void runFor(double unscaledSeconds);
    double frameTime() const { return frameTime_; }
    void setFrameTime(double seconds) { frameTime_ = seconds; }
    bool inFrame() const { return inFrame_; }

    // --- objects
    GameObject& create(std::string name, Transform* parent = nullptr);
    GameObject& create(std::string name, GameObject& parent) {
        return create(std::move(name), &parent.transform());
    }
    GameObject& instantiate(const Template& t, glm::vec3 position = glm::vec3(0.0f),
                            glm::quat rotation = glm::quat(1, 0, 0, 0),
                            Transform* parent = nullptr);
    // Reads as absent at once, goes at the end of the frame; absent targets are a no-op.
    void destroy(GameObject* object);
    void destroy(GameObject& object) { destroy(&object); }
    void destroy(GameObject* object, float delay);
    void destroy(Component* component);
    // Goes up whenever objects or components are marked destroyed.
    std::uint64_t destroyMarks() const { return destroyMarks_; }
    void keepAcrossLoads(GameObject& object);

    // Name, or a path "Canvas/Menu/Play" from a root.
    GameObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    std::vector<GameObject*> roots() const;
    std::size_t objectCount() const;

    // Objects created inside a batch wake only when the outermost batch closes, so every
    // awake/onEnable of one scene build or instantiation runs before any start.
    class Batch {
    public:
        explicit Batch(Engine& e) : engine_(e) { ++engine_.batchDepth_; }
        ~Batch() { engine_.closeBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Engine& engine_;
    };
    Batch batch() { return Batch(*this); }

    // --- scenes
    void setBuildList(BuildList list) { buildList_ = std::move(list); }
    const BuildList& buildList() const { return buildList_; }
    // Only records the request: the frame applies it at its start and at its end, so whoever
    // asks is never freed under its own feet. A later request replaces an earlier one.
    void loadScene(int index);
    void loadScene(std::string_view name);
    void reloadScene() { loadScene(sceneIndex_); }
    bool sceneRequested() const { return queue_.sceneRequested(); }
    // For the runner and tests, between frames: applies a requested load now. Components never
    // call this; they ask with loadScene and the frame does the rest. True when a scene loaded.
    bool applyPendingLoad();
    std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    // A load asked for and not yet applied, at once or in the background.
    bool sceneLoadPending() const { return sceneRequested() || !asyncLoads_.empty(); }
    int activeSceneIndex() const { return sceneIndex_; }
    const std::string& activeSceneName() const { return sceneName_; }
    void releaseUnusedAssets() {}
    // Simulated time a background load takes to be ready (real time).
    void setLoadDuration(double seconds) { loadDuration_ = seconds; }
    std::int64_t sceneLoads() const { return sceneLoads_; }
    // For tests and benches: how many components each per-frame phase still visits.
    std::size_t updateVisits() const { return updaters_.size(); }
    std::size_t fixedUpdateVisits() const { return fixedUpdaters_.size(); }
    std::size_t lateUpdateVisits() const { return lateUpdaters_.size(); }

    // --- application
    void setFocus(bool focused);
    // False while something full-screen outside the game (an ad) has the screen.
    bool focused() const { return focused_; }
    void setPaused(bool paused);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void attached(GameObject& object, std::shared_ptr<Component> component);
    void wake(Component& c);
    void activate(GameObject& object);    // became active in hierarchy
    void deactivate(GameObject& object);  // became inactive in hierarchy
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void closeBatch();
    void markDestroyed(GameObject& object);
    void flushDestroys();
    void finalizeDestroy(GameObject& object);
    void switchScene(int index);
    void advanceAsyncLoads();
    void runQueue();
    void applySceneRequest();
    bool runnable(const Component& c) const;
    // One phase over the components that may override its hook, in creation order; those
    // found not to override it leave the list.
    void runPhase(std::vector<Component*>& list, void (Component::*hook)(),
                  bool Component::*unused);
    void joinPhases(Component& c);
    // Services registered while the loop runs wait for the next one.
    template <class F>
    void eachService(F&& call) {
        const std::size_t n = serviceOrder_.size();
        for (std::size_t i = 0; i < n; ++i) call(*serviceOrder_[i]);
    }

    Time time_;
    Log log_;
    std::unique_ptr<Random> random_;
    std::shared_ptr<PrefStore> store_;
    std::unique_ptr<WallClock> clock_;
    Input input_;
    RoutineScheduler routines_{time_};
    EventQueue queue_;
    std::vector<std::unique_ptr<Service>> services_;  // by the type's slot
    std::vector<Service*> serviceOrder_;              // in the order they were made

    double frameTime_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool focused_ = true;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::shared_ptr<Component>> components_;
    // Subsequences of components_ for each per-frame phase.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> lateUpdaters_;
    std::uint64_t nextComponentSeq_ = 1;
    bool startsPending_ = false;  // an unstarted component was enabled since the last starts
    std::vector<std::shared_ptr<GameObject>> pendingDestroy_;
    std::vector<std::shared_ptr<Component>> pendingComponentDestroy_;
    std::uint64_t destroyMarks_ = 0;
    std::vector<Component*> toWake_;
    int batchDepth_ = 0;
    std::uint64_t nextObjectId_ = 1;

    BuildList buildList_;
    int sceneIndex_ = -1;
    std::string sceneName_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    double loadDuration_ = 0.25;
    std::int64_t sceneLoads_ = 0;
};

// Each service type gets a small number once per process, so a lookup is an index, not a hash
// of the type's name: kits ask for physics and navigation many times a frame.
std::size_t nextServiceSlot();
template <class T>
std::size_t serviceSlot() {
    static const std::size_t slot = nextServiceSlot();
    return slot;
}

template <class T>
T& Engine::service() {
    const std::size_t slot = serviceSlot<T>();
    if (slot >= services_.size()) services_.resize(slot + 1);
    if (!services_[slot]) {
        // A constructor may ask for other services and grow the table: no reference across it.
        auto made = std::make_unique<T>(*this);
        serviceOrder_.push_back(made.get());
        services_[slot] = std::move(made);
    }
    return static_cast<T&>(*services_[slot]);
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyed()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (const auto& c : components_) {
        if (c->destroyed()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

}  // namespace eng
