/*
 * Lobs or launches a reusable missile and puts it away again. Both Go methods prepare the object
 * through launch(), choose Target, enter the movement state and book a ResetBullet five seconds
 * ahead; the enemy one also starts the flight() routine. update() then compares the distance to
 * Target each frame, while onCollisionEnter() reports what was struck. These endings meet in
 * ResetBullet(), which clears the per-flight state and deactivates the object, so awake() must
 * have set myTransform before a launch.
 */
#include "aircombat/weapons/MissileController.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/transform.h"

namespace {
bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}
// A contact without points leaves point and normal at their defaults, so listeners still get the
// name, tag and object.
ZorvCollision box(const eng::Contact& c) {
    ZorvCollision z;
    z.other = c.gameObject;
    z.name = c.name;
    z.tag = c.tag;
    if (!c.points.empty()) {
        z.point = c.points.front().point;
        z.normal = c.points.front().normal;
    }
    return z;
}
}  // namespace

void MissileController::awake() {
    if (!myTransform) myTransform = &transform();
    operation("ResetBullet", [this] { ResetBullet(); });
}

void MissileController::launch(glm::vec3 position, glm::quat rotation) {
    cancelInvoke();
    stopRoutine(flight_);
    // The reset comes first because it moves the missile to the origin and deactivates it;
    // activation and placement must follow. It also zeroes elapse_time, without which the next arc
    // would begin partway through.
    ResetBullet();
    gameObject().setActive(true);
    myTransform->setPositionAndRotation(position, rotation);
}

void MissileController::GoEnemyMissile(glm::vec3 position, glm::quat rotation) {
    launch(position, rotation);
    isPlayer = false;
    // With no such object in the scene, Target keeps its previous value.
    if (eng::GameObject* t = engine().findWithTag("EnemyShootTarget"))
        Target = t->transform().position();
    currentBulletState = BulletStates::movement;
    invoke("ResetBullet", 5.0f);
    flight_ = startRoutine(flight());
}

void MissileController::GoPlayerMissile(glm::vec3 position, glm::quat rotation, glm::vec3 origin,
                                        glm::vec3 direction) {
    launch(position, rotation);
    isPlayer = true;
    rayOrigin = origin;
    rayDirection = direction;
    auto hit = engine().service<eng::Physics>().raycast(origin, direction, eng::Physics::kInfinity, mask);
    Target = hit ? hit->point : myTransform->forward() * 500.0f;
    currentBulletState = BulletStates::movement;
    invoke("ResetBullet", 5.0f);
}

eng::Routine MissileController::flight() {
    MyTrnasPosition = myTransform->position();
    target_Distance = glm::distance(MyTrnasPosition, Target);
    const float angle = glm::radians(firingAngle);
    const float lift = std::sin(2.0f * angle) / gravity;
    // A vertical or flat lob, or a target on the spot, has no arc to fly.
    if (!(lift > 0.0f) || !(target_Distance > 0.0f) || !std::isfinite(lift)) co_return;
    // Solves the level-ground range formula, distance = v² · sin(2a) / g, for v. At 45 degrees,
    // gravity 9.8 and a distance of 98, v is about 31, vx about 21.9 and the flight lasts about
    // 4.5 s.
    const float v = std::sqrt(target_Distance / lift);
    const float vx = v * std::cos(angle);
    const float vy = v * std::sin(angle);
    const float duration = target_Distance / vx;
    const glm::vec3 to = Target - MyTrnasPosition;
    myTransform->setRotation(eng::math::lookRotation(to));
    while (elapse_time < duration) {
        const float dt = engine().time().deltaTime();
        // Steps are in the missile's own axes, which were turned to the target once before the
        // loop, so the climb and fall are relative to that line.
        myTransform->setPosition(myTransform->transformPoint(
            {0.0f, (vy - gravity * elapse_time) * dt, vx * dt}));
        elapse_time += dt;
        co_await eng::NextFrame{};
    }
}

void MissileController::update() {
    if (currentBulletState != BulletStates::movement) return;
    const float d = glm::distance(myTransform->position(), Target);
    if (!isPlayer) {
        if (d < 5.0f || isNearToPlayer) {
            isNearToPlayer = true;
            ResetBullet();
        }
    } else if (d < 3.0f || isNearToPlayer) {
        // The flag latches, so this branch keeps running after the distance grows past 3 again,
        // until a collision or the timer resets it.
        isNearToPlayer = true;
        myTransform->translate(myTransform->forward() * (50.0f * engine().time().deltaTime()));
    }
}

void MissileController::onCollisionEnter(const eng::Contact& contact) {
    if (isPlayer) {
        if (contains(contact.tag, "Enemy")) {
            OnCollisionForMissile.emit(box(contact));
            ResetBullet();
            ZorvEvents::AddScore.emit(std::int32_t{3});
            ZorvEvents::AddCoins.emit(std::int32_t{1});
        } else if (contains(contact.tag, "Terrain") || contains(contact.tag, "Water") ||
                   contains(contact.tag, "DestructibleObjects")) {
            OnCollisionForMissile.emit(box(contact));
            ResetBullet();
        }
    } else if (contains(contact.name, "Player")) {
        OnCollisionPlayerMissile.emit(box(contact));
        ResetBullet();
        // Set after ResetBullet, which would otherwise overwrite it with Ready.
        currentBulletState = BulletStates::Reset;
    }
}

void MissileController::ResetBullet() {
    stopRoutine(flight_);
    cancelInvoke("ResetBullet");
    myTransform->setPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    gameObject().setActive(false);
    elapse_time = 0.0f;
    isNearToPlayer = false;
    currentBulletState = BulletStates::Ready;
}
