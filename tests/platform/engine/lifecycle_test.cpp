/*
 * Checks the order in which the engine calls component hooks and the moments at which objects,
 * scenes and references come and go. Most tests attach probes that write each hook into a shared
 * journal, drive the engine by frames, and compare the journal with the exact expected sequence.
 * Waking happens at once, or when a batch or scene build closes, while start waits for a frame.
 * Scene loads are requests that a frame or applyPendingLoad() carries out. The tests at the end
 * count how many components each phase visits, to show that those without a hook cost nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;

// Records every hook it receives into a shared journal.
class Probe : public Component {
public:
    // Keeps a reference to the journal, not a copy, so that the probes of a test write into one
    // common timeline.
    Probe(std::vector<std::string>& journal, std::string id) : journal_(journal), id_(std::move(id)) {}

    // Empty unless a test sets them. They run after their hook has been noted, so whatever they
    // cause appears later in the journal.
    std::function<void(Probe&)> onStart;
    std::function<void(Probe&)> onUpdate;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) { journal_.push_back(id_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string id_;
};

// Keeps the entries that begin with the prefix, in their order. rfind with position 0 can match
// only at the very start, so "q:" does not pick up an entry that merely contains it further on.
std::vector<std::string> only(const std::vector<std::string>& all, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : all)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

using Journal = std::vector<std::string>;

TEST(Lifecycle, BatchWakesEveryoneBeforeAnyStartAndStartPrecedesUpdate) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    {
        // The batch lasts as long as this guard. Its end wakes the objects in creation order, each
        // one awake and then enabled before the next; the starts are left to the frame.
        auto b = e.batch();
        auto& a = e.create("A");
        a.addComponent<Probe>(j, "a");
        auto& child = e.create("B", a);
        child.addComponent<Probe>(j, "b");
        EXPECT_TRUE(j.empty()) << "nothing wakes while the batch is open";
    }
    e.frame();
    EXPECT_EQ(j, (Journal{"a:awake", "a:enable", "b:awake", "b:enable", "a:start", "b:start",
                          "a:update", "b:update", "a:late", "b:late"}));
}

TEST(Lifecycle, ObjectCreatedInactiveWakesOnFirstActivation) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    auto& o = e.create("Hidden");
    // Must come before the component is added: on an active object outside a batch, addComponent()
    // would wake the probe at once.
    o.setActive(false);
    o.addComponent<Probe>(j, "h");
    e.runFrames(2);
    EXPECT_TRUE(j.empty());
    o.setActive(true);
    EXPECT_EQ(j, (Journal{"h:awake", "h:enable"}));
    e.frame();
    EXPECT_EQ(j, (Journal{"h:awake", "h:enable", "h:start", "h:update", "h:late"}));
}

TEST(Lifecycle, ObjectMadeInactiveEarlierWakesWhenShownDuringABatch) {
    Journal j;
    Engine e;
    auto& hidden = e.create("Hidden");
    hidden.setActive(false);
    hidden.addComponent<Probe>(j, "h");
    {
        auto b = e.batch();
        // The object is older than the batch, but its first waking is held back all the same. It
        // then goes ahead of the one created inside the batch.
        hidden.setActive(true);
        e.create("New").addComponent<Probe>(j, "n");
        EXPECT_TRUE(j.empty());
    }
    EXPECT_EQ(j, (Journal{"h:awake", "h:enable", "n:awake", "n:enable"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    auto& o = e.create("Spawner");
    auto& p = o.addComponent<Probe>(j, "p");
    bool added = false;
    p.onUpdate = [&](Probe& self) {
        // onUpdate runs in each frame, so without this guard the second frame would add another
        // probe.
        if (added) return;
        added = true;
        self.gameObject().addComponent<Probe>(j, "q");
    };
    e.frame();
    // Waking happens inside addComponent(), in the middle of the update. Start, update and even
    // this frame's late update pass the newcomer by until the next frame.
    EXPECT_EQ(only(j, "q:"), (Journal{"q:awake", "q:enable"}));
    e.frame();
    EXPECT_EQ(only(j, "q:"), (Journal{"q:awake", "q:enable", "q:start", "q:update", "q:late"}));
}

TEST(Lifecycle, DestroyDisablesBeforeDestroyAndRefReadsAbsentAtOnce) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    auto& parent = e.create("Parent");
    parent.addComponent<Probe>(j, "p");
    auto& child = e.create("Child", parent);
    auto& probe = child.addComponent<Probe>(j, "c");
    eng::Ref<GameObject> childRef(child);
    eng::Ref<Probe> probeRef(probe);
    e.frame();
    j.clear();

    // The child destroys its own parent, and so itself, while its update is still running. The
    // whole tree is disabled, parent first, before anything in it gets its destroy hook.
    probe.onUpdate = [&](Probe&) { e.destroy(parent); };
    e.frame();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(e.find("Parent"), nullptr);
    EXPECT_EQ(e.objectCount(), 0u);
    EXPECT_EQ(j, (Journal{"p:update", "c:update", "p:disable", "c:disable", "p:destroy",
                          "c:destroy"}))
        << "late update skips destroyed objects; disable always precedes destroy";

    e.destroy(childRef.get());  // destroying an absent object is a no-op
    e.frame();
}

TEST(Lifecycle, DisablingAncestorDisablesChildrenAndChildCountSkipsDestroyed) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    auto& root = e.create("Root");
    auto& a = e.create("A", root);
    a.addComponent<Probe>(j, "a");
    auto& b = e.create("B", root);
    e.frame();
    j.clear();
    root.setActive(false);
    // The child's own flag is untouched by its ancestor, which is why activeSelf() stays true and
    // switching the root back on is enough to enable the probe again.
    EXPECT_EQ(j, (Journal{"a:disable"}));
    EXPECT_FALSE(a.activeInHierarchy());
    EXPECT_TRUE(a.activeSelf());
    root.setActive(true);
    EXPECT_EQ(j, (Journal{"a:disable", "a:enable"}));

    EXPECT_EQ(root.transform().childCount(), 2);
    e.destroy(b);
    // No frame has run since destroy(): the count leaves a destroyed child out at once.
    EXPECT_EQ(root.transform().childCount(), 1);
    EXPECT_EQ(root.transform().child(0), &a.transform());
}

TEST(Lifecycle, SceneUnloadDisablesEveryObjectThenDestroysAndKeepsSurvivors) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    eng::BuildList list;
    list.add("One", [&](Engine& en) {
        en.create("X").addComponent<Probe>(j, "x");
        en.create("Y").addComponent<Probe>(j, "y");
    });
    list.add("Two", [&](Engine& en) { en.create("Z").addComponent<Probe>(j, "z"); });
    e.setBuildList(list);
    e.loadScene(0);
    e.applyPendingLoad();
    auto& keeper = e.create("Keeper");
    keeper.addComponent<Probe>(j, "k");
    // Must be set before the load. The kept object gets no hook at all from the change of scene,
    // so the journal below has no "k:" entry.
    e.keepAcrossLoads(keeper);
    e.frame();
    j.clear();

    e.loadScene("Two");
    e.applyPendingLoad();
    // Unloading goes in two passes, so an object's destroy hook runs when its neighbours are
    // disabled already. The new scene wakes after both.
    EXPECT_EQ(j, (Journal{"x:disable", "y:disable", "x:destroy", "y:destroy", "z:awake",
                          "z:enable"}));
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_EQ(e.activeSceneName(), "Two");
    EXPECT_NE(e.find("Keeper"), nullptr);
    EXPECT_EQ(e.find("X"), nullptr);
}

TEST(Lifecycle, LoadRequestedInsideFrameHappensAtItsEnd) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    eng::BuildList list;
    list.add("First", [&](Engine& en) {
        auto& p = en.create("Loader").addComponent<Probe>(j, "l");
        p.onUpdate = [&](Probe&) {
            // Only notes the request. The code after it still runs on a living object, which also
            // gets its late update before the old scene is taken down.
            en.loadScene(1);
            j.push_back("requested");
        };
    });
    list.add("Second", [&](Engine& en) { en.create("New").addComponent<Probe>(j, "n"); });
    e.setBuildList(list);
    e.loadScene(0);
    e.applyPendingLoad();
    e.frame();
    // The load closes the frame, so the new scene's probe is awake and enabled but has not
    // started; that is left to the next frame.
    EXPECT_EQ(j, (Journal{"l:awake", "l:enable", "l:start", "l:update", "requested", "l:late",
                          "l:disable", "l:destroy", "n:awake", "n:enable"}));
    EXPECT_EQ(e.activeSceneIndex(), 1);
}

// An exit that loads between frames (a script's tap, a service's notice) and then goes on using
// itself: under AddressSanitizer a load applied at once is a use after free.
class Exit : public Component {
public:
    // Uses its own field and its game object after asking for the load, which works only if the
    // request leaves the current scene alone until later.
    std::string leave() {
        engine().loadScene(1);
        visits_ += 1;
        return gameObject().name() + " " + std::to_string(visits_);
    }

private:
    int visits_ = 0;
};

TEST(Lifecycle, ALoadAskedBetweenFramesWaitsForTheFrameAndFreesNobodyUnderfoot) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    eng::BuildList list;
    list.add("Level", [](Engine& en) { en.create("Exit").addComponent<Exit>(); });
    list.add("Menu", [&](Engine& en) { en.create("Menu").addComponent<Probe>(j, "m"); });
    e.setBuildList(list);
    e.loadScene(0);
    EXPECT_EQ(e.activeSceneIndex(), -1) << "a request, not a load";
    EXPECT_TRUE(e.applyPendingLoad());
    // The first call used up the request, so there is nothing left to apply and the result is
    // false.
    EXPECT_FALSE(e.applyPendingLoad());
    e.frame();

    auto* exit = e.findObjectOfType<Exit>();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->leave(), "Exit 1");
    // Asking twice leaves one pending load: the journal below shows the menu waking once.
    EXPECT_EQ(exit->leave(), "Exit 2") << "still itself after asking twice";
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_TRUE(e.sceneRequested());

    // The frame applies it first, so the new scene starts and updates in that same frame.
    e.frame();
    EXPECT_EQ(e.activeSceneName(), "Menu");
    EXPECT_EQ(e.findObjectOfType<Exit>(), nullptr);
    EXPECT_EQ(j, (Journal{"m:awake", "m:enable", "m:start", "m:update", "m:late"}));
    EXPECT_FALSE(e.sceneRequested());
}

TEST(Lifecycle, AnAbsentReferenceDereferencedSaysOfWhichType) {
    Engine e;
    auto& exit = e.create("Exit").addComponent<Exit>();
    const eng::Ref<Exit> ref(exit);
    e.destroy(exit.gameObject());
    try {
        ref->leave();
        FAIL() << "must throw";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Exit"), std::string::npos) << error.what();
    }
    // A reference that was never set throws the same kind of error as one whose object has been
    // destroyed.
    EXPECT_THROW(*eng::Ref<GameObject>(), std::logic_error);
}

TEST(Lifecycle, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    Engine e;
    eng::BuildList list;
    list.add("Splash", [](Engine& en) { en.create("Logo"); });
    list.add("Menu", [](Engine& en) { en.create("Menu"); });
    e.setBuildList(list);
    e.loadScene(0);
    e.applyPendingLoad();
    e.setLoadDuration(0.5);
    auto load = e.loadSceneAsync(1);
    load->allowSceneActivation = false;
    float last = 0.0f;
    // 120 frames of 1/60 s make 2 s, four times the load duration, so progress stopping at 0.9 is
    // due to the withheld permission and not to a lack of time.
    for (int i = 0; i < 120; ++i) {
        e.frame();
        EXPECT_GE(load->progress(), last);
        last = load->progress();
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(e.activeSceneIndex(), 0);
    // The waiting load needs one more frame to switch scenes; only then does progress go from 0.9
    // to 1.
    load->allowSceneActivation = true;
    e.frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(e.activeSceneName(), "Menu");
    EXPECT_NE(e.find("Menu"), nullptr);
    EXPECT_EQ(e.find("Logo"), nullptr);
}

TEST(Lifecycle, InstantiateWakesWholeTreeBeforeStartsAndPlacesIt) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    // The builder makes a whole tree, and its waking is held back until the tree is complete. The
    // body would otherwise wake before its head existed.
    eng::Template soldier{"Soldier", [&](Engine& en) -> GameObject& {
                              auto& body = en.create("Soldier");
                              body.addComponent<Probe>(j, "body");
                              en.create("Head", body).addComponent<Probe>(j, "head");
                              return body;
                          }};
    auto& holder = e.create("Enemies_Parent");
    auto& s = e.instantiate(soldier, {1, 2, 3}, glm::quat(1, 0, 0, 0), &holder.transform());
    // No frame has run yet, so the journal holds no start: the caller can still set up the copy
    // before its components start.
    EXPECT_EQ(j, (Journal{"body:awake", "body:enable", "head:awake", "head:enable"}));
    EXPECT_EQ(s.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(e.find("Enemies_Parent/Soldier/Head"), &s.transform().child(0)->gameObject());
    auto& t = e.instantiate(soldier);
    EXPECT_NE(&s, &t) << "each instantiation builds a fresh copy";
}

TEST(Lifecycle, FindsByNameTagPathAndType) {
    Journal j;
    Engine e;
    auto& canvas = e.create("Canvas");
    auto& menu = e.create("Menu", canvas);
    auto& play = e.create("Play", menu);
    play.setTag("coinstext");
    // Play keeps its own active flag but counts as inactive through its parent. The true passed to
    // find() below includes such objects in the search.
    menu.setActive(false);
    EXPECT_EQ(e.find("Canvas/Menu/Play"), nullptr) << "inactive objects are skipped";
    EXPECT_EQ(e.find("Canvas/Menu/Play", true), &play);
    EXPECT_EQ(e.find("Play", true), &play);
    EXPECT_EQ(e.findWithTag("coinstext"), nullptr);
    menu.setActive(true);
    EXPECT_EQ(e.findWithTag("coinstext"), &play);
    EXPECT_EQ(play.path(), "Canvas/Menu/Play");
    auto& p = menu.addComponent<Probe>(j, "m");
    // The probe sits on the middle object, so one search has to climb from Play and the other to
    // descend from Canvas to reach it.
    EXPECT_EQ(play.getComponentInParent<Probe>(), &p);
    EXPECT_EQ(canvas.getComponentInChildren<Probe>(), &p);
    EXPECT_EQ(e.findObjectOfType<Probe>(), &p);
}

TEST(Lifecycle, ReparentKeepsWorldPoseUnlessAskedNot) {
    Engine e;
    auto& a = e.create("A");
    a.transform().setPosition({10, 0, 0});
    auto& b = e.create("B");
    b.transform().setPosition({1, 1, 1});
    b.transform().setParent(&a.transform());
    EXPECT_EQ(b.transform().position(), glm::vec3(1, 1, 1));
    // The world position is kept, so the local one takes up the difference: 1 - 10 = -9 along x.
    EXPECT_EQ(b.transform().localPosition(), glm::vec3(-9, 1, 1));
    auto& c = e.create("C");
    c.transform().setPosition({1, 1, 1});
    c.transform().setParent(&a.transform(), false);
    // Passing false keeps the local position instead, and the object moves with its new parent: 10
    // + 1 = 11 along x.
    EXPECT_EQ(c.transform().position(), glm::vec3(11, 1, 1));
    EXPECT_EQ(b.transform().siblingIndex(), 0);
    c.transform().setAsFirstSibling();
    EXPECT_EQ(c.transform().siblingIndex(), 0);
    // b was the first child; moving c to the front pushes it to index 1.
    EXPECT_EQ(b.transform().siblingIndex(), 1);
}

}  // namespace

namespace {

// Overrides no hook, so no phase should visit it.
class Silent : public Component {};

// Overrides update() alone and notes it before calling onUpdate. The journal and the id are
// protected so that a derived ticker can write under the same name.
class Ticker : public Component {
public:
    Ticker(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    std::function<void()> onUpdate;

protected:
    void update() override {
        journal_.push_back(id_ + ":update");
        if (onUpdate) onUpdate();
    }
    Journal& journal_;
    std::string id_;
};

// Overrides only through its parent class.
class InheritedTicker : public Ticker {
public:
    using Ticker::Ticker;

protected:
    // Adds the late phase to the update() it inherits, so one such component is counted in both
    // phases.
    void lateUpdate() override { journal_.push_back(id_ + ":late"); }
};

TEST(Lifecycle, PhasesVisitOnlyComponentsThatOverrideTheirHook) {
    Journal j;
    Engine e;
    auto& o = e.create("O");
    o.addComponent<Silent>();
    o.addComponent<Ticker>(j, "a");
    o.addComponent<Silent>();
    auto& b = o.addComponent<InheritedTicker>(j, "b");
    e.runFrames(2);  // the first physics step comes in the second frame
    // The counters cover the latest frame and are no running total: after two frames, a and b
    // still give 2. Of the four components only b has a late update, and none has a fixed one.
    EXPECT_EQ(e.updateVisits(), 2u);
    EXPECT_EQ(e.fixedUpdateVisits(), 0u);
    EXPECT_EQ(e.lateUpdateVisits(), 1u);

    // Order stays creation order; one added by a hook joins from the next frame on.
    j.clear();
    b.onUpdate = [&] {
        // The first Silent component's enabled flag serves as a switch here, so that "c" is added
        // once and not in each later frame.
        if (!o.getComponent<Silent>()->enabled()) return;
        o.getComponent<Silent>()->setEnabled(false);
        o.addComponent<Ticker>(j, "c");
    };
    e.frame();
    // "c" is added while the update phase is going on, and that phase does not pick it up although
    // it comes after b in order.
    EXPECT_EQ(j, (Journal{"a:update", "b:update", "b:late"}));
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:update", "b:update", "c:update", "b:late"}));

    // A disabled one keeps its place and runs again once enabled; a destroyed one leaves.
    b.setEnabled(false);
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:update", "c:update"}));
    b.setEnabled(true);
    // getComponent() gives the first match, which is "a"; b is a Ticker too through its parent
    // class, but was added later.
    e.destroy(o.getComponent<Ticker>());
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"b:update", "c:update", "b:late"}));
    EXPECT_EQ(e.updateVisits(), 2u);

    // One built inactive (a pooled soldier) costs the phases nothing until it starts, then
    // takes its place in creation order, ahead of the later ones.
    auto& pooled = e.create("Pooled");
    pooled.setActive(false);
    pooled.addComponent<Ticker>(j, "p");
    e.create("Late").addComponent<Ticker>(j, "l");
    e.frame();
    // The three are b, c and l; the inactive p is not counted.
    EXPECT_EQ(e.updateVisits(), 3u);
    pooled.setActive(true);
    j.clear();
    e.frame();
    EXPECT_EQ(e.updateVisits(), 4u);
    // p goes before l although it started a frame later, since the order follows creation and not
    // starting.
    EXPECT_EQ(j, (Journal{"b:update", "c:update", "p:update", "l:update", "b:late"}));
}

}  // namespace
