/*
 * Drives a vehicle round a list of way points by moving its transform. start prepares the points
 * and schedules StartMoving five seconds later; until that sets canUpdate, lateUpdate returns at
 * once. From then on each frame takes the point at ArrayCount, blends the rotation towards it and
 * advances along the nose, so corners come out as curves. When canAddRigidBodies is set, as it is
 * for names containing "tank", the points carry temporary physics to settle on the ground, removed
 * before the drive begins.
 */
#include "aircombat/enemies/EnemyMover.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/transform.h"

namespace {
constexpr int kSettleLayer = 2;  // way points fall onto the ground here, touching nothing else
}

void EnemyMover::awake() {
    if (!thisTrans) thisTrans = &transform();
    operation("StartMoving", [this] { StartMoving(); });
    operation("freezeAll", [this] { freezeAll(); });
}

void EnemyMover::start() {
    // Only what is really still there is driven to.
    std::erase_if(wayPoints, [](const eng::Ref<eng::GameObject>& w) { return !w; });
    if (gameObject().name().find("tank") != std::string::npos) {
        canAddRigidBodies = true;
        if (auto* body = gameObject().getComponent<eng::Rigidbody>()) {
            body->setUseGravity(true);
            body->setConstraints(eng::FreezeNone);
            body->setConstraints(eng::FreezeRotation);
            body->addForce(glm::vec3(0.0f, -5000.0f, 0.0f), eng::ForceMode::Acceleration);
            // Two seconds are left for the push downwards to seat the tank; the freeze then comes
            // three seconds before driving starts.
            invoke("freezeAll", 2.0f);
        }
        if (!wayPoints.empty())
            if (eng::Transform* holder = wayPoints.front()->transform().parent()) {
                // Raising the points' shared parent to 3 above the tank's local height gives them
                // room to fall. It works together with the loop below, which puts each point at
                // local height 0, level with its parent.
                glm::vec3 p = holder->localPosition();
                p.y = thisTrans->localPosition().y + 3.0f;
                holder->setLocalPosition(p);
            }
    }
    for (const auto& w : wayPoints) {
        eng::Transform& t = w->transform();
        glm::vec3 p = t.localPosition();
        p.y = 0.0f;
        t.setLocalPosition(p);
        if (canAddRigidBodies) {
            w->setLayer(kSettleLayer);
            w->addComponent<eng::BoxCollider>(glm::vec3(1.0f));
            w->addComponent<eng::Rigidbody>().setConstraints(eng::FreezeRotation);
        }
    }
    nameWayPoints();
    invoke("StartMoving", 5.0f);
}

void EnemyMover::nameWayPoints() {
    for (std::size_t i = 0; i < wayPoints.size(); ++i)
        if (wayPoints[i]) wayPoints[i]->setName("wayPoint_" + std::to_string(i));
}

void EnemyMover::freezeAll() {
    if (auto* body = gameObject().getComponent<eng::Rigidbody>()) body->setConstraints(eng::FreezeAll);
}

void EnemyMover::StartMoving() {
    canUpdate = true;
    nameWayPoints();
    if (!canAddRigidBodies) return;
    for (const auto& w : wayPoints) {
        if (!w) continue;
        // Once driving begins the points must stay put, so the body and box that let them fall are
        // taken off.
        if (auto* body = w->getComponent<eng::Rigidbody>()) engine().destroy(body);
        if (auto* box = w->getComponent<eng::BoxCollider>()) engine().destroy(box);
    }
}

void EnemyMover::lateUpdate() {
    if (!canUpdate) return;
    std::erase_if(wayPoints, [](const eng::Ref<eng::GameObject>& w) { return !w; });
    // An empty loop leaves the vehicle standing.
    if (wayPoints.empty()) return;
    // Removing lost points can leave the index past the end: index 3 with three points left starts
    // again at 0.
    if (ArrayCount < 0 || static_cast<std::size_t>(ArrayCount) >= wayPoints.size()) ArrayCount = 0;
    const float dt = engine().time().deltaTime();
    glm::vec3 to = wayPoints[static_cast<std::size_t>(ArrayCount)]->transform().position() -
                   thisTrans->position();
    distance = glm::length(to);
    // Arrival moves on to the next point, and the last wraps to the first: with four points, 3
    // goes to 0. The vector is taken again so this frame already steers for the new point, while
    // distance keeps the value measured to the old one.
    if (distance <= nearDistance) {
        ArrayCount = static_cast<std::size_t>(ArrayCount) + 1 >= wayPoints.size() ? 0 : ArrayCount + 1;
        to = wayPoints[static_cast<std::size_t>(ArrayCount)]->transform().position() -
             thisTrans->position();
    }
    // A zero vector has no direction to look along, so the rotation is left alone.
    if (glm::dot(to, to) > 0.0f) {
        const glm::quat from = thisTrans->rotation();
        glm::quat want = eng::math::lookRotation(to);
        // A quaternion and its negative are the same rotation; flipping the sign makes the blend
        // take the shorter way round.
        if (glm::dot(from, want) < 0.0f) want = -want;
        // A frame of 0.02 s at turningSpeed 2 covers 0.04 of the remaining turn. The clamp stops a
        // long frame from overshooting: 0.6 s would give 1.2.
        const float t = std::clamp(dt * turningSpeed, 0.0f, 1.0f);
        // Blending component by component shortens the quaternion, hence the normalize.
        thisTrans->setRotation(glm::normalize(glm::quat(from.w + (want.w - from.w) * t,
                                                        from.x + (want.x - from.x) * t,
                                                        from.y + (want.y - from.y) * t,
                                                        from.z + (want.z - from.z) * t)));
    }
    thisTrans->translate(thisTrans->forward() * (speed * dt));
}
