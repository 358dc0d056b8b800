/*
 * Fires volleys of bullets and missiles from a gun mount, taking each round from a pool found by
 * tag in onEnable. Both fire methods may be called at any rate: each refreshes the barrel list,
 * returns until its own interval has passed, then goes through the barrels until the pool has
 * nothing to give. Bullets and missiles keep separate clocks but share the barrel list.
 */
#include "aircombat/weapons/GunController.h"

#include "aircombat/weapons/BulletController.h"
#include "aircombat/weapons/PoolManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"

namespace {
PoolManager* poolOn(eng::GameObject* o) { return o ? o->getComponent<PoolManager>() : nullptr; }
}  // namespace

void GunController::onEnable() {
    BulletPool = poolOn(engine().findWithTag("EnemyBulletPool"));
    // With no missile pool in the scene the mount fires no missiles.
    const auto pools = engine().findAllWithTag("EnemyMissilePool");
    MissilePool = nullptr;
    // One of the tagged pools is drawn at random and kept until the mount is enabled again. The
    // emptiness check keeps the draw from indexing an empty list.
    if (!pools.empty())
        MissilePool = poolOn(pools[static_cast<std::size_t>(
            engine().random().range(0, static_cast<int>(pools.size())))]);
}

// Run at the start of each volley, so a changed currentGunType takes effect on the next call.
void GunController::ChangeBulletPosition() {
    switch (currentGunType) {
        case GunType::single: currentGunLocations = singleGunlocation; break;
        case GunType::Dual: currentGunLocations = DoubleGunlocation; break;
        case GunType::triple: currentGunLocations = TripleGunlocation; break;
        case GunType::Quad: currentGunLocations = QuadrapleGunlocation; break;
    }
}

void GunController::FireBullets() {
    if (!BulletPool) return;
    ChangeBulletPosition();
    const float now = engine().time().timeSinceLevelLoad();
    // The gap must be exceeded, not just reached: with an interval of 0.5 and a last shot at 10.0,
    // a call at 10.5 still waits.
    if (now - currentFireTime <= timeBetweenEachFiring) return;
    for (const auto& barrel : currentGunLocations) {
        if (!barrel) continue;
        eng::GameObject* bullet = BulletPool->GetBulletObject();
        // The pool refuses a second round within 0.02 s: the rest of the volley waits.
        if (!bullet) break;
        eng::Transform& b = barrel->transform();
        // The pitch is kept while yaw is drawn afresh within 2 degrees either way and roll is
        // cleared, so the scatter does not build up from shot to shot.
        const glm::vec3 euler = eng::math::eulerDegrees(b.localRotation());
        b.setLocalRotation(eng::math::fromEulerDegrees(
            {euler.x, engine().random().range(-2.0f, 2.0f), 0.0f}));
        if (auto* round = bullet->getComponent<BulletController>()) {
            round->GoBullet(b.position(), b.rotation(), BulletStates::movement, bulletSpeed);
            // With a target, the round is turned straight at it after launch, replacing the
            // barrel's direction; without one it keeps the scattered heading.
            if (PlayerTransfrom) {
                const glm::vec3 to = PlayerTransfrom->transform().position() - b.position();
                // A zero offset has no direction to look along, so the barrel's rotation stays.
                if (glm::dot(to, to) > 0.0f)
                    bullet->transform().setRotation(eng::math::lookRotation(to));
            }
        }
        // Set only once a bullet was obtained, so a volley refused at its first barrel can retry
        // on the next call.
        currentFireTime = now;
    }
}

void GunController::FireMissile() {
    if (!MissilePool) return;
    ChangeBulletPosition();
    const float now = engine().time().timeSinceLevelLoad();
    if (now - currentMissileTime <= timeBetweenEachFiringMissile) return;
    for (const auto& barrel : currentGunLocations) {
        if (!barrel) continue;
        eng::GameObject* missile = MissilePool->GetBulletObject();
        if (!missile) break;
        missile->setActive(true);
        const eng::Transform& b = barrel->transform();
        // The missile is put at the barrel before the message, so StartMissile begins from the
        // launch pose.
        missile->transform().setPositionAndRotation(b.position(), b.rotation());
        // The enemy homing missile answers this by name.
        missile->sendMessage("StartMissile");
    }
    currentMissileTime = now;
}
