/*
 * Swings a turret part towards the aircraft and asks the gun mount to fire on each update spent
 * attacking. PresentState steers it all: start, a respawn or the trigger set attack, while game
 * events and the delayed SetIdle bring back idle, in which the part eases to its rest pose. The
 * target is looked up at start and on respawn, and retarget hands the same one to the gun so both
 * follow one aircraft.
 */
#include "aircombat/enemies/TurretController.h"

#include <algorithm>
#include <cmath>

#include "aircombat/ZorvEvents.h"
#include "aircombat/enemies/Gameplay_Manager.h"
#include "aircombat/mission/GameController.h"
#include "aircombat/weapons/GunController.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace {
bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}
}  // namespace

glm::vec3 rotateVectorTowards(glm::vec3 from, glm::vec3 to, float maxRadians, float maxLength) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    // A vector of almost no length has no direction to rotate, so it is moved in a straight line
    // instead.
    if (fromLength < 1e-6f || toLength < 1e-6f) return eng::math::moveTowards(from, to, maxLength);
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    glm::vec3 direction = b;
    if (angle > maxRadians && angle > 1e-6f) {
        glm::vec3 axis = glm::cross(a, b);
        if (glm::dot(axis, axis) < 1e-12f) {
            // Opposite directions: any perpendicular will do, upward first.
            axis = glm::cross(a, glm::vec3(0.0f, 1.0f, 0.0f));
            // Reached when a points straight up or down, which makes its cross product with the up
            // axis vanish as well.
            if (glm::dot(axis, axis) < 1e-12f) axis = glm::cross(a, glm::vec3(1.0f, 0.0f, 0.0f));
        }
        direction = glm::angleAxis(maxRadians, glm::normalize(axis)) * a;
    }
    // Direction and length change independently: from length 1 towards 50 with maxLength 0.03 the
    // result is 1.03 long, however far it turned.
    return direction * eng::math::moveTowards(fromLength, toLength, maxLength);
}

eng::GameObject* TurretController::findTarget() {
    // The controller may have spawned the aircraft itself, so the scene holder's reference can
    // be a stand-in: the aircraft flown comes first.
    if (GameController* gc = GameController::Static.get()) {
        if (eng::GameObject* plane = gc->playerObj.get()) {
            eng::GameObject* aim = GameController::EnemyTarget.get();
            // The aim point counts only while it sits under the aircraft now flown; otherwise the
            // turret would follow a point belonging to something else.
            if (aim && aim->transform().isChildOf(plane->transform())) return aim;
            return plane;
        }
    }
    if (Gameplay_Manager* holder = Gameplay_Manager::instance.get())
        return holder->playerObject.get();
    return nullptr;
}

void TurretController::awake() {
    if (!Thistrans) Thistrans = &transform();
    operation("SetIdle", [this] { SetIdle(); });
}

void TurretController::onEnable() {
    stop_ = ZorvEvents::StopShooting.connect(*this, [this] {
        if (AttackTrigger) AttackTrigger->transform().setLocalScale(glm::vec3(0.0f));
        // A shrunk trigger alone leaves a bullet turret firing: hold fire as well.
        cancelInvoke("SetIdle");
        PresentState = TurretStates::idle;
    });
    gameStart_ = ZorvEvents::OnGameStart.connect(*this, [] {});
    respawn_ = ZorvEvents::OnPlayerRespawn.connect(*this, [this] {
        // The respawned aircraft may be another object, so the target is looked up again before
        // attacking.
        retarget();
        PresentState = TurretStates::attack;
    });
    gameEnd_ = ZorvEvents::OnGameEnd.connect(*this, [this] { PresentState = TurretStates::idle; });
    complete_ =
        ZorvEvents::OnMissionComplete.connect(*this, [this] { PresentState = TurretStates::idle; });
}

void TurretController::onDisable() {
    ZorvEvents::StopShooting.disconnect(stop_);
    ZorvEvents::OnGameStart.disconnect(gameStart_);
    ZorvEvents::OnPlayerRespawn.disconnect(respawn_);
    ZorvEvents::OnGameEnd.disconnect(gameEnd_);
    ZorvEvents::OnMissionComplete.disconnect(complete_);
    stop_ = gameStart_ = respawn_ = gameEnd_ = complete_ = 0;
}

void TurretController::retarget() {
    target = findTarget();
    if (gunScript) gunScript->PlayerTransfrom = target;
}

void TurretController::start() {
    retarget();
    PresentState = TurretStates::attack;
    // Height-limited turrets are made bullet turrets, which also makes them ignore the trigger's
    // exit.
    if (ApplyYLimits) isbullet = true;
    if (contains(gameObject().name(), "terrorist")) {
        ApplyYLimits = true;
        isbullet = true;
    }
    // Aiming starts from the part's present pose; otherwise the first turn would jump to the
    // default +z direction.
    if (RotateObject) lastDirection = RotateObject->transform().forward();
}

void TurretController::update() {
    const float dt = engine().time().deltaTime();
    if (PresentState == TurretStates::attack) {
        aimAndFire(dt);
    } else if (PresentState == TurretStates::idle && RotateObject) {
        eng::Transform& part = RotateObject->transform();
        // The identity local rotation is the rest pose. With damping 6, a 0.02 s frame covers 0.24
        // of what remains, so the return slows as it nears the end.
        part.setLocalRotation(eng::math::slerp(part.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                               dt * damping * 2.0f));
    }
    lastState = PresentState;
}

void TurretController::aimAndFire(float dt) {
    eng::GameObject* aimed = target.get();
    if (!aimed) return;
    eng::Transform& part = RotateObject ? RotateObject->transform() : transform();
    glm::vec3 aim = aimed->transform().position();
    // The aim height is pinned to 2 above the part, so the aircraft's altitude does not tilt the
    // turret.
    if (ApplyYLimits) aim.y = part.position().y + 2.0f;
    const float turn = rotationSpeed * dt;
    // At the default 1.5 radians per second, a 0.02 s frame turns at most 0.03 radians, about 1.7
    // degrees. The same number limits the change in length, which does not affect where the part
    // looks.
    lastDirection = rotateVectorTowards(lastDirection, aim - part.position(), turn, turn);
    if (glm::dot(lastDirection, lastDirection) > 0.0f)
        part.setRotation(eng::math::lookRotation(lastDirection));
    if (!gunScript) return;
    if (isbullet)
        gunScript->FireBullets();
    else
        gunScript->FireMissile();
}

void TurretController::OnAttackTriggerEnter(const std::string& tag) {
    if (!contains(tag, "Player")) return;
    // A pending calm-down from an earlier exit must not idle a turret the aircraft came back to.
    cancelInvoke("SetIdle");
    PresentState = TurretStates::attack;
}

void TurretController::OnAttackTriggerExit(const std::string& tag) {
    // Bullet turrets keep attacking after the aircraft leaves; the others calm down two seconds
    // later unless it comes back.
    if (!contains(tag, "Player") || isbullet) return;
    // Cancelling first keeps a single calm-down pending, timed from the latest exit.
    cancelInvoke("SetIdle");
    invoke("SetIdle", 2.0f);
}
