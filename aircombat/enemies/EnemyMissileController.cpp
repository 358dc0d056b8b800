/*
 * Takes a reusable missile through one flight. Enabling holds the body kinematic; StartMissile
 * frees it, pushes it and starts a search routine, whose result decides whether the physics step
 * steers at target or thrusts straight on through autoTarget. Collisions and the lifetime timer
 * both end in ResetMissile, which reports the burst from what infoCollision holds and then
 * deactivates the object. The object must be enabled before StartMissile, since enabling makes the
 * body kinematic again.
 */
#include "aircombat/enemies/EnemyMissileController.h"

#include <limits>

#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"

namespace {
bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Goes depth first and lists each child before its own descendants; the transform passed in is not
// listed itself.
void collect(eng::Transform& t, std::vector<eng::Ref<eng::GameObject>>& out) {
    for (eng::Transform* child : t.children()) {
        out.emplace_back(child->gameObject());
        collect(*child, out);
    }
}
}  // namespace

bool EnemyMissileController::seenByCamera(const eng::GameObject& object) {
    for (const eng::Renderer* r : object.getComponentsInChildren<eng::Renderer>())
        if (r->isVisible()) return true;
    // Nothing is drawn headless: being in the main camera's view stands for being drawn.
    const eng::Camera* cam = eng::Camera::main(object.engine());
    return cam && object.activeInHierarchy() && cam->isInView(object.transform().position());
}

void EnemyMissileController::awake() {
    if (!homingMissile) homingMissile = gameObject().getComponent<eng::Rigidbody>();
    operation("StartMissile", [this] { StartMissile(); });
    operation("ResetMissile", [this] { ResetMissile(); });
}

void EnemyMissileController::onEnable() {
    if (homingMissile) homingMissile->setKinematic(true);
    // Overwrites whatever offset was set before, so the aim lies 2 units above the target's
    // position.
    offset = glm::vec3(0.0f, 2.0f, 0.0f);
    // A pooled missile is enabled repeatedly; without the clear its descendants would be listed
    // again each time.
    children.clear();
    collect(transform(), children);
}

void EnemyMissileController::StartMissile() {
    // With autoTarget off and target empty, fixedUpdate neither steers nor thrusts, so until the
    // search ends the missile coasts on the start force.
    autoTarget = false;
    infoCollision.reset();
    target = nullptr;
    if (homingMissile) {
        homingMissile->setKinematic(false);
        homingMissile->setAngularVelocity(glm::vec3(0.0f));
    }
    stopRoutine(search_);
    search_ = startRoutine(searchTarget());
    // A missile handed out again starts its own life, not what the last flight left.
    cancelInvoke("ResetMissile");
    // The default lifeTime of 5 gives a flight of 5 to 7 seconds.
    invoke("ResetMissile", engine().random().range(lifeTime, lifeTime + 2.0f));
    if (homingMissile) homingMissile->addForce(transform().forward() * startForce);
    // Rearms the burst report, which ResetMissile sends at most once per flight.
    isParticlePalyed = false;
}

eng::Routine EnemyMissileController::searchTarget() {
    co_await eng::WaitSeconds{fuseDelay};
    const glm::vec3 at = transform().position();
    const glm::vec3 forward = transform().forward();
    distance = std::numeric_limits<float>::infinity();
    eng::GameObject* best = nullptr;
    for (eng::GameObject* candidate : engine().findAllWithTag(TargetTagName)) {
        // A candidate 10 units straight ahead gives a dot product of -10 and stays in; one exactly
        // abeam gives 0 and is skipped.
        const glm::vec3 toward = candidate->transform().position() - at;
        // Ahead: the way back from it to the missile runs more than 90 degrees off the nose.
        if (glm::dot(forward, -toward) >= 0.0f) continue;
        // Squared lengths order candidates the same way without a root, so the distance field
        // holds 900 for a target 30 units off. The visibility test comes last because it walks the
        // renderers.
        const float d = glm::dot(toward, toward);
        if (d >= distance || !seenByCamera(*candidate)) continue;
        distance = d;
        best = candidate;
    }
    target = best;
    if (!best) autoTarget = true;
}

void EnemyMissileController::fixedUpdate() {
    if (!homingMissile || homingMissile->isKinematic()) return;
    const glm::vec3 forward = transform().forward();
    if (eng::GameObject* aimed = target.get()) {
        // Velocity follows the nose, so turning the transform below bends the path. With turn at
        // 20, an aim 50 degrees off is reached in three steps if its direction holds.
        homingMissile->setVelocity(forward * missileVelocity);
        const glm::vec3 to = aimed->transform().position() + offset - transform().position();
        const glm::quat want = eng::math::lookRotation(to);
        transform().setRotation(eng::math::rotateTowards(transform().rotation(), want, turn));
    } else if (autoTarget) {
        homingMissile->addForce(forward * 1000.0f);
    }
}

void EnemyMissileController::onCollisionEnter(const eng::Contact& contact) {
    ZorvCollision hit;
    hit.other = contact.gameObject;
    hit.name = contact.name;
    hit.tag = contact.tag;
    if (!contact.points.empty()) {
        hit.point = contact.points.front().point;
        hit.normal = contact.points.front().normal;
    }
    infoCollision = hit;
    if (contains(contact.tag, "Player")) {
        ResetMissile();
    } else if (contains(contact.tag, "Terrain") || contains(contact.tag, "Water") ||
               contains(contact.tag, "DestructibleObjects")) {
        // Dropping the contact makes ResetMissile take its self-explode branch, with the missile's
        // own position, instead of reporting a hit point.
        infoCollision.reset();
        ResetMissile();
    }
}

void EnemyMissileController::ResetMissile() {
    cancelInvoke("ResetMissile");
    // The report has to come before the transform returns to the origin below, because the
    // self-explode event sends the current position.
    if (!OnEnemyMissileHit.empty() && !isParticlePalyed) {
        if (infoCollision)
            OnEnemyMissileHit.emit(infoCollision->point);
        else if (!OnEnemyMissileSelfExplode.empty())
            OnEnemyMissileSelfExplode.emit(transform().position());
        isParticlePalyed = true;
    }
    stopRoutine(search_);
    target = nullptr;
    if (homingMissile) homingMissile->setVelocity(glm::vec3(0.0f));
    transform().setPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    gameObject().setActive(false);
}
