/*
 * Owns the scene's objects and components and drives them frame by frame. A new component is woken
 * at once or held for the open batch; enabling it asks for a start pass, and that pass puts it in
 * the phase lists. Destroying takes two steps: destroy() marks and queues, then flushDestroys()
 * runs the last hooks and lets go. A frame goes through scene loads, starts, fixed steps, input,
 * updates, routines, queued calls, late updates, destroys and a store commit, in that order. Hooks
 * can call back into the engine, so many loops here go by index or over a copy.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/engine/clock.h"
#include "platform/engine/finally.h"
#include "platform/engine/random.h"
#include "platform/engine/store/pref_store.h"

namespace eng {

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 10;
// Absorbs rounding, so time that falls a hair short of a fixed step still counts as one, and
// runFor() does not add a frame for it.
constexpr double kStepSlack = 1e-9;
}  // namespace

std::size_t nextServiceSlot() {
    // One counter for the whole process; being atomic, it never gives two threads the same slot.
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine::Engine(EngineConfig config)
    : random_(std::make_unique<Random>(config.seed)),
      store_(config.store ? std::move(config.store) : PrefStore::memory()),
      clock_(std::make_unique<WallClock>()),
      frameTime_(config.frameTime) {}

Engine::~Engine() {
    // The application ends: every object is disabled, then destroyed.
    for (std::size_t i = 0; i < components_.size(); ++i) disableComponent(*components_[i]);
    for (auto* root : roots()) destroy(root);
    for (auto& o : objects_) o->survivesLoads_ = false;
    // The last onDisable() and onDestroy() hooks run here, while the services still exist;
    // resetting those first would leave the hooks nothing to call.
    flushDestroys();
    // Services go last made, first gone: a later one may lean on an earlier one.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it)
        for (auto& s : services_)
            if (s.get() == *it) s.reset();
}

// ---------------------------------------------------------------- lifecycle

void Engine::attached(GameObject& object, std::shared_ptr<Component> component) {
    Component& c = *component;
    // Numbers rise in the order components_ is filled, so walking that list by index is walking in
    // creation order.
    c.seq_ = nextComponentSeq_++;
    components_.push_back(std::move(component));
    if (object.destroyed()) {
        // A component added to a destroyed object is marked at once, so wake() refuses it; a later
        // flush sweeps it out.
        c.destroyed_ = true;
        return;
    }
    if (batchDepth_ > 0)
        toWake_.push_back(&c);
    else if (object.activeInHierarchy())
        wake(c);
}

void Engine::wake(Component& c) {
    if (c.awoken_ || c.destroyed()) return;
    // Set before the hook, so an awake() that activates its own object cannot run a second time.
    // Since awake() may also destroy, disable or deactivate, all three are checked again before
    // enabling.
    c.awoken_ = true;
    c.awake();
    if (!c.destroyed() && c.enabled_ && c.gameObject().activeInHierarchy()) enableComponent(c);
}

void Engine::enableComponent(Component& c) {
    if (c.enableNotified_ || c.destroyed()) return;
    // True from here until onDisable() is delivered, which keeps the two hooks in strict turn.
    // start() is not called here; startsPending_ leaves it to the start pass in frame().
    c.enableNotified_ = true;
    if (!c.started_) startsPending_ = true;
    c.onEnable();
}

// Does not check for destroyed, because flushDestroys() uses it to give marked components their
// onDisable(). The flag is cleared before the hook so a nested call returns at once, and routines
// stop after it so that ones started inside the hook end too.
void Engine::disableComponent(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    c.onDisable();
    routines_.stopAll(&c);
}

void Engine::activate(GameObject& object) {
    // A copy, because awake() and onEnable() may add components to this object. The state is
    // checked on each round, as an earlier hook may have switched the object off.
    const auto comps = object.components_;
    for (const auto& c : comps) {
        if (c->destroyed() || !object.activeInHierarchy()) continue;
        if (!c->awoken_) {
            if (batchDepth_ == 0)
                wake(*c);
            else
                toWake_.push_back(c.get());  // the batch's close wakes it with the rest
        } else if (c->enabled_) {
            enableComponent(*c);
        }
    }
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeSelf_ && object.activeInHierarchy())
            activate(child->gameObject());
}

// A child whose own switch is off is skipped with its whole subtree, since it was inactive before
// the parent changed.
void Engine::deactivate(GameObject& object) {
    const auto comps = object.components_;
    for (const auto& c : comps) disableComponent(*c);
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeSelf_) deactivate(child->gameObject());
}

void Engine::closeBatch() {
    // Batches nest and only the outermost close wakes anything: from depth 2, the inner close
    // leaves 1 and returns. The list is moved out first because an awake() may open a batch that
    // fills toWake_ again. Components on inactive objects stay asleep until activate() reaches
    // them.
    if (--batchDepth_ > 0) return;
    auto list = std::move(toWake_);
    toWake_.clear();
    for (Component* c : list)
        if (!c->destroyed() && c->gameObject().activeInHierarchy()) wake(*c);
}

bool Engine::runnable(const Component& c) const {
    return c.started_ && c.enableNotified_ && !c.destroyed();
}

void Engine::joinPhases(Component& c) {
    // Only started components take part in the phases: the many built inactive (pooled
    // soldiers) cost nothing until they come into play. Starts run in creation order, so this
    // is nearly always an append.
    const auto join = [&c](std::vector<Component*>& list) {
        if (list.empty() || list.back()->seq_ < c.seq_) {
            list.push_back(&c);
            return;
        }
        // A component enabled late can be older than the last entry: with 3 and 8 listed, number 5
        // goes in before 8.
        list.insert(std::lower_bound(list.begin(), list.end(), c.seq_,
                                     [](const Component* x, std::uint64_t seq) { return x->seq_ < seq; }),
                    &c);
    };
    join(updaters_);
    join(fixedUpdaters_);
    join(lateUpdaters_);
}

void Engine::runPhase(std::vector<Component*>& list, void (Component::*hook)(),
                      bool Component::*unused) {
    // Components added by a hook join at the next frame, as they always have.
    const std::size_t n = list.size();
    bool prune = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component& c = *list[i];
        if (!runnable(c)) continue;
        (c.*hook)();
        prune = prune || c.*unused;
    }
    // A class without its own version of the hook costs one call, in which the base hook sets the
    // flag. An override must therefore not call the base hook, or it is dropped too. Erasing waits
    // until the walk is over, so entries do not shift under the index.
    if (prune) std::erase_if(list, [unused](const Component* c) { return c->*unused; });
}

// ---------------------------------------------------------------- objects

GameObject& Engine::create(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    object->id_ = nextObjectId_++;
    // This list owns the object, so the returned reference lasts until a flush removes it after a
    // destroy.
    objects_.push_back(object);
    if (parent) object->transform().setParent(parent, false);
    return *object;
}

GameObject& Engine::instantiate(const Template& t, glm::vec3 position, glm::quat rotation,
                                Transform* parent) {
    if (!t) throw std::invalid_argument("instantiate: empty template");
    // Holds back awake() until the object is parented and placed, so its hooks see the final
    // position. Inside an outer batch, waking waits for that one to close.
    Batch b(*this);
    GameObject& object = t.build(*this);
    if (parent) object.transform().setParent(parent, false);
    object.transform().setPositionAndRotation(position, rotation);
    return object;
}

void Engine::markDestroyed(GameObject& object) {
    // Marks the whole subtree at once, so find() and the tag lookups skip it from now on, while
    // onDisable() and onDestroy() wait for the flush.
    object.destroyed_ = true;
    for (const auto& c : object.components_) {
        c->destroyed_ = true;
        routines_.stopAll(c.get());
    }
    for (Transform* child : object.transform().children()) markDestroyed(child->gameObject());
}

void Engine::destroy(GameObject* object) {
    if (!object || object->destroyed()) return;
    markDestroyed(*object);
    ++destroyMarks_;
    // Only the top object is queued, as finalizeDestroy() gathers the descendants itself. The
    // shared pointer keeps it alive until then.
    pendingDestroy_.push_back(std::static_pointer_cast<GameObject>(object->shared_from_this()));
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->destroyed()) return;
    if (delay <= 0.0f) return destroy(object);
    // The due time is on the game clock. When it comes, destroy() ignores a null target or one
    // already marked, so an earlier destroy of the same object does not run its hooks twice.
    queue_.post({Clock::Game, time_.exactTime() + delay, object},
                [this, target = Ref<GameObject>(*object)] { destroy(target.get()); });
}

void Engine::destroy(Component* component) {
    if (!component || component->destroyed()) return;
    // The mark also keeps a second call from queueing the component again; its final hooks wait
    // for the flush.
    component->destroyed_ = true;
    ++destroyMarks_;
    routines_.stopAll(component);
    pendingComponentDestroy_.push_back(
        std::static_pointer_cast<Component>(component->shared_from_this()));
}

void Engine::keepAcrossLoads(GameObject& object) {
    Transform* root = &object.transform();
    while (root->parent()) root = root->parent();
    // The flag goes on the root because switchScene() judges each object by its root, so the whole
    // tree stays. It does not follow the object if that is later moved under another root.
    root->gameObject().survivesLoads_ = true;
}

void Engine::finalizeDestroy(GameObject& object) {
    // Grows while it is read, which lists parents before their children. The walk is finished
    // before any hook runs, so hooks may change the hierarchy.
    std::vector<GameObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform().children_)
            subtree.push_back(&child->gameObject());
    std::vector<std::shared_ptr<Component>> comps;
    for (GameObject* o : subtree)
        for (const auto& c : o->components_) comps.push_back(c);
    // Every onDisable() in the subtree comes before the first onDestroy(), so an onDestroy() never
    // finds a sibling still enabled from before. Clearing each flag before its hook keeps a
    // repeated visit from calling it again.
    for (const auto& c : comps)
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->onDisable();
        }
    for (const auto& c : comps) {
        routines_.stopAll(c.get());
        if (c->awoken_) {
            c->awoken_ = false;
            c->onDestroy();
        }
    }
    object.transform().detach();
}

void Engine::flushDestroys() {
    // Hooks may destroy more; go round until nothing is left.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // Moved out before the walk, so that destroys made by a hook collect in an empty list and
        // are handled on the next round.
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const auto& o : objects) finalizeDestroy(*o);
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (const auto& c : comps) {
            disableComponent(*c);
            if (c->awoken_) {
                c->awoken_ = false;
                c->onDestroy();
            }
            std::erase(c->owner_->components_, c);
        }
        std::erase_if(objects_, [](const auto& o) { return o->destroyed(); });
        // Reads through raw pointers, so the phase lists must be swept before components_, which
        // may hold the last reference to a component.
        const auto gone = [](const Component* c) { return c->destroyed(); };
        std::erase_if(updaters_, gone);
        std::erase_if(fixedUpdaters_, gone);
        std::erase_if(lateUpdaters_, gone);
        std::erase_if(components_, [](const auto& c) { return c->destroyed(); });
    }
}

GameObject* Engine::find(std::string_view nameOrPath, bool includeInactive) const {
    const auto visible = [&](const GameObject& o) {
        return !o.destroyed() && (includeInactive || o.activeInHierarchy());
    };
    // A bare name gives the first visible match in creation order, at any depth. For
    // "Hud/Ammo/Text", a root named "Hud" is asked for "Ammo/Text", and the next root of that name
    // is tried if it has none. The leading slash is simply dropped, so "/Hud" can also match a
    // child.
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : objects_)
            if (o->name() == nameOrPath && visible(*o)) return o.get();
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    // The roots in place, without the list roots() would build: hot in per-frame lookups.
    for (const auto& o : objects_) {
        GameObject* root = o.get();
        if (root->destroyed() || root->transform().parent() || root->name() != rootName) continue;
        if (Transform* t = root->transform().find(nameOrPath.substr(slash + 1)))
            if (visible(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::roots() const {
    // A separate list, so callers can destroy objects while walking it.
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed() && !o->transform().parent()) out.push_back(o.get());
    return out;
}

std::size_t Engine::objectCount() const {
    // Marked objects are left out, so the count drops as soon as destroy() returns, before the
    // flush.
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const auto& o) { return !o->destroyed(); }));
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(int index) {
    if (!buildList_.valid(index))
        throw std::out_of_range("scene " + std::to_string(index) + " is not in the build list");
    // Only a request. frame() carries it out near its start or end, so the calling hook can finish
    // while its object still exists.
    queue_.requestScene(index);
}

bool Engine::applyPendingLoad() {
    // Switching scenes in mid-frame would destroy components whose hooks are still running;
    // frame() applies requests at its own fixed points.
    if (inFrame_) throw std::logic_error("applyPendingLoad() called from inside a frame");
    if (!queue_.sceneRequested()) return false;
    applySceneRequest();
    return true;
}

void Engine::applySceneRequest() {
    if (const auto index = queue_.takeSceneRequest()) switchScene(*index);
}

void Engine::loadScene(std::string_view name) {
    const int index = buildList_.indexOf(name);
    if (index < 0) throw std::out_of_range("scene \"" + std::string(name) + "\" is not in the build list");
    loadScene(index);
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int index) {
    if (!buildList_.valid(index))
        throw std::out_of_range("scene " + std::to_string(index) + " is not in the build list");
    auto load = std::make_shared<AsyncLoad>();
    load->index_ = index;
    // The list and the caller share the handle, so the caller can hold back activation and watch
    // progress.
    asyncLoads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
    const int index = buildList_.indexOf(name);
    if (index < 0) throw std::out_of_range("scene \"" + std::string(name) + "\" is not in the build list");
    return loadSceneAsync(index);
}

void Engine::advanceAsyncLoads() {
    // Progress climbs to 0.9 over loadDuration_ seconds of unscaled time, and activation supplies
    // the rest. With 2 s and a 0.5 s frame, each frame adds 0.225; a duration of zero or less gets
    // there in one.
    const double step = loadDuration_ > 0.0 ? time_.unscaledDeltaTime() / loadDuration_ : 1.0;
    for (auto& load : asyncLoads_)
        load->progress_ = static_cast<float>(std::min(0.9, load->progress_ + 0.9 * step));
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end(); ++it) {
        // A copy of the pointer, since the handle is still written after it leaves the list. It
        // must leave before switchScene(), whose hooks may add loads and invalidate the iterator.
        auto load = *it;
        if (load->progress_ < 0.9f || !load->allowSceneActivation) continue;
        asyncLoads_.erase(it);
        switchScene(load->index_);
        load->progress_ = 1.0f;
        load->done_ = true;
        return;  // one activation per frame
    }
}

void Engine::switchScene(int index) {
    eachService([](Service& s) { s.sceneUnloading(); });
    const auto inScene = [](const GameObject& o) {
        const Transform* root = &o.transform();
        while (root->parent()) root = root->parent();
        return !root->gameObject().survivesLoads_;
    };
    // Disable everything first, then destroy.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (inScene(c.gameObject())) disableComponent(c);
    }
    for (GameObject* root : roots())
        if (inScene(*root)) destroy(root);
    // Flushed now, not at the end of the frame, so the old scene's hooks still read the old index
    // and name, and the new scene is built without the old objects.
    flushDestroys();

    sceneIndex_ = index;
    sceneName_ = buildList_.at(index).name;
    time_.sinceLevelLoad_ = 0.0;
    ++sceneLoads_;
    {
        // The inner scope closes the batch before sceneLoaded() goes out, so services hear of the
        // scene after its active objects have woken.
        Batch b(*this);
        buildList_.at(index).build(*this);
    }
    eachService([](Service& s) { s.sceneLoaded(); });
}

// ---------------------------------------------------------------- frame loop

void Engine::frame() { frame(frameTime_); }

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Engine::runFor(double unscaledSeconds) {
    // Whole frames only, so it can overshoot: 0.05 s at 0.02 s a frame takes three.
    const double end = time_.exactRealtime() + unscaledSeconds - kStepSlack;
    while (time_.exactRealtime() < end) frame();
}

void Engine::frame(double unscaledDelta) {
    if (inFrame_) throw std::logic_error("frame() called from inside a frame");
    inFrame_ = true;
    // Clears the flag even when a hook throws; otherwise every later frame would be refused.
    Finally leave{[this] { inFrame_ = false; }};

    time_.beginFrame(unscaledDelta);
    clock_->advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(unscaledDelta)));
    input_.beginFrame();

    applySceneRequest();
    advanceAsyncLoads();

    // Only an enable can make a component ready to start; most frames have none.
    if (startsPending_) {
        // Cleared before the walk, so an enable made by a start() asks for another pass next
        // frame. The size is read again each round, so components added and enabled by a start()
        // are reached in this pass.
        startsPending_ = false;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (!c.started_ && c.enableNotified_ && !c.destroyed()) {
                c.started_ = true;
                // Joined before start() runs, so the component can get its first fixed update and
                // update in this same frame.
                joinPhases(c);
                c.start();
            }
        }
    }

    if (time_.timeScale() > 0.0f) {
        // Game time is paid out in fixed steps and the rest carries over: with a 0.02 s step, a
        // 0.05 s frame runs two and keeps 0.01 s. At time scale zero the remainder is left as it
        // is.
        fixedAccumulator_ += time_.delta_;
        int steps = 0;
        while (fixedAccumulator_ + kStepSlack >= time_.fixedDelta_ &&
               steps < kMaxPhysicsStepsPerFrame) {
            runPhase(fixedUpdaters_, &Component::fixedUpdate, &Component::noFixedUpdate_);
            eachService([this](Service& s) { s.physicsStep(time_.fixedDeltaTime()); });
            fixedAccumulator_ -= time_.fixedDelta_;
            ++steps;
        }
        // Time still owed after ten steps is dropped, so a long stall slows the physics down and
        // does not load the following frames.
        if (steps == kMaxPhysicsStepsPerFrame) fixedAccumulator_ = 0.0;  // no spiral of death
    }

    input_.dispatchEvents();
    runPhase(updaters_, &Component::update, &Component::noUpdate_);

    routines_.tick();
    runQueue();

    runPhase(lateUpdaters_, &Component::lateUpdate, &Component::noLateUpdate_);
    eachService([](Service& s) { s.afterLateUpdate(); });

    flushDestroys();
    // Comes before the commit, so store writes made by the old scene's closing hooks are part of
    // it.
    applySceneRequest();

    store_->commit();
    eachService([](Service& s) { s.frameEnd(); });
}

void Engine::runQueue() {
    // Sums of frame times drift by a few ulps; a call due at 1.5 s runs on frame 90, not 91.
    constexpr double kSlack = 1e-7;
    queue_.run(time_.exactTime() + kSlack, time_.exactRealtime() + kSlack);
}

// ---------------------------------------------------------------- application

void Engine::setFocus(bool focused) {
    focused_ = focused;
    // Fixed beforehand, so components added by a hook are not told. Indexing is needed because
    // such an addition may move the vector's storage.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (components_[i]->enableNotified_ && !components_[i]->destroyed())
            components_[i]->onApplicationFocus(focused);
}

void Engine::setPaused(bool paused) {
    // Walks as setFocus() does but stores nothing: the hooks are told, and frame() runs as before.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (components_[i]->enableNotified_ && !components_[i]->destroyed())
            components_[i]->onApplicationPause(paused);
}

}  // namespace eng
