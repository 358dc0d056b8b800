/*
 * Holds the values that transforms and lookups keep between reads against answers worked out
 * afresh or by hand. The transform tests edit a small hierarchy, often after a read so that a
 * stale value would show, then check the world pose and the change count; a random run compares
 * with two recursive helpers that use only local values. The lookup tests add, move and destroy
 * components and ask the same kept object again after each step. Destruction is checked both
 * before and after the engine's frame call.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/random.h"

namespace {

using eng::Engine;
using eng::GameObject;
using eng::Transform;

// World pose straight from the locals, the long way round, to hold the kept values against.
glm::mat4 reference(const Transform& t) {
    // Read right to left: a point is scaled, then turned, then moved.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                        glm::mat4_cast(t.localRotation()) *
                        glm::scale(glm::mat4(1.0f), t.localScale());
    // The parent's matrix goes on the left, so it applies after the local one, and the recursion
    // ends at the root. Float products depend on grouping, so the exact comparisons further down
    // rely on this order of multiplication.
    return t.parent() ? reference(*t.parent()) * m : m;
}

// Multiplies the quaternions alone instead of extracting a rotation from the matrix, where scale
// is mixed in.
glm::quat referenceRotation(const Transform& t) {
    return t.parent() ? referenceRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// The tolerance is needed because 90 degrees in radians isn't exact as a float, so a quarter turn
// leaves tiny remainders where zeros are expected.
void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct Chain {
    // Must stay the first member: the references below are initialised in declaration order by
    // calling it.
    Engine e;
    GameObject& grand = e.create("Grand");
    GameObject& parent = e.create("Parent");
    GameObject& child = e.create("Child");

    // Links the three objects without keeping world poses, so local values simply add up: parent
    // (0, 0, 1) plus child (1, 0, 0) puts the child at (1, 0, 1).
    Chain() {
        parent.transform().setParent(&grand.transform(), false);
        child.transform().setParent(&parent.transform(), false);
        parent.transform().setLocalPosition({0, 0, 1});
        child.transform().setLocalPosition({1, 0, 0});
        (void)child.transform().position();  // the pose is now kept
    }
    Transform& c() { return child.transform(); }
};

TEST(TransformCache, ChildFollowsAMoveOfItsParentOrGrandparent) {
    Chain k;
    expectNear(k.c().position(), {1, 0, 1});
    k.parent.transform().setLocalPosition({0, 0, 5});
    expectNear(k.c().position(), {1, 0, 5});

    k.grand.transform().setPosition({10, 0, 0});
    expectNear(k.c().position(), {11, 0, 5});
    // Before the turn the child sits at (1, 0, 5) from the grandparent. That offset becomes (5, 0,
    // -1), and adding (10, 0, 0) gives (15, 0, -1).
    k.grand.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Turned a quarter about Y: local +X goes to world -Z, local +Z to world +X.
    expectNear(k.c().position(), {15, 0, -1});
    expectNear(k.c().forward(), {1, 0, 0});
    // Scale stretches the offset, not the grandparent's own position: (5, 0, -1) doubles to (10,
    // 0, -2), so the child lands at (20, 0, -2).
    k.grand.transform().setLocalScale({2, 2, 2});
    expectNear(k.c().lossyScale(), {2, 2, 2});
    expectNear(k.c().position(), {20, 0, -2});
    expectNear(k.c().transformPoint({0, 1, 0}), {20, 2, -2});
    expectNear(k.c().inverseTransformPoint({20, 2, -2}), {0, 1, 0});
}

TEST(TransformCache, ReparentAndDetachMoveTheWholeSubtree) {
    Chain k;
    GameObject& other = k.e.create("Other");
    other.transform().setPosition({0, 7, 0});
    // Not keeping the world pose: the subtree now hangs off the other object.
    k.parent.transform().setParent(&other.transform(), false);
    expectNear(k.c().position(), {1, 7, 1});
    other.transform().setPosition({0, 3, 0});
    expectNear(k.c().position(), {1, 3, 1});
    // Keeping it: the same place, now relative to nothing.
    k.parent.transform().setParent(nullptr);
    // To stay in place the parent's local position has to become (0, 3, 1), while the child's
    // remains (1, 0, 0). The next move of the other object must then have no effect.
    expectNear(k.c().position(), {1, 3, 1});
    other.transform().setPosition({0, 9, 0});
    expectNear(k.c().position(), {1, 3, 1});
}

TEST(TransformCache, ChangeCountMovesWithThePoseOnly) {
    Chain k;
    Transform& c = k.c();
    std::uint64_t seen = c.changes();
    // Reads the pose first, so that an edit made higher up can reach this transform before its
    // count is compared. It then remembers the new count, so each call reports only what happened
    // since the last one. Only inequality is tested, so two edits before a read may add one or
    // more.
    const auto changed = [&] {
        (void)c.position();
        const bool moved = c.changes() != seen;
        seen = c.changes();
        return moved;
    };
    k.parent.transform().setLocalPosition({0, 0, 1});  // the value it has
    EXPECT_FALSE(changed());
    c.setLocalRotation(c.localRotation());
    EXPECT_FALSE(changed());
    k.grand.transform().setPosition({0, 1, 0});
    EXPECT_TRUE(changed());
    k.grand.transform().setPosition({0, 2, 0});  // twice before a read
    k.grand.transform().setPosition({0, 3, 0});
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());
    // Dropping the grandparent at (0, 3, 0) without keeping the pose moves the child from (1, 3,
    // 1) to (1, 0, 1).
    k.parent.transform().setParent(nullptr, false);
    EXPECT_TRUE(changed());
    // The child's own scale leaves its position alone, yet it is part of the pose and has to
    // count.
    c.setLocalScale({1, 2, 1});
    EXPECT_TRUE(changed());
    // A root counts its own sets even when nothing below it reads the pose.
    std::uint64_t root = k.grand.transform().changes();
    k.grand.transform().setPosition({4, 0, 0});
    EXPECT_NE(k.grand.transform().changes(), root);
    root = k.grand.transform().changes();
    k.grand.transform().setPosition({4, 0, 0});
    EXPECT_EQ(k.grand.transform().changes(), root);
}

// Random sets and reparents over a small forest: every kept world value matches the one
// computed from scratch, bit for bit.
TEST(TransformCache, KeptValuesMatchAFreshComputationAfterRandomEdits) {
    Engine e;
    // A fixed seed repeats the same edits in each run of a build, so a reported step can be
    // reached again.
    eng::Random rng(7);
    std::vector<GameObject*> all;
    for (int i = 0; i < 12; ++i) all.push_back(&e.create("N" + std::to_string(i)));
    // The vector holds 12 objects, so the integer range has to exclude its upper bound. The switch
    // below therefore gets 0 to 4, with 4 going to the default.
    const auto pick = [&] { return all[static_cast<std::size_t>(rng.range(0, 12))]; };
    for (int step = 0; step < 400; ++step) {
        Transform& t = pick()->transform();
        switch (rng.range(0, 5)) {
            case 0:
                t.setLocalPosition({rng.range(-5.0f, 5.0f), rng.range(-5.0f, 5.0f), 0.5f});
                break;
            case 1:
                // The fixed 1 in the axis keeps its length above zero, which normalising needs.
                t.setLocalRotation(glm::angleAxis(rng.range(-3.0f, 3.0f),
                                                  glm::normalize(glm::vec3(1, rng.range(-1.0f, 1.0f), 0.3f))));
                break;
            // Scales stay between 0.5 and 2, well away from zero, so a parent's matrix can still
            // be inverted when a world position is set.
            case 2: t.setLocalScale({rng.range(0.5f, 2.0f), 1.0f, rng.range(0.5f, 2.0f)}); break;
            // The pick can be the object itself or one of its descendants. No cycle may result, or
            // the recursive helpers would never return. About a quarter of the draws detach
            // instead, and half ask for the world pose to be kept.
            case 3: t.setParent(rng.range(0, 4) == 0 ? nullptr : &pick()->transform(), rng.range(0, 2) == 0); break;
            default: t.setPosition({rng.range(-5.0f, 5.0f), 1.0f, rng.range(-5.0f, 5.0f)}); break;
        }
        // Read only some of them, so stale and fresh values mix from step to step.
        for (GameObject* o : all) {
            if (rng.range(0, 3) != 0) continue;
            const Transform& x = o->transform();
            const glm::mat4 m = reference(x);
            ASSERT_EQ(x.localToWorld(), m) << "step " << step << " " << o->name();
            ASSERT_EQ(x.rotation(), referenceRotation(x)) << "step " << step;
            if (x.parent()) {
                // A child's position is its local point taken through the parent's matrix; the w
                // of 1 lets the parent's translation take part.
                ASSERT_EQ(x.position(), glm::vec3(reference(*x.parent()) *
                                                  glm::vec4(x.localPosition(), 1.0f)));
            }
        }
    }
}

// ------------------------------------------------------------------ kept lookups

class Tag : public eng::Component {};

TEST(KeptLookups, ComponentFollowsAddsDestroysAndTheObjectAskedAbout) {
    Engine e;
    GameObject& a = e.create("A");
    GameObject& b = e.create("B");
    eng::KeptComponent<Tag> kept;
    EXPECT_EQ(kept.of(a), nullptr);
    Tag& first = a.addComponent<Tag>();
    EXPECT_EQ(kept.of(a), &first);
    Tag& second = a.addComponent<Tag>();
    EXPECT_EQ(kept.of(a), &first);  // still the first of its type
    // One kept lookup serves both objects, so it has to notice a change of owner and not hand back
    // the answer for the previous one.
    EXPECT_EQ(kept.of(b), nullptr);
    EXPECT_EQ(kept.of(a), &first);
    e.destroy(&first);
    EXPECT_EQ(kept.of(a), &second);  // at once, not at the frame's end
    // Runs a frame between the two destroys, so the second is tried after the first has been dealt
    // with, not while both are pending.
    e.frame();
    e.destroy(&second);
    EXPECT_EQ(kept.of(a), nullptr);
    e.frame();
    EXPECT_EQ(kept.of(a), nullptr);
}

TEST(KeptLookups, ComponentsInChildrenFollowTheSubtree) {
    Engine e;
    GameObject& root = e.create("Root");
    GameObject& child = e.create("Child", &root.transform());
    GameObject& grand = e.create("Grand", &child.transform());
    GameObject& stranger = e.create("Stranger");
    eng::KeptComponentsInChildren<eng::Collider> kept;
    // Entries can be empty, so they are filtered out here. Comparing whole vectors also fixes the
    // order: the root's own collider first, then those below it.
    const auto live = [&] {
        std::vector<const eng::Collider*> out;
        for (const auto& r : kept.of(root))
            if (r) out.push_back(r.get());
        return out;
    };
    auto& own = root.addComponent<eng::BoxCollider>();
    EXPECT_EQ(live(), (std::vector<const eng::Collider*>{&own}));
    auto& deep = grand.addComponent<eng::SphereCollider>();  // two levels down
    EXPECT_EQ(live(), (std::vector<const eng::Collider*>{&own, &deep}));
    grand.setActive(false);  // inactive ones stay listed: callers check
    EXPECT_EQ(live().size(), 2u);
    grand.setActive(true);
    auto& visitor = stranger.addComponent<eng::BoxCollider>();
    // A collider on an unrelated object must not appear until that object is moved under the root.
    EXPECT_EQ(live().size(), 2u);
    stranger.transform().setParent(&child.transform());
    EXPECT_EQ(live(), (std::vector<const eng::Collider*>{&own, &deep, &visitor}));
    // The detached object and its collider still exist; they leave the list only because they are
    // no longer below the root.
    grand.transform().setParent(nullptr);
    EXPECT_EQ(live(), (std::vector<const eng::Collider*>{&own, &visitor}));
    e.destroy(&stranger);
    // Destroying an object takes its collider out at once, and the frame that follows must not
    // alter the result.
    EXPECT_EQ(live(), (std::vector<const eng::Collider*>{&own}));
    e.frame();
    EXPECT_EQ(live(), (std::vector<const eng::Collider*>{&own}));
    // Moving things changes no content.
    const std::uint64_t before = root.transform().contentChanges();
    child.transform().setPosition({1, 2, 3});
    // This count follows what the subtree contains, apart from the pose count, so a lookup needn't
    // be rebuilt each time something moves.
    EXPECT_EQ(root.transform().contentChanges(), before);
}

}  // namespace
