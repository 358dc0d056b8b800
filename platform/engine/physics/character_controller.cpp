/*
 * Moves an upright capsule through the physics world by sweeping its shape instead of simulating
 * it. move first pushes the capsule out of overlaps found by PushOut, then tries the motion as up,
 * along and down. If that used a step lift and ended nowhere walkable, it is done again without
 * the lift. The tries work on a local position; transform, flags and velocity are written at the
 * end, and only then do the components hear of the hits. The flags left by one move decide whether
 * the next may climb a step.
 */
#include "platform/engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/physics/world.h"

namespace eng {

using phys::bt;
using phys::gl;

namespace {

// Sweeps one walk may use; motion still left after the last is dropped.
constexpr int kSlides = 4;
// Each pass resolves only the deepest overlap, so a corner between two walls can take two.
constexpr int kRecoveries = 4;

// Deepest overlap with something solid that does not move by itself.
struct PushOut final : btCollisionWorld::ContactResultCallback {
    PushOut(const phys::QueryFilter& f, const btCollisionObject& s) : filter(f), self(s) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayAccept(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet may report the pair in either order, so this picks the other object, its part
        // index and the sign of the normal.
        const bool first = w0->getCollisionObject() == &self;
        phys::Node* n = phys::node(first ? w1->getCollisionObject() : w0->getCollisionObject());
        phys::Entry* e = n ? n->part(first ? index1 : index0) : nullptr;
        if (!e || !filter.accepts(*e) || e->dynamic()) return 0.0f;
        const float depth = -cp.getDistance();
        if (depth <= deepest) return 0.0f;
        deepest = depth;
        // The normal points from the second object towards the first.
        push = gl(cp.m_normalWorldOnB) * (first ? 1.0f : -1.0f);
        return 0.0f;
    }

