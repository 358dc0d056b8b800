/*
 * Compares the physics queries with slower reference answers worked out here. Capsule sweeps are
 * checked against hand-computed cases and against a numeric search; rays over a field of boxes and
 * balls are checked against a test of every collider, again after colliders have moved, gone or
 * been added. The last two tests walk a character controller among boxes and use the same distance
 * functions, or known positions, to tell where it may stand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/ray.h"
#include "platform/engine/physics/static_index.h"

namespace {

using namespace eng;

// ------------------------------------------------------------------ capsule against box

float pointToBox(glm::vec3 p, glm::vec3 half) {
    // Clamping gives the point of the origin-centred box nearest to p, so a point inside the box
    // has distance 0.
    return glm::length(p - glm::clamp(p, -half, half));
}

// Both searches below rely on distances between convex sets being convex along a line.
template <class F>
float minimum(F f, float lo, float hi) {
    // Each pass drops a third of the range, so a hundred passes narrow it to the precision of a
    // float. This finds the minimum only if f falls and then rises; a function with two dips could
    // lose the lower one.
    for (int i = 0; i < 100; ++i) {
        const float a = lo + (hi - lo) / 3.0f;
        const float b = hi - (hi - lo) / 3.0f;
        if (f(a) < f(b))
            hi = b;
        else
            lo = a;
    }
    return (lo + hi) * 0.5f;
}

// Distance from the capsule's core, an upright segment reaching core above and below c, to the
// box. The radius is left to the caller, and a core of 0 makes the capsule a sphere with a single
// point to measure.
float coreToBox(glm::vec3 c, float core, glm::vec3 half) {
    const auto at = [&](float s) { return pointToBox(c + glm::vec3(0, s, 0), half); };
    return core > 0.0f ? at(minimum(at, -core, core)) : at(0.0f);
}

// The first fraction at which the capsule comes within r of the box, by search alone.
std::optional<float> firstTouch(glm::vec3 p, glm::vec3 d, float core, float r, glm::vec3 half) {
    const auto gap = [&](float t) { return coreToBox(p + d * t, core, half); };
    const float closest = minimum(gap, 0.0f, 1.0f);
    // If even the closest approach leaves more than r, the sweep does not touch.
    if (gap(closest) > r) return std::nullopt;
    // The gap shrinks from the start of the sweep to the closest approach, so halving can find
    // where it crosses r. lo stays on the side that is still apart and hi on the side that
    // touches, which is why hi is returned.
    float lo = 0.0f;
    float hi = closest;
    for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (gap(mid) > r ? lo : hi) = mid;
    }
    return hi;
}

TEST(CapsuleBoxSweep, NamedCases) {
    const glm::vec3 half(1.0f);
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        glm::vec3 from, by;
        float core;
        bool hits;
        float fraction;
        glm::vec3 normal, point;
    };
    // The fractions follow from the sizes. For the face, the centre stops at x = -1.5 (half size 1
    // plus radius 0.5), so it covers 3.5 of 10. For the top edge, the core's end is 0.3 beside the
    // edge, so radius 0.5 leaves a height of 0.4; the centre stops at 1 + 0.4 + 0.5 = 1.9, which
    // is 3.1 of 10 below 5, with normal (0.6, 0.8, 0).
    const Case cases[] = {
        {"face", {-5, 0, 0}, {10, 0, 0}, 0.5f, true, 0.35f, {-1, 0, 0}, {-1, 0, 0}},
        {"lands on top", {0, 5, 0}, {0, -10, 0}, 0.5f, true, 0.3f, {0, 1, 0}, {0, 1, 0}},
        {"upright edge", {-5, 0, -5}, {10, 0, 10}, 0.5f, true, (4.0f - 0.5f * s) / 10.0f,
         {-s, 0, -s}, {-1, 0, -1}},
        {"onto the top edge", {1.3f, 5, 0}, {0, -10, 0}, 0.5f, true, 0.31f, {0.6f, 0.8f, 0},
         {1, 1, 0}},
        {"a sphere onto a corner", {1.3f, 5, 1.3f}, {0, -10, 0}, 0.0f, true,
         (4.0f - std::sqrt(0.25f - 0.18f)) / 10.0f,
         glm::normalize(glm::vec3(0.3f, std::sqrt(0.25f - 0.18f), 0.3f)), {1, 1, 1}},
        {"passes by", {-5, 0, 2}, {10, 0, 0}, 0.5f, false, 0, {}, {}},
        {"stops short", {-5, 0, 0}, {3, 0, 0}, 0.5f, false, 0, {}, {}},
        {"overlapping, moving in", {1.2f, 0, 0}, {-1, 0, 0}, 0.5f, true, 0.0f, {1, 0, 0},
         {1, 0, 0}},
        {"overlapping, moving out", {1.2f, 0, 0}, {1, 0, 0}, 0.5f, false, 0, {}, {}},
        {"touching, moving along", {1.5f, 0, 0}, {0, 0, 3}, 0.5f, false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto h = phys::sweepCapsuleBox(c.from, c.by, c.core, 0.5f, glm::vec3(0.0f), half);
        ASSERT_EQ(h.has_value(), c.hits);
        if (!h) continue;
        EXPECT_NEAR(h->fraction, c.fraction, 1e-4f);
        EXPECT_NEAR(glm::distance(h->normal, c.normal), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(h->point, c.point), 0.0f, 1e-3f);
    }
}

TEST(CapsuleBoxSweep, AgreesWithASearchOverRandomSweeps) {
    // A constant seed gives the same sweeps on each run, so a failing sweep number can be found
    // again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < 1500; ++i) {
        const glm::vec3 half(1.6f + 1.4f * u(rng), 1.6f + 1.4f * u(rng), 1.6f + 1.4f * u(rng));
        const glm::vec3 from(6 * u(rng), 6 * u(rng), 6 * u(rng));
        const glm::vec3 by(6 * u(rng), 6 * u(rng), 6 * u(rng));
        const float r = 0.4f + 0.2f * u(rng);
        const float core = i % 3 == 0 ? 0.0f : 0.5f + 0.3f * u(rng);
        if (coreToBox(from, core, half) <= r) continue;  // the named cases cover overlaps
        const auto want = firstTouch(from, by, core, r, half);
        // Grazing sweeps may fall either way.
        const float closest = coreToBox(from + by * minimum([&](float t) {
            return coreToBox(from + by * t, core, half);
        }, 0.0f, 1.0f), core, half);
        // Within 1e-3 of just touching, rounding alone decides between hit and miss in either
        // method, so such sweeps are not compared.
        if (std::abs(closest - r) < 1e-3f) continue;
        const auto got = phys::sweepCapsuleBox(from, by, core, r, glm::vec3(0.0f), half);
        SCOPED_TRACE(testing::Message() << "sweep " << i);
        ASSERT_EQ(got.has_value(), want.has_value());
        if (!got) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(got->fraction, *want, 1e-3f);
        // The contact lies on the box, and the normal points from it towards the capsule.
        EXPECT_LT(pointToBox(got->point, half), 1e-4f);
        EXPECT_NEAR(glm::length(got->normal), 1.0f, 1e-4f);
        const glm::vec3 c = from + by * got->fraction;
        // The point of the core nearest to the contact: the contact's height clamped to the core's
        // extent. At the moment of touching it must lie one radius from the contact.
        const glm::vec3 axis(c.x, std::clamp(got->point.y, c.y - core, c.y + core), c.z);
        EXPECT_NEAR(glm::distance(axis, got->point), r, 2e-3f);
        EXPECT_GT(glm::dot(axis - got->point, got->normal), 0.0f);
    }
    // Enough of each that the comparison means something.
    EXPECT_GT(hits, 80);
    EXPECT_GT(misses, 80);
}

// ------------------------------------------------------------------ rays over a field of boxes

class BoxField : public ::testing::Test {
protected:
    // The order of colliders matters to the tests below: the ground is at index 0, the boxes at 1
    // to 160 and the balls in the last eight places.
    void SetUp() override {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        add("Ground", {0, -0.5f, 0}, {120, 1, 120});
        for (int i = 0; i < 160; ++i) {
            // Most along the axes, some a quarter turned like walls, a few at odd angles.
            const float yaw = i % 5 == 0 ? 90.0f : i % 11 == 0 ? 30.0f : 0.0f;
            add("Box" + std::to_string(i), {50 * u(rng), 2 + 2 * u(rng), 50 * u(rng)},
                {1.5f + u(rng), 2 + u(rng), 4 + 3 * u(rng)}, yaw);
        }
        for (int i = 0; i < 8; ++i) {
            GameObject& o = e.create("Ball" + std::to_string(i));
            o.transform().setPosition({40 * u(rng), 1.0f, 40 * u(rng)});
            colliders.push_back(&o.addComponent<SphereCollider>(0.8f));
            Rigidbody& rb = o.addComponent<Rigidbody>();
            rb.setKinematic(true);
        }
        e.frame();
    }

    GameObject& add(const std::string& name, glm::vec3 pos, glm::vec3 size, float yaw = 0.0f) {
        GameObject& o = e.create(name);
        o.transform().setPosition(pos);
        o.transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        colliders.push_back(&o.addComponent<BoxCollider>(size));
        return o;
    }

    // Every collider tested: what the grid walk must agree with.
    std::pair<const Collider*, float> everyCollider(glm::vec3 o, glm::vec3 d, float len) const {
        // The second member starts as the ray's length and shrinks to the nearest hit so far, so
        // later colliders are tested only up to that distance.
        std::pair<const Collider*, float> best{nullptr, len};
        for (const Collider* c : colliders) {
            if (c->destroyed()) continue;  // destroyed, not yet freed
            const auto h = phys::intersect(c->worldShape(), o, d, best.second);
            if (h && (!best.first || h->distance < best.second)) best = {c, h->distance};
        }
        return best;
    }

    void expectRaysAgree(int seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        int hits = 0;
        for (int i = 0; i < 600; ++i) {
            // Origins reach 70 from the centre while box centres stay within 50, so some rays
            // start outside the field.
            const glm::vec3 o(70 * u(rng), 2.5f + 2.5f * u(rng), 70 * u(rng));
            // Mostly level, as sight lines are; some steep, some straight down.
            glm::vec3 d(u(rng), i % 4 == 0 ? u(rng) : 0.1f * u(rng), u(rng));
            if (i % 50 == 0) d = {0, -1, 0};
            d = glm::normalize(d);
            const float len = i % 3 == 0 ? 15.0f : 200.0f;
            const auto want = everyCollider(o, d, len);
            const auto got = physics.raycast(o, d, len);
            SCOPED_TRACE(testing::Message() << "ray " << i);
            ASSERT_EQ(got.has_value(), want.first != nullptr);
            if (!got) continue;
            ++hits;
            EXPECT_EQ(got->collider, want.first);
            EXPECT_NEAR(got->distance, want.second, 1e-3f);
        }
        EXPECT_GT(hits, 150);
    }

    // e has to be declared before physics, which is initialised from it.
    Engine e;
    Physics& physics = e.service<Physics>();
    // The pointers do not own the colliders. Once a destroyed one has been freed by a frame, its
    // entry must not be read.
    std::vector<Collider*> colliders;
};

TEST_F(BoxField, RaysMeetWhatTestingEveryColliderMeets) {
    expectRaysAgree(1);
    // At run time: still boxes and the balls moved, then boxes destroyed, then one added.
    for (int i = 0; i < 160; i += 3) {
        // The added 1 skips the ground at index 0.
        Transform& t = colliders[1 + static_cast<std::size_t>(i)]->transform();
        t.setPosition(t.position() + glm::vec3(15, 0, -10));
    }
    for (std::size_t i = colliders.size() - 8; i < colliders.size(); ++i)
        colliders[i]->transform().setPosition(colliders[i]->transform().position() +
                                              glm::vec3(0, 1, 5));
    e.frame();
    expectRaysAgree(2);
    for (int i = 1; i < 160; i += 7)
        e.destroy(colliders[1 + static_cast<std::size_t>(i)]->gameObject());
    // Destroyed, they read as absent to the queries now and are freed at the frame's end.
    expectRaysAgree(3);
    // The destroyed colliders have to leave the list before the next frame frees them, as
    // destroyed() could not be asked afterwards.
    std::erase_if(colliders, [](const Collider* c) { return c->destroyed(); });
    e.frame();
    // The same seed repeats the rays cast before the freeing, so the answers must not change when
    // the destroyed boxes really go.
    expectRaysAgree(3);
    expectRaysAgree(4);
    add("Late", {0, 2, 0}, {6, 4, 6});
    e.frame();
    expectRaysAgree(5);
}

// ------------------------------------------------------------------ the controller among boxes

// A capsule walked round an arena of boxes (some quarter turned) never ends a move inside one.
TEST_F(BoxField, WalkedControllerNeverEndsInsideABox) {
    GameObject& player = e.create("Player");
    player.transform().setPosition({0, 1, 0});
    auto& cc = player.addComponent<CharacterController>(0.4f, 1.8f);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    float walked = 0.0f;
    glm::vec3 heading(1, 0, 0);
    for (int frame = 0; frame < 1500; ++frame) {
        if (frame % 40 == 0) heading = glm::normalize(glm::vec3(u(rng), 0, u(rng)));
        const glm::vec3 before = player.transform().position();
        cc.move(heading * 0.12f + glm::vec3(0, -0.1f, 0));
        e.frame();
        const glm::vec3 p = player.transform().position();
        // Only the level part counts, so that sinking or rising does not pass for walking.
        walked += glm::length(glm::vec2(p.x - before.x, p.z - before.z));
        for (const Collider* c : colliders) {
            if (c->gameObject().name().rfind("Box", 0) != 0) continue;
            const WorldShape s = c->worldShape();
            // The conjugate of a unit rotation undoes it, which brings the player's centre into
            // the box's own frame. The boxes are turned about the upright axis only, so the
            // capsule's core stays upright there, as coreToBox needs.
            const glm::vec3 local = glm::conjugate(s.rotation) * (p - s.position);
            // A capsule 1.8 high with radius 0.4 has a core reaching 0.9 - 0.4 = 0.5 to either
            // side of its centre.
            const float gap = coreToBox(local, 0.5f, s.halfExtents);
            ASSERT_GT(gap, 0.4f - 2e-3f)
                << "frame " << frame << " inside " << c->gameObject().name();
        }
    }
    // Staying put would also keep the player out of the boxes, so a minimum distance is asked for,
    // out of at most 180 in 1500 moves of 0.12.
    EXPECT_GT(walked, 60.0f);
}

TEST(StaticIndexController, StopsAtAStillBoxMovedInItsWay) {
    Engine e;
    GameObject& ground = e.create("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>(glm::vec3(200, 1, 200));
    GameObject& wall = e.create("Wall");
    wall.transform().setPosition({20, 1, 0});
    // The quarter turn puts the wall's thickness of 2 along x, so its near face lies 1 before its
    // centre.
    wall.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    wall.addComponent<BoxCollider>(glm::vec3(20, 4, 2));
    GameObject& player = e.create("Player");
    player.transform().setPosition({0, 1, 0});
    auto& cc = player.addComponent<CharacterController>(0.5f, 2.0f);
    cc.move({0, -0.05f, 0});
    // This frame runs with the wall still at x = 20, so the controller later meets a box that
    // changed place after physics had run.
    e.frame();
    wall.transform().setPosition({3, 1, 0});  // the wall's face now at x = 2
    // Forty steps of 0.1 would carry the player to x = 4 if nothing stopped it. With radius 0.5
    // against the face at 2 it has to stay at 1.5.
    for (int i = 0; i < 40; ++i) {
        cc.move({0.1f, -0.05f, 0});
        e.frame();
    }
    EXPECT_NEAR(player.transform().position().x, 1.5f, 0.02f);
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.02f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_TRUE(cc.collisionFlags() & CollidedSides);
}

}  // namespace
