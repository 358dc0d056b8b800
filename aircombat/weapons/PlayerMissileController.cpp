/*
 * Takes a physics-driven missile through push, search, chase and explosion. StartMissile() frees
 * the body, pushes it forward and starts both the search routine and the lifeTime timer; once
 * searchTarget() has set target, fixedUpdate() steers towards it. A collision or the timer leads
 * to ResetMissile(), which uses infoCollision to choose the event it sends and then deactivates
 * the object. thisTransform is set in onEnable(), so the object must have been active before
 * StartMissile() is called.
 */
#include "aircombat/weapons/PlayerMissileController.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/transform.h"

namespace {
bool contains(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}
}  // namespace

void PlayerMissileController::awake() {
    operation("ResetMissile", [this] { ResetMissile(); });
}

void PlayerMissileController::onEnable() {
    if (!homingMissile) homingMissile = gameObject().getComponent<eng::Rigidbody>();
    if (homingMissile) homingMissile->setKinematic(true);
    // Runs on each activation, so the list is rebuilt to avoid collecting the same children twice.
    children.clear();
    for (eng::Transform* child : transform().children()) children.push_back(child);
    if (!thisTransform) thisTransform = &transform();
}

void PlayerMissileController::StartMissile() {
    autoTarget = false;
    infoCollision.reset();
    target = nullptr;
    if (homingMissile) {
        // Kinematic mode has to end before the push below, since a kinematic body does not answer
        // to forces.
        homingMissile->setKinematic(false);
        homingMissile->setVelocity(glm::vec3(0.0f));
        homingMissile->setAngularVelocity(glm::vec3(0.0f));
    }
    // A missile taken over in flight keeps neither its old search nor its old fuse.
    stopRoutine(search_);
    cancelInvoke("ResetMissile");
    search_ = startRoutine(searchTarget());
    invoke("ResetMissile", lifeTime);
    if (homingMissile) homingMissile->addForce(thisTransform->forward() * startForce);
}

eng::Routine PlayerMissileController::searchTarget() {
    co_await eng::WaitSeconds{fuseDelay};
    // The ball's centre lies one radius ahead, so with a radius of 45 it reaches from the missile
    // to 90 units in front and takes in nothing behind.
    const glm::vec3 centre = thisTransform->position() + thisTransform->forward() * radius;
    const auto found = engine().service<eng::Physics>().overlapSphere(centre, radius);
    eng::GameObject* second = nullptr;
    for (eng::Collider* c : found) {
        eng::GameObject& o = c->gameObject();
        // The first match in the order returned wins, not the nearest; a secondary target is only
        // remembered in case no primary one turns up.
        if (contains(o.tag(), TargetTagName)) {
            target = o;
            break;
        }
        if (!second && contains(o.tag(), SecondTargetName)) second = &o;
    }
    if (!target && second) target = *second;
    if (!target) {
        autoTarget = true;
        // The search is not repeated: without a target the missile gets one more push, 500 at the
        // default startForce.
        if (homingMissile) homingMissile->addForce(thisTransform->forward() * (5.0f * startForce));
    }
}

void PlayerMissileController::fixedUpdate() {
    if (!target || !homingMissile) return;
    homingMissile->setVelocity(thisTransform->forward() * missileVelocity);
    const glm::vec3 to = target->transform().position() - thisTransform->position();
    if (glm::dot(to, to) <= 0.0f) return;
    // At the default 20 degrees a step, a target held 50 degrees off the nose is faced after three
    // steps: 20, 40, 50.
    const glm::quat turned =
        eng::math::rotateTowards(thisTransform->rotation(), eng::math::lookRotation(to), turn);
    homingMissile->moveRotation(turned);
}

void PlayerMissileController::onCollisionEnter(const eng::Contact& contact) {
    if (contains(contact.tag, "Enemy")) {
        ZorvEvents::AddScore.emit(std::int32_t{3});
        ZorvEvents::AddCoins.emit(std::int32_t{1});
        ZorvEvents::ZorvActionCall.emit("HitCount");
        // Only an enemy contact is stored; striking anything else is reported by ResetMissile as a
        // self-explosion.
        infoCollision = contact;
    }
    ResetMissile();
}

void PlayerMissileController::ResetMissile() {
    cancelInvoke("ResetMissile");
    stopRoutine(search_);
    target = nullptr;
    // Sent before the move to the origin below, because the self-explosion reads its position from
    // the transform. An enemy contact without points takes that path too.
    if (infoCollision && !infoCollision->points.empty())
        OnPlayerMissileHit.emit(infoCollision->points.front().point);
    else
        OnPlayerMissileSelfExplode.emit(thisTransform->position());
    infoCollision.reset();
    if (homingMissile) {
        homingMissile->setVelocity(glm::vec3(0.0f));
        homingMissile->setKinematic(true);
    }
    thisTransform->setPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    gameObject().setActive(false);
}