    const phys::QueryFilter& filter;
    const btCollisionObject& self;
    // Starts at the least depth that counts, so a bare touch leaves it unchanged and ends the
    // recovery loop in move.
    float deepest = 1e-4f;
    glm::vec3 push{0.0f};
};

}  // namespace

unsigned CharacterController::move(glm::vec3 delta) {
    if (!entry_ || !physics_) return CollidedNone;
    Physics& physics = *physics_;
    if (physics.stale_) physics.sync();
    phys::World& world = *physics.world_;
    phys::Entry& self = *entry_;
    if (!self.object) return CollidedNone;

    const auto& shape = static_cast<const btConvexShape&>(*self.btShape);
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    const phys::QueryFilter filter{physics.matrix_[self.layer], false, &transform()};
    const WorldShape now = worldShape();
    // From the transform to the capsule's centre; taken off again when the transform is set.
    const glm::vec3 offset = now.position - transform().position();
    // With half height 1 and radius 0.5 this is 0.5, so note files a hit 0.7 below the centre as
    // below and one 0.3 below as a side.
    const float core = self.shape.halfHeight - self.shape.radius;  // centre to cap centres
    const float skin = std::max(skinWidth_, 1e-4f);
    // Least upward part of a walkable normal: about 0.707 for 45 degrees.
    const float walkable = std::cos(glm::radians(slopeLimit_));
    const bool wasGrounded = isGrounded();

    // A teleport is where we are now, whatever the last move left.
    glm::vec3 pos = now.position;
    world.place(self, pos);
    // Taken before the recovery, so velocity includes any push-out.
    const glm::vec3 start = pos;

    // contactTest reads the object's own pose, unlike the sweeps, so each push must be placed
    // before the next pass.
    for (int i = 0; i < kRecoveries; ++i) {
        PushOut out(filter, *self.object);
        world.world.contactTest(self.object.get(), out);
        if (out.deepest <= 1e-4f) break;
        pos += out.push * (out.deepest + skin * 0.5f);
        world.place(self, pos);
    }

    unsigned flags = CollidedNone;
    std::vector<ControllerHit> hits;
    const auto note = [&](const phys::SweepHit& h, glm::vec3 dir, float length) {
        const float y = h.point.y - pos.y;
        flags |= y < -core ? CollidedBelow : y > core ? CollidedAbove : CollidedSides;
        ControllerHit hit;
        hit.controller = this;
        hit.collider = h.entry->collider;
        hit.gameObject = &hit.collider->gameObject();
        hit.rigidbody = h.entry->body && !h.entry->trigger ? h.entry->body->rb : nullptr;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir;
        hit.moveLength = length;
        hits.push_back(hit);
    };
    const float deltaLength = glm::length(delta);
    const glm::vec3 deltaDir = deltaLength > 0.0f ? delta / deltaLength : glm::vec3(0.0f);
    // Moves along motion, sliding over what it meets; in the walking phase what is too steep
    // to walk on is a wall.
    const auto slide = [&](glm::vec3 motion, int tries, bool walking) {
        for (int i = 0; i < tries; ++i) {
            const float len = glm::length(motion);
            if (len < 1e-6f) return;
            const glm::vec3 dir = motion / len;
            const auto hit = world.sweep(shape, pos, upright, pos + motion, filter);
            if (!hit) {
                pos += motion;
                return;
            }
            // Stops a skin short of the contact: length 1, fraction 0.5 and skin 0.01 give 0.49.
            // The clamp keeps a hit closer than the skin from moving the capsule back.
            const float advance = std::max(0.0f, hit->fraction * len - skin);
            pos += dir * advance;
            note(*hit, deltaDir, deltaLength);
            motion -= dir * advance;
            glm::vec3 n = hit->normal;
            // Flattening the normal makes a steep slope act as an upright wall, so sliding cannot
            // climb it. A normal that is purely vertical, as under a flat ceiling, leaves nothing
            // to slide along.
            if (walking && n.y < walkable) {
                n.y = 0.0f;
                if (glm::length(n) < 1e-4f) return;
                n = glm::normalize(n);
            }
            // Removes the part going into the surface: (1, 0, 1) against normal (-1, 0, 0) leaves
            // (0, 0, 1).
            motion -= n * glm::dot(motion, n);
        }
    };
    // Up by the jump and the step lift, along, then down again feeling for the ground just
    // below. True when it ends on walkable ground.
    const glm::vec3 walk(delta.x, 0.0f, delta.z);
    const auto attempt = [&](float lift) {
        const float rise = std::max(delta.y, 0.0f);
        float raised = 0.0f;
        if (rise + lift > 0.0f) {
            const float before = pos.y;
            slide(glm::vec3(0.0f, rise + lift, 0.0f), 1, false);
            // Only height gained beyond the jump is taken back later. A lift of 0.3 stopped by a
            // ceiling after 0.1 gives 0.1.
            raised = std::max(0.0f, pos.y - before - rise);
        }
        slide(walk, kSlides, true);
        const float down = raised + std::max(-delta.y, 0.0f);
        // Reaches two skins farther than the descent, so ground a skin below is still found and
        // the capsule stays grounded on level floor.
        const float probe = down + 2.0f * skin;
        const auto hit =
            world.sweep(shape, pos, upright, pos - glm::vec3(0.0f, probe, 0.0f), filter);
        if (!hit) {
            pos.y -= down;
            return false;
        }
        pos.y -= std::max(0.0f, hit->fraction * probe - skin);
        note(*hit, deltaDir, deltaLength);
        return hit->normal.y >= walkable;
    };
    const float lift = wasGrounded && glm::length(walk) > 1e-6f ? stepOffset_ : 0.0f;
    const glm::vec3 from = pos;
    // Flags and hits of the abandoned try are cleared with the position, or its contacts would be
    // reported as well.
    if (!attempt(lift) && lift > 0.0f) {
        // The step led nowhere to stand on: walk without it.
        pos = from;
        flags = CollidedNone;
        hits.clear();
        attempt(0.0f);
    }

    transform().setPosition(pos - offset);
    world.place(self, pos);
    flags_ = flags;
    const float dt = engine().time().deltaTime();
    velocity_ = dt > 0.0f ? (pos - start) / dt : glm::vec3(0.0f);

    for (const ControllerHit& h : hits) {
        const auto components = gameObject().components();
        for (const auto& c : components)
            if (Hooks::live(*c)) Hooks::controllerHit(*c, h);
    }
    return flags;
}

}  // namespace eng
