/*
 * Drives the physics service through a real engine and checks what games see of it: queries,
 * contact and trigger hooks, rigid body motion, the character controller, repeatability and scene
 * loads. A typical test builds objects, advances time with frames or seconds, then reads
 * transforms, velocities and the journal that a recording component filled from its hooks. Two
 * small components inject code into the loop, one inside the physics step and one in the update,
 * because what a query or contact sees depends on which side of the step a change falls. Many
 * table-driven tests build a fresh engine per case so that no state carries over. Expected numbers
 * come from the geometry: the shared floor's top lies at y = 0, so a ball of radius 0.5 rests at
 * 0.5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"

namespace {

using namespace eng;

// Journals every contact hook as "phase:other", e.g. "enter:Floor" or "trigger-exit:Zone".
class Recorder : public Component {
public:
    // Entries are kept in the order the hooks fire. Controller hits go to their own list, so this
    // one holds collision and trigger phases alone.
    std::vector<std::string> log;
    // Filled on enter and not on stay, so front() is the first touch, with the velocities of the
    // impact.
    std::vector<Contact> contacts;
    std::vector<ControllerHit> hits;
    std::function<void(Recorder&, const Contact&)> onEnter;
    std::function<void(Recorder&, const Contact&)> onStay;

    // Matches whole entries, so "enter:Floor" does not count "trigger-enter:Floor".
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

protected:
    void onCollisionEnter(const Contact& k) override {
        // The entry is written before the callback runs, so a callback that looks at the journal
        // already finds this contact in it.
        log.push_back("enter:" + k.name);
        contacts.push_back(k);
        if (onEnter) onEnter(*this, k);
    }
    // The callback may destroy this component's own object, so nothing here touches members after
    // it.
    void onCollisionStay(const Contact& k) override {
        log.push_back("stay:" + k.name);
        if (onStay) onStay(*this, k);
    }
    void onCollisionExit(const Contact& k) override { log.push_back("exit:" + k.name); }
    void onTriggerEnter(Collider& o) override { log.push_back("trigger-enter:" + o.name()); }
    void onTriggerStay(Collider& o) override { log.push_back("trigger-stay:" + o.name()); }
    void onTriggerExit(Collider& o) override { log.push_back("trigger-exit:" + o.name()); }
    void onControllerColliderHit(const ControllerHit& h) override { hits.push_back(h); }
};

// Runs a body each physics step.
class Stepper : public Component {
public:
    // Taken by value and moved in, so a lambda passed to addComponent lives as long as the
    // component. Whatever it captures by reference must outlive the engine's last step.
    explicit Stepper(std::function<void()> body) : body_(std::move(body)) {}

protected:
    void fixedUpdate() override { body_(); }

private:
    std::function<void()> body_;
};

// Runs a body each update.
class Script : public Component {
public:
    explicit Script(std::function<void()> body) : body_(std::move(body)) {}

protected:
    void update() override { body_(); }

private:
    std::function<void()> body_;
};

// Shared world for the tests. GoogleTest builds a new fixture for every test, so engine, service
// and layer matrix start fresh each time.
class PhysicsTest : public ::testing::Test {
protected:
    // Builds an object with a box and no Rigidbody, which makes it a static. Size is the full
    // extent: a box of size 1 at x = 5 has its near face at 4.5.
    GameObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = 0) {
        GameObject& o = e.create(name);
        o.setLayer(layer);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    // Centre at -0.5 and height 1 put the top face at y = 0, which the resting heights in the
    // tests rely on. The tag is there for the contact test to read back.
    GameObject& floor() {
        GameObject& f = box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        f.setTag("Stone");
        return f;
    }
    // Unlike box(), this adds a Rigidbody with its default settings, so the object falls unless a
    // test turns gravity off, freezes it or makes it kinematic.
    GameObject& ball(const std::string& name, glm::vec3 pos, float radius = 0.5f) {
        GameObject& o = e.create(name);
        o.transform().setPosition(pos);
        o.addComponent<SphereCollider>(radius);
        o.addComponent<Rigidbody>();
        return o;
    }
    void runSeconds(double s) { e.runFor(s); }

    // Must stay declared before the reference below, which is initialised from it; members are
    // built in declaration order.
    Engine e;
    Physics& physics = e.service<Physics>();
};

// ------------------------------------------------------------------ queries

TEST_F(PhysicsTest, RaycastFindsNearestHitThroughMasksAndTriggers) {
    // Near faces lie at 4.5, 9.5 and 1.5. The trigger is created last yet is closest, so results
    // ordered by creation would fail the checks below.
    box("Near", {5, 0, 0}, {1, 1, 1});
    box("Far", {10, 0, 0}, {1, 1, 1}, 3);
    box("Zone", {2, 0, 0}, {1, 1, 1}).getComponent<BoxCollider>()->setTrigger(true);

    struct Case {
        const char* what;
        // ~1u clears bit 0 and so drops layer 0, which leaves Far on layer 3.
        std::uint32_t mask;
        float maxDistance;
        QueryTriggers triggers;
        const char* hit;  // nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {"nearest", kAllLayers, Physics::kInfinity, QueryTriggers::Ignore, "Near", 4.5f},
        {"masked out", ~1u, Physics::kInfinity, QueryTriggers::Ignore, "Far", 9.5f},
        {"nothing on the layer", 1u << 5, Physics::kInfinity, QueryTriggers::Ignore, nullptr, 0},
        {"too short", kAllLayers, 4.0f, QueryTriggers::Ignore, nullptr, 0},
        {"with triggers", kAllLayers, Physics::kInfinity, QueryTriggers::Collide, "Zone", 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The direction has length 2 on purpose. Distances are still expected in world units, 4.5
        // and not 2.25, so the query has to normalise it.
        const auto hit = physics.raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(hit.has_value(), c.hit != nullptr);
        // The assertion above has already settled that a miss was expected here, and an empty
        // optional must not be dereferenced below.
        if (!hit) continue;
        EXPECT_EQ(hit->gameObject->name(), c.hit);
        EXPECT_EQ(hit->collider, hit->gameObject->getComponent<BoxCollider>());
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    }

    // The hits come back nearest first, 1.5 then 4.5 then 9.5, whatever order the boxes were made
    // in.
    const auto all = physics.raycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, kAllLayers,
                                        QueryTriggers::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject->name(), "Zone");
    EXPECT_EQ(all[1].gameObject->name(), "Near");
    EXPECT_EQ(all[2].gameObject->name(), "Far");
    EXPECT_TRUE(physics.raycastAll({0, 5, 0}, {1, 0, 0}).empty());
}

TEST_F(PhysicsTest, RaycastIgnoresTheColliderItStartsIn) {
    // The ray starts at the centre of this box. Neither the start nor the way out through its face
    // at x = 1 counts as a hit, so the wall behind it is found.
    box("Shell", {0, 0, 0}, {2, 2, 2});
    box("Wall", {5, 0, 0}, {1, 1, 1});
    const auto hit = physics.raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Wall");
}

TEST_F(PhysicsTest, QueriesSeeMovesAndDestroysBeforeTheNextStep) {
    GameObject& b = box("Mover", {5, 0, 0}, {1, 1, 1});
    // No frame has run yet: a collider just added is already visible to queries.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}));
    e.frame();
    b.transform().setPosition({5, 3, 0});
    // Outside a step, a moved transform reaches the queries through this call. The test makes it
    // before it looks for the box at the new height.
    physics.syncTransforms();
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}));
    EXPECT_TRUE(physics.raycast({0, 3, 0}, {1, 0, 0}));
    e.destroy(b);
    // Destruction needs no such call: the collider is gone from queries at once, while the count
    // is checked after the next frame.
    EXPECT_FALSE(physics.raycast({0, 3, 0}, {1, 0, 0}));
    e.frame();
    EXPECT_EQ(physics.colliderCount(), 0u);
}

// Statics cost nothing while they stay put, and a script that moves one (or its parent)
// between steps is seen by the next step's queries.
TEST_F(PhysicsTest, OnlyMovedCollidersAreBroughtInLineEachStep) {
    floor();
    // The crates run from x = -30 to 27 at z = 8, clear of the ray along z = 0 and of the pacer at
    // z = -8, so they are pure ballast for the sync count.
    for (int i = 0; i < 20; ++i) box("Crate", {static_cast<float>(i) * 3.0f - 30.0f, 0.5f, 8}, {1, 1, 1});
    GameObject& frame = e.create("Frame");
    frame.transform().setPosition({5, 0, 0});
    GameObject& door = e.create("Door", frame);
    // World position is (5, 1, 0), so a box 2 high covers y from 0 to 2 and the ray at y = 1 hits
    // it.
    door.transform().setLocalPosition({0, 1, 0});
    door.addComponent<BoxCollider>(glm::vec3(1, 2, 4));
    GameObject& pacer = box("Pacer", {-5, 0.5f, -8}, {1, 1, 1});
    float x = -5.0f;
    std::vector<bool> seen;
    pacer.addComponent<Stepper>([&] {
        x += 0.01f;
        pacer.transform().setPosition({x, 0.5f, -8});
        // Looks through the doorway the update may have cleared since the last step.
        seen.push_back(physics.raycast({0, 1, 0}, {1, 0, 0}, 20.0f).has_value());
    });
    // A frame of 0.02 s holds one step. These few let the new colliders settle before the counter
    // is read.
    for (int i = 0; i < 5; ++i) e.frame(0.02);
    const std::uint64_t before = physics.poseSyncs();
    for (int i = 0; i < 50; ++i) e.frame(0.02);
    // The pacer alone, once a step: its ray brings it in before the step looks.
    EXPECT_EQ(physics.poseSyncs() - before, 50u);

    // Scripts move things in their update; the next step's ray sees where they went.
    std::function<void()> edit;
    // Clearing the edit after it runs makes each change happen once, although the script is
    // updated every frame.
    pacer.addComponent<Script>([&] {
        if (edit) edit();
        edit = nullptr;
    });
    // Two frames are needed because the step comes before the update within a frame: the first
    // frame's step still sees the old world. seen.back() is then the second step's answer.
    const auto after = [&](std::function<void()> change) {
        edit = std::move(change);
        e.frame(0.02);  // the update makes the change
        e.frame(0.02);  // the step after it looks
        return seen.back();
    };
    ASSERT_TRUE(seen.back());
    // The door hangs 1 above its frame, so it goes to y = 6 and covers 5 to 7, leaving the ray at
    // y = 1 free.
    EXPECT_FALSE(after([&] { frame.transform().setPosition({5, 5, 0}); }));
    // With the frame still at 5, a local height of -4 brings the door back to y = 1.
    EXPECT_TRUE(after([&] { door.transform().setLocalPosition({0, -4, 0}); }));
    // A change of shape is seen too, though nothing moved.
    EXPECT_FALSE(after([&] { door.getComponent<BoxCollider>()->setCenter({0, 3, 0}); }));
    // The box sits 3 above the door's own position of 1, so its centre is now at y = 4.
    EXPECT_TRUE(physics.raycast({0, 4, 0}, {1, 0, 0}, 20.0f));
}

// A still collider drops out of the steps' walk; every change that matters brings it back
// before the next step looks, and while it rests it still stops rays, sweeps and walkers.
TEST_F(PhysicsTest, RestingCollidersWakeForEveryChange) {
    struct Case {
        const char* what;
        // Receives the case's own engine and objects, and runs inside an update, not inside a
        // step.
        std::function<void(Engine& engine, GameObject& wall, GameObject& holder)> change;
        bool blocks;  // a ray through where the wall stood, after the change
    };
    const Case cases[] = {
        {"nothing", [](Engine&, GameObject&, GameObject&) {}, true},
        {"moved", [](Engine&, GameObject& w, GameObject&) { w.transform().setPosition({5, 6, 0}); }, false},
        {"parent moved",
         [](Engine&, GameObject&, GameObject& h) { h.transform().setPosition({0, 6, 0}); }, false},
        {"reparented",
         [](Engine& en, GameObject& w, GameObject&) {
             // The last argument of setParent, false, keeps the local pose. The wall's local (5,
             // 1, 0) under a parent at height 6 lands at y = 7, out of the ray; keeping the world
             // pose would leave it in place and still blocking.
             GameObject& other = en.create("Other");
             other.transform().setPosition({0, 6, 0});
             w.transform().setParent(&other.transform(), false);
         },
         false},
        {"layer", [](Engine&, GameObject& w, GameObject&) { w.setLayer(7); }, false},
        {"trigger", [](Engine&, GameObject& w, GameObject&) { w.getComponent<BoxCollider>()->setTrigger(true); }, false},
        {"recentred",
         [](Engine&, GameObject& w, GameObject&) { w.getComponent<BoxCollider>()->setCenter({0, 3, 0}); },
         false},
        {"destroyed",
         [](Engine& en, GameObject& w, GameObject&) { en.destroy(w.getComponent<BoxCollider>()); },
         false},
        {"disabled", [](Engine&, GameObject& w, GameObject&) { w.setActive(false); }, false},
    };
    // The wall stands at x = 5 covering y from 0 to 2. A case that does not block either takes it
    // off the line y = 1 or hides it from a query on layer 0 that ignores triggers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Physics& p = engine.service<Physics>();
        GameObject& holder = engine.create("Holder");
        GameObject& wall = engine.create("Wall", holder);
        wall.transform().setPosition({5, 1, 0});
        wall.addComponent<BoxCollider>(glm::vec3(1, 2, 4));
        // Enough statics for the broadphase rebuild at level start.
        for (int i = 0; i < 40; ++i) {
            // At z = 20 these stay far from the ray that looks for the wall.
            GameObject& b = engine.create("Crate" + std::to_string(i));
            b.transform().setPosition({static_cast<float>(i) * 2.0f - 40.0f, 0.5f, 20});
            b.addComponent<BoxCollider>(glm::vec3(1));
        }
        // Changes come from a script's update, between steps, as in the game.
        std::function<void()> edit;
        engine.create("Editor").addComponent<Script>([&] {
            if (edit) edit();
            edit = nullptr;
        });
        engine.runFrames(10);
        // 40 crates and the wall. Resting must be reached before the change is made, or the test
        // would not show that a change wakes a collider.
        ASSERT_EQ(p.restingColliders(), 41u);
        const std::uint64_t before = p.poseSyncs();
        engine.runFrames(10);
        // Ten more frames without a single pose sync: resting colliders are not walked at all.
        EXPECT_EQ(p.poseSyncs(), before);
        // Samples crates 0, 13, 26 and 39, at x = -40, -14, 12 and 38. Checking the name shows
        // that the ray finds the right collider and not merely some collider.
        for (int i = 0; i < 40; i += 13) {
            const auto hit = p.raycast({static_cast<float>(i) * 2.0f - 40.0f, 5, 20}, {0, -1, 0});
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->gameObject->name(), "Crate" + std::to_string(i));
        }

        // The capture by reference is fine because the edit runs within the very next frame, while
        // the case and its objects are alive.
        edit = [&] { c.change(engine, wall, holder); };
        engine.frame();
        // Looked for by a step's own query, which sees what the update changed.
        bool blocked = false;
        // Added after the change, so its first look is the first step since the edit. The flag
        // starts false, so the "nothing" case also proves that a step really ran.
        engine.create("Looker").addComponent<Stepper>([&] {
            // The mask 1u asks for layer 0 alone, which is why moving the wall to layer 7 clears
            // the way. Triggers are left out by the default.
            blocked = p.raycast({0, 1, 0}, {1, 0, 0}, 20.0f, 1u).has_value();
        });
        engine.frame();
        EXPECT_EQ(blocked, c.blocks);
        if (c.blocks) {
            EXPECT_TRUE(p.sphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, 20.0f));
        }
    }
}

// Layer switches and a body above a resting collider reach it too.
TEST_F(PhysicsTest, RestingCollidersFollowTheLayerMatrixAndNewBodies) {
    floor();
    // The ball starts on layer 8 while it still collides with layer 0, so the first second puts it
    // on the floor: a drop of 2.5 takes about 0.71 s.
    GameObject& s = ball("Ball", {0, 3, 0});
    s.setLayer(8);
    GameObject& crate = box("Crate", {5, 3, 0}, {1, 1, 1});
    runSeconds(1.0);
    // Floor and crate. The crate hangs at y = 3 without a body, and the ball has one and is not
    // counted.
    ASSERT_EQ(physics.restingColliders(), 2u);
    EXPECT_GT(s.transform().position().y, 0.4f);
    // The floor is resting when this is called, and the ball already lies on it. The change must
    // undo that existing pair as well as prevent new ones.
    physics.setLayerCollision(0, 8, false);
    runSeconds(1.0);
    EXPECT_LT(s.transform().position().y, -1.0f);

    EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // A body added after the collider has rested must take that collider over. The crate then
    // falls from 3 to 0.5, half its height above the floor.
    crate.addComponent<Rigidbody>();
    runSeconds(1.0);
    EXPECT_NE(crate.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // fell onto the floor
}

TEST_F(PhysicsTest, SphereCastAndOverlapSphere) {
    box("Wall", {5, 0, 0}, {1, 1, 1});
    box("Crate", {0, 0, 5}, {1, 1, 1}, 4);
    GameObject& zone = box("Zone", {0, 0, -5}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setTrigger(true);

    // A ray 0.8 above the wall's centre misses; a sphere of radius 0.5 does not.
    EXPECT_FALSE(physics.raycast({0, 0.8f, 0}, {1, 0, 0}));
    const auto cast = physics.sphereCast({0, 0.8f, 0}, 0.5f, {1, 0, 0});
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->gameObject->name(), "Wall");
    // The sphere meets the wall's top edge at (4.5, 0.5). Its centre is 0.3 higher, so contact
    // comes sqrt(0.25 - 0.09) = 0.4 before the edge, at a distance of 4.1. That is also why a
    // limit of 3 below finds nothing.
    EXPECT_GT(cast->distance, 4.0f);
    EXPECT_LT(cast->distance, 4.5f);
    EXPECT_NEAR(cast->point.x, 4.5f, 1e-2f);
    EXPECT_FALSE(physics.sphereCast({0, 0.8f, 0}, 0.5f, {1, 0, 0}, 3.0f));
    // Layer 4 holds the crate, which is not in the sphere's path, so the mask hides the wall.
    EXPECT_FALSE(physics.sphereCast({0, 0.8f, 0}, 0.5f, {1, 0, 0}, 10.0f, 1u << 4));

    const auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (const Collider* c : cs) out.push_back(c->name());
        return out;
    };
    using V = std::vector<std::string>;
    // The wall and the crate are both 4.5 away, so 4.6 reaches them and 4.4 does not. The zone's
    // face is nearer, at 4, but is left out as a trigger.
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 4.6f)), V({"Wall", "Crate"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 4.6f, 1u << 4)), V({"Crate"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 4.4f)), V{});
    EXPECT_EQ(names(physics.overlapSphere({0, 0, -5}, 0.1f, kAllLayers, QueryTriggers::Collide)),
              V({"Zone"}));
    // The same place as the overlap above, without asking for triggers: a zone alone does not
    // count as occupied.
    EXPECT_FALSE(physics.checkSphere({0, 0, -5}, 0.1f));
    EXPECT_TRUE(physics.checkSphere({5, 0, 0}, 0.1f));
}

TEST_F(PhysicsTest, ShapesFollowPoseAndScale) {
    GameObject& parent = e.create("Parent");
    parent.transform().setLocalScale({2, 2, 2});
    parent.transform().setPosition({10, 0, 0});
    GameObject& turned = e.create("Turned", parent);
    turned.transform().setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    // The offset of 1 is in local space, so the parent's scale of 2 doubles it along with the
    // size.
    auto& box = turned.addComponent<BoxCollider>(glm::vec3(1, 1, 1), glm::vec3(0, 1, 0));
    GameObject& pill = e.create("Pill");
    // Scaling along the capsule's axis stretches its height from 2 to 4 and leaves the radius
    // alone, so it stays 1 wide.
    pill.transform().setLocalScale({1, 2, 1});
    pill.transform().setPosition({0, 0, 5});
    auto& capsule = pill.addComponent<CapsuleCollider>(0.5f, 2.0f);

    // A unit box scaled by 2, turned 45 degrees, its centre 2 up: 2 * sqrt(2) wide.
    const Bounds b = box.bounds();
    EXPECT_NEAR(b.center().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 2.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(capsule.bounds().size().y, 4.0f, 1e-4f);
    EXPECT_NEAR(capsule.bounds().size().x, 1.0f, 1e-4f);

    // Rays see the same shapes: the turned box's edge faces the ray.
    const auto edge = physics.raycast({0, 2, 0}, {1, 0, 0});
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->gameObject, &turned);
    // The box is 2 wide after scaling, so turned by 45 degrees its edge reaches sqrt(2) towards
    // the ray: 10 - 1.414 = 8.586.
    EXPECT_NEAR(edge->distance, 10.0f - std::sqrt(2.0f), 1e-3f);
    const auto top = physics.raycast({0, 5, 5}, {0, -1, 0});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->distance, 3.0f, 1e-4f);  // capsule 4 tall about the origin
    EXPECT_NEAR(top->normal.y, 1.0f, 1e-4f);

    parent.transform().setLocalScale({1, 1, 1});
    // The parent's scale changed after the earlier queries, so the child's shape has to be brought
    // in line first. At scale 1 the centre is only 1 up and the edge reaches sqrt(0.5) = 0.707.
    physics.syncTransforms();
    EXPECT_NEAR(physics.raycast({0, 1, 0}, {1, 0, 0})->distance, 10.0f - std::sqrt(0.5f), 1e-3f);
}

// ------------------------------------------------------------------ contacts

TEST_F(PhysicsTest, FallingSphereLandsRestsAndLeaves) {
    GameObject& f = floor();
    // Both sides carry a recorder, since a contact is reported to each object under the other's
    // name.
    auto& floorLog = f.addComponent<Recorder>();
    GameObject& s = ball("Ball", {0, 3, 0});
    auto& log = s.addComponent<Recorder>();

    // Height after each frame. Velocity is advanced before position, so n steps drop the ball g *
    // dt * dt * n * (n + 1) / 2. For 25 steps that is 9.81 * 0.0004 * 325 = 1.275, which leaves it
    // at about 1.725.
    std::vector<float> trace;
    for (int i = 0; i < 180; ++i) {
        e.frame();
        trace.push_back(s.transform().position().y);
    }
    // Falls freely (25 steps in 30 frames), lands on the floor's surface without sinking in
    // or bouncing, and stays there.
    EXPECT_NEAR(trace[29], 3.0f - 9.81f * 0.02f * 0.02f * 25 * 26 / 2, 1e-3f);
    for (std::size_t i = 1; i < trace.size(); ++i) {
        // A height may rise by no more than a millimetre from frame to frame, which rules out a
        // bounce. The lower limit allows one centimetre of sinking below the resting height.
        EXPECT_LE(trace[i], trace[i - 1] + 1e-3f);
        EXPECT_GT(trace[i], 0.49f);
    }
    EXPECT_NEAR(trace.back(), 0.5f, 0.03f);
    EXPECT_NEAR(s.getComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(log.count("enter:Floor"), 1);
    // 180 frames are 3 s or 150 steps, and the ball lands after about 36 of them, so the bound
    // leaves plenty of room.
    EXPECT_GT(log.count("stay:Floor"), 50);
    EXPECT_EQ(log.count("exit:Floor"), 0);
    EXPECT_EQ(floorLog.count("enter:Ball"), 1);
    ASSERT_FALSE(log.contacts.empty());
    const Contact& k = log.contacts.front();
    EXPECT_EQ(k.tag, "Stone");
    EXPECT_EQ(k.gameObject, &f);
    // The floor is a static without a body, so the contact carries null here while its game object
    // and tag are still set.
    EXPECT_EQ(k.rigidbody, nullptr);
    ASSERT_FALSE(k.points.empty());
    EXPECT_GT(k.points.front().normal.y, 0.9f);  // from the floor towards the ball
    EXPECT_GT(k.relativeVelocity.y, 1.0f);       // the floor rises towards the falling ball

    // Moved by its transform, not by a force. The contact has to end with one exit on both sides,
    // and three frames are too few for the ball to fall back from y = 5.
    s.transform().setPosition({0, 5, 0});
    e.runFrames(3);
    EXPECT_EQ(log.count("exit:Floor"), 1);
    EXPECT_EQ(floorLog.count("exit:Ball"), 1);
    EXPECT_EQ(log.count("enter:Floor"), 1);
}

TEST_F(PhysicsTest, TriggersReportWhatMovesThroughThem) {
    struct Case {
        const char* what;
        // Adds whatever makes the object count as a mover. Every case has the same sphere
        // collider, so the difference in outcome comes from this alone.
        std::function<void(GameObject&)> equip;
        std::function<void(GameObject&, float x)> place;
        bool reported;
    };
    const Case cases[] = {
        {"kinematic body",
         [](GameObject& o) { o.addComponent<Rigidbody>().setKinematic(true); },
         [](GameObject& o, float x) { o.getComponent<Rigidbody>()->movePosition({x, 0, 0}); },
         true},
        {"character controller", [](GameObject& o) { o.addComponent<CharacterController>(); },
         [](GameObject& o, float x) {
             auto& cc = *o.getComponent<CharacterController>();
             // A controller takes a displacement, not a target, so the wanted x is turned into a
             // difference from where it stands.
             cc.move({x - o.transform().position().x, 0, 0});
         },
         true},
        {"plain collider", [](GameObject&) {},
         [](GameObject& o, float x) { o.transform().setPosition({x, 0, 0}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        GameObject& zone = engine.create("Zone");
        zone.addComponent<BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
        auto& zoneLog = zone.addComponent<Recorder>();
        GameObject& mover = engine.create("Mover");
        mover.transform().setPosition({-5, 0, 0});
        mover.addComponent<SphereCollider>(0.5f);
        c.equip(mover);
        auto& log = mover.addComponent<Recorder>();
        float x = -5.0f;
        mover.addComponent<Stepper>([&] {
            x += 0.1f;
            c.place(mover, x);
        });
        engine.runFor(2.0);  // 100 steps: from -5 to +5

        // Moving a bare collider by its transform through a static trigger reports nothing to
        // either side, because neither object has a body or a controller.
        const int enters = c.reported ? 1 : 0;
        EXPECT_EQ(log.count("trigger-enter:Zone"), enters);
        EXPECT_EQ(log.count("trigger-exit:Zone"), enters);
        EXPECT_EQ(zoneLog.count("trigger-enter:Mover"), enters);
        EXPECT_EQ(zoneLog.count("trigger-exit:Mover"), enters);
        if (c.reported) {
            // Inside for about 3 m (2 m box plus the sphere) at 0.1 m a step.
            EXPECT_NEAR(log.count("trigger-stay:Zone"), 29, 3);
            // Reaching the far side shows that the trigger reported the mover without holding it
            // up.
            EXPECT_GT(mover.transform().position().x, 4.0f);
        }
        // rfind with position 0 tests for a prefix: a trigger must not also produce ordinary
        // collision entries.
        for (const auto& line : log.log) EXPECT_EQ(line.rfind("trigger-", 0), 0u) << line;
    }
}

// Capsules and spheres meet sphere and box triggers where the shapes really touch, whichever
// way round, turned or not, and stay met however deep inside a wide volume they fly.
TEST_F(PhysicsTest, TriggerShapesMeetWhereTheyTouch) {
    const glm::quat upright(1, 0, 0, 0);
    // A quarter turn about z lays the capsule's long axis along x, its direction of travel, so it
    // reaches 1 ahead instead of 0.5.
    const glm::quat lying = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // An eighth of a turn about y points a vertical edge of the box at the mover, sqrt(2) from the
    // centre instead of 1.
    const glm::quat diamond = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    enum Shape { Sphere, Capsule, Box };
    struct Case {
        const char* what;
        Shape mover;
        glm::quat moverTurn;
        float height;  // of the line it moves along
        Shape zone;
        glm::quat zoneTurn;
        float enterX;  // where the surfaces meet
    };
    // Zone spheres have radius 2, zone boxes a half size of 1, and the capsule's cap centres lie
    // 0.5 from its middle. For the cap over a sphere: cap centre at 2.5 - 0.5 = 2, radii adding up
    // to 2.5, so x = -sqrt(6.25 - 4) = -1.5. For the cap past the box's edge: centre at 1.4, which
    // is 0.4 above the edge, so it touches sqrt(0.25 - 0.16) = 0.3 before x = -1.
    const Case cases[] = {
        {"sphere into sphere", Sphere, upright, 0.0f, Sphere, upright, -2.5f},
        {"upright capsule into box", Capsule, upright, 0.0f, Box, upright, -1.5f},
        {"lying capsule into sphere", Capsule, lying, 0.0f, Sphere, upright, -3.0f},
        {"capsule's lower cap over a sphere", Capsule, upright, 2.5f, Sphere, upright, -1.5f},
        {"sphere into a turned box's edge", Sphere, upright, 0.0f, Box, diamond, -std::sqrt(2.0f) - 0.5f},
        {"lying capsule into a turned box", Capsule, lying, 0.0f, Box, diamond, -std::sqrt(2.0f) - 1.0f},
        {"capsule's lower cap past a box's top edge", Capsule, upright, 1.9f, Box, upright, -1.3f},
    };
    for (const Case& c : cases) {
        // Exactly one of the two shapes is the trigger in each round, and the contact must begin
        // at the same place either way.
        for (const bool moverIsTrigger : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (moverIsTrigger ? ", the mover the trigger" : ""));
            Engine engine;
            GameObject& zone = engine.create("Zone");
            zone.transform().setRotation(c.zoneTurn);
            // The two branches give different types, so one is cast to the common base to let the
            // conditional yield a Collider reference.
            Collider& z = c.zone == Sphere ? static_cast<Collider&>(zone.addComponent<SphereCollider>(2.0f))
                                           : zone.addComponent<BoxCollider>(glm::vec3(2.0f));
            z.setTrigger(!moverIsTrigger);
            GameObject& mover = engine.create("Mover");
            mover.transform().setPositionAndRotation({-6, c.height, 0}, c.moverTurn);
            Collider& m = c.mover == Sphere
                              ? static_cast<Collider&>(mover.addComponent<SphereCollider>(0.5f))
                              : mover.addComponent<CapsuleCollider>(0.5f, 2.0f);
            m.setTrigger(moverIsTrigger);
            mover.addComponent<Rigidbody>().setKinematic(true);
            auto& log = mover.addComponent<Recorder>();
            float x = -6.0f;
            // A marker outside the path, which runs from -6 to -1, meaning that no entry has been
            // seen yet.
            float enteredAt = 99.0f;
            mover.addComponent<Stepper>([&] {
                // Checked before x advances, so it records the position asked for in the previous
                // step. The tolerance of 0.04 is four steps of travel.
                if (enteredAt == 99.0f && log.count("trigger-enter:Zone") > 0) enteredAt = x;
                x += 0.01f;
                mover.getComponent<Rigidbody>()->movePosition({x, c.height, 0});
            });
            engine.runFor(10.0);  // 500 steps: to -1
            EXPECT_NEAR(enteredAt, c.enterX, 0.04f);
            EXPECT_EQ(log.count("trigger-enter:Zone"), 1);
            // At x = -1 every pair still overlaps, so an exit would mean that the contact was
            // dropped along the way.
            EXPECT_EQ(log.count("trigger-exit:Zone"), 0);
        }
    }

    // Wholly inside volumes hundreds of times its size, for every step of a long flight.
    for (const Shape mover : {Sphere, Capsule}) {
        SCOPED_TRACE(mover == Sphere ? "sphere inside" : "capsule inside");
        Engine engine;
        // The flight from x = -100 to 100 stays within about 102 of the centre, well inside a
        // radius of 250 and a room of 600 by 300. No surface is near, so overlap has to be found
        // from volume and not from touching faces.
        engine.create("Ball").addComponent<SphereCollider>(250.0f).setTrigger(true);
        engine.create("Room").addComponent<BoxCollider>(glm::vec3(600, 300, 600)).setTrigger(true);
        GameObject& plane = engine.create("Plane");
        plane.transform().setPosition({-100, 20, 5});
        mover == Sphere ? static_cast<Collider&>(plane.addComponent<SphereCollider>(0.6f))
                        : plane.addComponent<CapsuleCollider>(2.5f, 5.0f);
        plane.addComponent<Rigidbody>().setKinematic(true);
        auto& log = plane.addComponent<Recorder>();
        float x = -100.0f;
        plane.addComponent<Stepper>([&] {
            x += 1.0f;
            plane.getComponent<Rigidbody>()->movePosition({x, 20, 5});
        });
        engine.runFor(4.0);  // 200 steps, across the middle of both
        for (const char* volume : {"Ball", "Room"}) {
            EXPECT_EQ(log.count(std::string("trigger-enter:") + volume), 1) << volume;
            EXPECT_EQ(log.count(std::string("trigger-exit:") + volume), 0) << volume;
            // 200 steps give one enter and at most 199 stays, so the bound allows a single missing
            // step.
            EXPECT_GE(log.count(std::string("trigger-stay:") + volume), 198) << volume;
        }
    }
}

TEST_F(PhysicsTest, ChildColliderContactsReachTheBodyObject) {
    floor();
    GameObject& crate = e.create("Crate");
    crate.transform().setPosition({0, 2, 0});
    // The body sits on the parent and the collider on its child. Contacts must still reach the
    // recorder on the parent.
    auto& rb = crate.addComponent<Rigidbody>();
    auto& crateLog = crate.addComponent<Recorder>();
    GameObject& hull = e.create("Hull", crate);
    // The box is 0.5 high and centred 0.25 below the parent, so its underside is 0.5 below the
    // crate's origin.
    hull.transform().setLocalPosition({0, -0.25f, 0});
    auto& hullBox = hull.addComponent<BoxCollider>(glm::vec3(1.0f, 0.5f, 1.0f));
    auto& hullLog = hull.addComponent<Recorder>();

    runSeconds(2.0);
    EXPECT_EQ(hullBox.attachedRigidbody(), &rb);
    EXPECT_EQ(crateLog.count("enter:Floor"), 1);
    EXPECT_EQ(hullLog.count("enter:Floor"), 1);
    ASSERT_FALSE(crateLog.contacts.empty());
    // The parent's contact names the child's collider as its own side, which is how a body with
    // several shapes could tell them apart.
    EXPECT_EQ(crateLog.contacts.front().thisCollider, &hullBox);
    // The hull's bottom rests on the floor: the body's origin is 0.5 above it.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(hull.transform().position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTest, FastSmallProjectileStopsAtThinWall) {
    // A wall along the axes and a turned one: the still boxes and the rest are kept apart.
    for (const float turn : {0.0f, 30.0f})
    for (const float speed : {100.0f, 400.0f, 1000.0f}) {
        SCOPED_TRACE(speed);
        SCOPED_TRACE(turn);
        Engine engine;
        GameObject& wall = engine.create("Wall");
        wall.transform().setPosition({10, 0, 0});
        wall.transform().setRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
        wall.addComponent<BoxCollider>(glm::vec3(0.1f, 4.0f, 4.0f));
        GameObject& shot = engine.create("Shot");
        shot.addComponent<SphereCollider>(0.05f);
        auto& rb = shot.addComponent<Rigidbody>();
        rb.setMass(0.01f);
        rb.setUseGravity(false);
        rb.setVelocity({speed, 0, 0});
        auto& log = shot.addComponent<Recorder>();
        engine.runFor(0.5);
        // On the near side of the wall, whichever way it slid along it.
        const glm::vec3 across = wall.transform().rotation() * glm::vec3(1, 0, 0);
        // Projects the offset from the wall's centre onto its turned normal. Comparing x alone
        // would be wrong for the 30 degree wall, since a shot sliding along it changes x without
        // passing through.
        EXPECT_LT(glm::dot(shot.transform().position() - glm::vec3(10, 0, 0), across), 0.0f);
        EXPECT_EQ(log.count("enter:Wall"), 1);
    }
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatCollides) {
    for (const bool collide : {true, false}) {
        SCOPED_TRACE(collide);
        Engine engine;
        Physics& p = engine.service<Physics>();
        p.setLayerCollision(8, 9, collide);
        // Set as (8, 9) and read as (9, 8): the matrix is symmetric.
        EXPECT_EQ(p.layersCollide(9, 8), collide);
        GameObject& f = engine.create("Floor");
        f.setLayer(9);
        f.transform().setPosition({0, -0.5f, 0});
        f.addComponent<BoxCollider>(glm::vec3(20, 1, 20));
        GameObject& s = engine.create("Ball");
        s.setLayer(8);
        s.transform().setPosition({0, 1, 0});
        s.addComponent<SphereCollider>(0.5f);
        s.addComponent<Rigidbody>();
        auto& log = s.addComponent<Recorder>();
        engine.runFor(1.0);
        // Starting at 1, the ball rests at 0.5 if the layers collide. Otherwise it falls nearly 5
        // m in the second, so 0.4 separates the two outcomes clearly.
        EXPECT_EQ(s.transform().position().y > 0.4f, collide);
        EXPECT_EQ(log.count("enter:Floor"), collide ? 1 : 0);
        // Queries go by their mask alone.
        EXPECT_TRUE(p.raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1u << 9));
    }
}

TEST_F(PhysicsTest, SwitchingLayersAtRunTimeRefilters) {
    floor();
    GameObject& s = ball("Ball", {0, 0.5f, 0});
    auto& log = s.addComponent<Recorder>();
    e.runFrames(10);
    EXPECT_EQ(log.count("enter:Floor"), 1);
    // Both changes come while the ball lies on the floor. The live contact must end with an exit
    // and the ball must fall through.
    s.setLayer(8);
    physics.setLayerCollision(0, 8, false);
    runSeconds(1.0);
    EXPECT_EQ(log.count("exit:Floor"), 1);
    EXPECT_LT(s.transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, DestroyingCollidersMidContactIsSafe) {
    struct Case {
        const char* what;
        // Runs from inside a stay hook, in the middle of contact reporting, which is the point of
        // the test.
        std::function<void(Engine&, Recorder&, const Contact&)> act;
        bool floorStays;
    };
    const Case cases[] = {
        {"destroy the other object",
         [](Engine& en, Recorder&, const Contact& k) { en.destroy(k.gameObject); }, false},
        {"destroy the other collider",
         [](Engine& en, Recorder&, const Contact& k) { en.destroy(k.collider); }, false},
        {"disable the other collider",
         [](Engine&, Recorder&, const Contact& k) { k.collider->setEnabled(false); }, false},
        {"destroy ourselves",
         [](Engine& en, Recorder& r, const Contact&) { en.destroy(r.gameObject()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        GameObject& f = engine.create("Floor");
        f.transform().setPosition({0, -0.5f, 0});
        f.addComponent<BoxCollider>(glm::vec3(20, 1, 20));
        // These references turn false once their object is destroyed, so the loops below can ask
        // who survived without touching a dead object.
        std::vector<Ref<GameObject>> balls;
        for (int i = 0; i < 3; ++i) {
            GameObject& s = engine.create("Ball" + std::to_string(i));
            // Two metres apart, the balls never touch each other, and they start at their resting
            // height so that contact begins at once.
            s.transform().setPosition({i * 2.0f, 0.5f, 0});
            s.addComponent<SphereCollider>(0.5f);
            s.addComponent<Rigidbody>();
            balls.emplace_back(s);
        }
        int acted = 0;
        auto& log = balls[1]->addComponent<Recorder>();
        log.onStay = [&](Recorder& r, const Contact& k) {
            // The time test comes first, so the counter does not move until 0.2 s have passed and
            // the contacts are settled. Counting calls after that also means that a further stay
            // following the action would raise it to 2 and fail the check below.
            if (engine.time().time() < 0.2f || acted++ > 0) return;
            c.act(engine, r, k);
        };
        engine.runFor(1.0);
        EXPECT_EQ(acted, 1);
        // Whatever went, the rest of the world carries on.
        for (const int i : {0, 2}) {
            // The outer balls share the floor with the one that acted, and must survive whichever
            // object was destroyed.
            ASSERT_TRUE(balls[i]);
            const float y = balls[i]->transform().position().y;
            if (c.floorStays)
                EXPECT_NEAR(y, 0.5f, 0.03f);
            else
                EXPECT_LT(y, 0.0f);
        }
        // The acting ball survives in exactly the cases where it removed the floor and not itself.
        EXPECT_EQ(static_cast<bool>(balls[1]), c.floorStays == false);
    }
}

TEST_F(PhysicsTest, TimeScaleZeroStopsTheWorld) {
    floor();
    GameObject& s = ball("Ball", {0, 3, 0});
    auto& log = s.addComponent<Recorder>();
    runSeconds(0.3);
    const float y = s.transform().position().y;
    e.time().setTimeScale(0.0f);
    e.runFrames(60);
    // Compared exactly: at zero scale no step may run, so not even the last bit may change.
    EXPECT_EQ(s.transform().position().y, y);
    e.time().setTimeScale(1.0f);
    runSeconds(2.0);
    EXPECT_NEAR(s.transform().position().y, 0.5f, 0.03f);
    // Landing after the pause gives one enter, so stopping and resuming does not duplicate
    // contacts.
    EXPECT_EQ(log.count("enter:Floor"), 1);
}

// ------------------------------------------------------------------ rigid bodies

TEST_F(PhysicsTest, ForceModesChangeVelocityOverOneStep) {
    struct Case {
        ForceMode mode;
        // Force is divided by mass and multiplied by time, 10 / 2 * 0.02 = 0.1. Acceleration skips
        // the mass (0.2), impulse skips the time (5), and a velocity change skips both (10).
        float dv;  // for a 10-unit push on a 2 kg body over one 0.02 s step
    };
    for (const Case& c : {Case{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                          Case{ForceMode::Acceleration, 10.0f * 0.02f},
                          Case{ForceMode::Impulse, 10.0f / 2.0f},
                          Case{ForceMode::VelocityChange, 10.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine engine;
        GameObject& o = engine.create("Body");
        o.addComponent<SphereCollider>(0.5f);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setMass(2.0f);
        rb.setUseGravity(false);
        bool pushed = false;
        o.addComponent<Stepper>([&] {
            // Pushed from inside the step and only once, so the second frame shows whether the
            // push was cleared.
            if (!pushed) rb.addForce({10, 0, 0}, c.mode);
            pushed = true;
        });
        engine.frame(0.02);
        EXPECT_NEAR(rb.velocity().x, c.dv, 1e-4f);
        engine.frame(0.02);
        EXPECT_NEAR(rb.velocity().x, c.dv, 1e-4f);  // forces last one step
    }
}

// A body at rest without gravity, near nothing, sleeps through the steps (pooled rounds moved by
// their transforms), yet meets what it is moved into or what comes to it, and moves once pushed.
TEST_F(PhysicsTest, RestingWeightlessBodiesSleepUntilSomethingComes) {
    // The explicit return type matters: without it the lambda would deduce a value and try to copy
    // the game object.
    const auto weightless = [](Engine& en, const std::string& name, glm::vec3 at) -> GameObject& {
        GameObject& o = en.create(name);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>(0.5f);
        o.addComponent<Rigidbody>().setUseGravity(false);
        o.addComponent<Recorder>();
        return o;
    };
    {
        SCOPED_TRACE("moved by its transform into a wall");
        Engine en;
        GameObject& wall = en.create("Wall");
        wall.transform().setPosition({10, 0, 0});
        wall.addComponent<BoxCollider>(glm::vec3(1.0f));
        GameObject& round = weightless(en, "Round", {0, 0, 0});
        en.runFor(0.5);
        Physics& p = en.service<Physics>();
        EXPECT_EQ(p.sleptBodies(), 1u);
        EXPECT_EQ(round.transform().position(), glm::vec3(0, 0, 0));  // to the bit
        float x = 0.0f;
        round.addComponent<Script>([&] {
            x += 0.25f;
            // The wall's face is at 9.5, so the sphere touches from x = 9. The last position set
            // is 9.25, a quarter metre into contact; from then on the script leaves the pose alone
            // and the solver pushes the body back out.
            if (x < 9.5f) round.transform().setPosition({x, 0, 0});
        });
        en.runFor(1.0);
        EXPECT_EQ(round.getComponent<Recorder>()->count("enter:Wall"), 1);
        EXPECT_EQ(p.sleptBodies(), 0u);  // pushed off the wall, it flies on
        EXPECT_LT(round.getComponent<Rigidbody>()->velocity().x, 0.0f);
    }
    {
        SCOPED_TRACE("hit by a ball");
        Engine en;
        GameObject& target = weightless(en, "Target", {0, 0, 0});
        GameObject& ball = weightless(en, "Ball", {-20, 0, 0});
        en.runFor(0.1);
        EXPECT_EQ(en.service<Physics>().sleptBodies(), 2u);
        // The ball has 19 m to go before the surfaces meet, which takes 1.9 of the 3 s. The target
        // is asleep until then.
        ball.getComponent<Rigidbody>()->setVelocity({10, 0, 0});
        en.runFor(3.0);
        EXPECT_GE(target.getComponent<Recorder>()->count("enter:Ball"), 1);
        EXPECT_GT(target.getComponent<Rigidbody>()->velocity().x, 1.0f);
        EXPECT_GT(target.transform().position().x, 1.0f);
    }
    {
        SCOPED_TRACE("given a velocity, a force, gravity");
        Engine en;
        GameObject& a = weightless(en, "A", {0, 0, 0});
        // A hundred metres between them keeps the three from waking one another, so each wakes by
        // its own call.
        GameObject& b = weightless(en, "B", {100, 0, 0});
        GameObject& c = weightless(en, "C", {200, 0, 0});
        en.runFor(0.1);
        EXPECT_EQ(en.service<Physics>().sleptBodies(), 3u);
        a.getComponent<Rigidbody>()->setVelocity({1, 0, 0});
        b.getComponent<Rigidbody>()->addForce({0, 5, 0});
        c.getComponent<Rigidbody>()->setUseGravity(true);
        en.runFor(0.5);
        // One metre per second for 0.5 s. The falling body below drops about 1.2 m in the same
        // time.
        EXPECT_NEAR(a.transform().position().x, 0.5f, 0.03f);
        EXPECT_GT(b.transform().position().y, 0.0f);
        EXPECT_LT(c.transform().position().y, -0.5f);
    }
}

// A round moved by its transform in long steps, as the enemy guns' rounds are, meets a wall in
// its way, and one that turns back meets the wall behind it: the broadphase box that reaches
// ahead of a steady move still holds where the round is.
TEST_F(PhysicsTest, RoundsMovedInLongStepsMeetWallsEitherWay) {
    Engine en;
    for (const float x : {-8.0f, 20.0f}) {
        // With a thickness of 0.5, the walls' inner faces are at -7.75 and 19.75.
        GameObject& wall = en.create(x < 0.0f ? "Behind" : "Ahead");
        wall.transform().setPosition({x, 0, 0});
        wall.addComponent<BoxCollider>(glm::vec3(0.5f, 5.0f, 5.0f));
    }
    GameObject& round = en.create("Round");
    round.addComponent<SphereCollider>(0.5f);
    round.addComponent<Rigidbody>().setUseGravity(false);
    auto& recorder = round.addComponent<Recorder>();
    float x = 0.0f, dx = 2.0f;
    round.addComponent<Script>([&] {
        // Eight frames take the round to x = 16, where its surface is still more than 3 m short of
        // the far wall. The other sixteen bring it back through the near wall to -16.
        if (x > 15.0f) dx = -2.0f;  // short of the far wall: back past the start
        x += dx;
        round.transform().setPosition({x, 0, 0});
    });
    en.runFrames(24);  // out to 16, back to -24
    // The space reserved ahead of a steady mover is for finding candidates; it must not report a
    // wall that the round did not reach.
    EXPECT_EQ(recorder.count("enter:Ahead"), 0);
    EXPECT_EQ(recorder.count("enter:Behind"), 1);
}

TEST_F(PhysicsTest, DragFreezesAndKinematicBodies) {
    // Heavy drag: the crate sinks at about g / drag.
    GameObject& crate = ball("Crate", {0, 10, 0});
    auto& rb = *crate.getComponent<Rigidbody>();
    // Speed settles where drag times speed equals gravity, 9.81 / 100 = 0.098 m/s, so in one
    // second the crate sinks by about 0.098 m.
    rb.setDrag(100.0f);
    GameObject& pinned = ball("Pinned", {5, 10, 0});
    // Frozen in y, the body must keep its height to the bit under gravity, which is why the check
    // below is exact.
    pinned.getComponent<Rigidbody>()->setConstraints(FreezePositionY | FreezeRotation);
    GameObject& spinner = ball("Spinner", {10, 10, 0});
    auto& spin = *spinner.getComponent<Rigidbody>();
    spin.setConstraints(FreezeRotationY);
    spin.setUseGravity(false);
    // Spins about the very axis that is frozen, so the step has to remove the velocity entirely.
    spin.setAngularVelocity({0, 5, 0});
    GameObject& lift = ball("Lift", {-5, 0, 0});
    lift.getComponent<Rigidbody>()->setKinematic(true);
    runSeconds(1.0);

    EXPECT_NEAR(rb.velocity().y, -9.81f / 100.0f, 0.01f);
    EXPECT_NEAR(crate.transform().position().y, 10.0f - 0.098f, 0.02f);
    EXPECT_EQ(pinned.transform().position().y, 10.0f);
    EXPECT_EQ(spin.angularVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(lift.transform().position(), glm::vec3(-5, 0, 0));

    // A kinematic body moved into a resting one pushes it.
    floor();
    GameObject& rest = ball("Rest", {-3.5f, 0.5f, 0});
    runSeconds(0.5);
    // Raised to the same height as the resting ball so that the push is level.
    lift.transform().setPosition({-5, 0.5f, 0});
    for (int i = 0; i < 50; ++i) {
        // Contact starts when the centres are 1 m apart, at x = -4.5, reached at i = 13. The lift
        // ends at -3.04, so the other ball must have been driven well past its start at -3.5.
        lift.getComponent<Rigidbody>()->movePosition({-5 + 0.04f * i, 0.5f, 0});
        e.frame(0.02);
    }
    EXPECT_NEAR(lift.transform().position().x, -5 + 0.04f * 49, 1e-4f);
    EXPECT_GT(rest.transform().position().x, -3.4f);
}

// ------------------------------------------------------------------ character controller

class ControllerTest : public PhysicsTest {
protected:
    // The members below are initialised before this body runs, so the player already exists here.
    // Half of the capsule's height of 2 puts its centre at y = 1, standing on the floor.
    ControllerTest() {
        floor();
        player.transform().setPosition({0, 1, 0});
        cc = &player.addComponent<CharacterController>(0.5f, 2.0f);
        log = &player.addComponent<Recorder>();
    }
    // Walks for n frames at v metres a frame with a little gravity.
    void walk(glm::vec3 v, int n) {
        for (int i = 0; i < n; ++i) {
            // The small downward part presses the capsule against the floor in every move. Without
            // it a level walk would not touch the floor and would not be reported as grounded.
            cc->move(v + glm::vec3(0, -0.05f, 0));
            e.frame();
        }
    }
    GameObject& player = e.create("Player");
    CharacterController* cc = nullptr;
    Recorder* log = nullptr;
};

TEST_F(ControllerTest, StandsOnTheFloor) {
    // Grounded is a result of moving: before the first move it is false, although the capsule
    // already stands at floor height.
    EXPECT_FALSE(cc->isGrounded());
    walk({0, 0, 0}, 5);
    EXPECT_TRUE(cc->isGrounded());
    // Equality and not a mask test: standing still may not report a touch at the sides or above.
    EXPECT_EQ(cc->collisionFlags(), static_cast<unsigned>(CollidedBelow));
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.03f);
    ASSERT_FALSE(log->hits.empty());
    EXPECT_EQ(log->hits.back().gameObject->name(), "Floor");
    EXPECT_EQ(log->hits.back().controller, cc);
    EXPECT_GT(log->hits.back().normal.y, 0.9f);

    // Falls when walking off a ledge it does not reach.
    player.transform().setPosition({0, 5, 0});
    // One move down by 0.05 from y = 5. Grounded must be cleared by the move that finds nothing
    // below.
    walk({0, 0, 0}, 1);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(player.transform().position().y, 4.95f, 1e-4f);
}

TEST_F(ControllerTest, SlidesAlongAWallAndReportsTheHit) {
    box("Wall", {2, 1, 0}, {1, 2, 20});
    walk({0, 0, 0}, 2);
    // Drops the hits from standing still, so that what is found below comes from the walk.
    log->hits.clear();
    walk({0.1f, 0, 0.1f}, 30);
    const glm::vec3 p = player.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 0.03f);   // capsule against the wall's face at x = 1.5
    EXPECT_NEAR(p.z, 3.0f, 0.05f);   // kept its sideways motion
    EXPECT_NEAR(p.y, 1.0f, 0.03f);
    EXPECT_TRUE(cc->collisionFlags() & CollidedSides);
    EXPECT_TRUE(cc->isGrounded());
    // The walk hits the floor as well, so the wall's entry has to be picked out by name.
    const auto wall = std::find_if(log->hits.begin(), log->hits.end(), [](const auto& h) {
        return h.gameObject->name() == "Wall";
    });
    ASSERT_NE(wall, log->hits.end());
    EXPECT_NEAR(wall->normal.x, -1.0f, 1e-2f);
    EXPECT_NEAR(wall->point.x, 1.5f, 0.03f);
    EXPECT_GT(wall->moveDirection.x, 0.0f);
}

TEST_F(ControllerTest, ClimbsStepsUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.height);
        player.transform().setPosition({0, 1, 0});
        // Centred at half its height, the step stands on the floor with its near face at x = 2.
        GameObject& step = box("Step", {3, c.height / 2, 0}, {2, c.height, 4});
        walk({0, 0, 0}, 2);
        walk({0.1f, 0, 0}, 30);
        const glm::vec3 p = player.transform().position();
        if (c.climbs) {
            // Thirty moves of 0.1 carry a climbing player to about x = 3, on top of the step. One
            // that is blocked stops its radius short of the face, at 1.5.
            EXPECT_GT(p.x, 2.5f);
            EXPECT_NEAR(p.y, 1.0f + c.height, 0.05f);
        } else {
            EXPECT_NEAR(p.x, 1.5f, 0.05f);
            EXPECT_NEAR(p.y, 1.0f, 0.03f);
        }
        EXPECT_TRUE(cc->isGrounded());
        e.destroy(step);
        // Lets the destruction finish before the next case puts its own step in the same place.
        e.frame();
    }
}

TEST_F(ControllerTest, TeleportIsNotASweep) {
    box("Wall", {2, 1, 0}, {1, 2, 20});
    walk({0, 0, 0}, 2);
    // The wall covers x from 1.5 to 2.5. A sweep from the old position would stop the player at 1;
    // setting the position puts it beyond the wall, and five moves of 0.1 then reach 4.5.
    player.transform().setPosition({4, 1, 0});
    walk({0.1f, 0, 0}, 5);
    EXPECT_NEAR(player.transform().position().x, 4.5f, 1e-3f);
}

TEST_F(ControllerTest, IsNotPushedByBodiesAndBlocksThem) {
    walk({0, 0, 0}, 2);
    GameObject& rock = ball("Rock", {0, 4, 0});
    auto& rockLog = rock.addComponent<Recorder>();
    // The player keeps moving down a little while the rock falls and rests on it, so a push from
    // the rock would show up in its position.
    for (int i = 0; i < 60; ++i) walk({0, 0, 0}, 1);
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(player.transform().position().x, 0.0f, 1e-3f);
    EXPECT_GT(rock.transform().position().y, 2.0f);  // resting on the capsule's top
    EXPECT_EQ(rockLog.count("enter:Player"), 1);
}

// ------------------------------------------------------------------ the run

TEST_F(PhysicsTest, SameInputsGiveTheSameWorld) {
    // Builds its own engine, so the two runs share nothing. Neighbouring balls start about 1.14
    // apart, just clear of each other, and then pile up, which gives the solver many contacts
    // whose order could matter.
    const auto run = [] {
        Engine en;
        GameObject& f = en.create("Floor");
        f.transform().setPosition({0, -0.5f, 0});
        f.addComponent<BoxCollider>(glm::vec3(20, 1, 20));
        std::vector<GameObject*> balls;
        for (int i = 0; i < 8; ++i) {
            GameObject& s = en.create("Ball");
            s.transform().setPosition({i * 0.3f, 1.0f + i * 1.1f, i * 0.1f});
            s.addComponent<SphereCollider>(0.5f);
            s.addComponent<Rigidbody>();
            balls.push_back(&s);
        }
        std::vector<float> trace;
        for (int i = 0; i < 120; ++i) {
            en.frame();
            for (auto* b : balls) {
                const glm::vec3 p = b->transform().position();
                trace.insert(trace.end(), {p.x, p.y, p.z});
            }
        }
        return trace;
    };
    const auto first = run();
    // Compares 120 frames of 8 positions with exact float equality. A tolerance would hide
    // differences that grow over a longer run.
    EXPECT_EQ(first, run());
}

TEST_F(PhysicsTest, SurvivesSceneLoadsDroppingTheOldScene) {
    BuildList list;
    list.add("A", [](Engine& en) {
        GameObject& g = en.create("Ground");
        g.addComponent<BoxCollider>(glm::vec3(10, 1, 10));
    });
    list.add("B", [](Engine&) {});
    e.setBuildList(list);
    GameObject& kept = box("Kept", {0, 20, 0}, {1, 1, 1});
    // Marks the box to outlive the scene change; its collider must stay registered while those of
    // the old scene go.
    e.keepAcrossLoads(kept);
    e.loadScene(0);
    // Loading only requests the scene, and this call carries it out without running a frame.
    e.applyPendingLoad();
    // The new scene's ground and the box that was kept.
    EXPECT_EQ(physics.colliderCount(), 2u);
    // Starts at y = 5, below the kept box at 20, so this can hit nothing but the ground.
    EXPECT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}));
    e.loadScene(1);
    e.applyPendingLoad();
    // The service itself must survive the load, or the reference held by the fixture would dangle.
    EXPECT_EQ(&e.service<Physics>(), &physics);
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(physics.raycast({0, 25, 0}, {0, -1, 0}));
}

}  // namespace
