/*
 * Turns the hit, splash and explosion events of projectiles and bodies into effects in the world.
 * While enabled, the component is connected to the static events of the weapon and health classes,
 * and links_ remembers those connections so that onDisable can undo them. A handler chooses a pool
 * and two flags, then place() reads a position from the payload, fetches an object from the pool
 * and moves it there. Destructible explosions are also limited in rate and start their
 * ParticlePlay.
 */
#include "aircombat/health/ParticleManager.h"

#include <optional>

#include "aircombat/health/HealthController.h"
#include "aircombat/health/ParticlePlay.h"
#include "aircombat/weapons/BulletController.h"
#include "aircombat/weapons/MissileController.h"
#include "aircombat/weapons/PlayerBullet.h"
#include "aircombat/weapons/PlayerMissileController.h"
#include "aircombat/weapons/PoolManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace {
// Only a bare position or a collision yields a place. Any other payload gives nullopt, and place()
// then shows nothing.
std::optional<glm::vec3> where(const ZorvPayload& sender) {
    if (const auto* p = std::get_if<glm::vec3>(&sender)) return *p;
    if (const auto* c = std::get_if<ZorvCollision>(&sender)) return c->point;
    return std::nullopt;
}
}  // namespace

void ParticleManager::onEnable() {
    auto link = [this](ZorvEvent& event, void (ParticleManager::*handler)(const ZorvPayload&)) {
        // The event's address is kept beside the id, because an id can only be disconnected from
        // the event that issued it.
        links_.emplace_back(&event, event.connect(*this, [this, handler](const ZorvPayload& p) {
            (this->*handler)(p);
        }));
    };
    link(PlayerBullet::OnCollisionBullet, &ParticleManager::OnBulletCollision);
    link(PlayerBullet::OnReachPoint, &ParticleManager::OnReachPoint);
    link(BulletController::OnCollisionBullet, &ParticleManager::OnBulletCollision);
    link(BulletController::OnCollisionWater, &ParticleManager::OnWaterCollision);
    link(MissileController::OnCollisionForMissile, &ParticleManager::OnMisiileCollision);
    link(MissileController::OnCollisionPlayerMissile, &ParticleManager::OnBulletCollision);
    link(PlayerMissileController::OnPlayerMissileHit, &ParticleManager::OnMisiileCollision);
    link(PlayerMissileController::OnPlayerMissileSelfExplode,
         &ParticleManager::OnMisiileCollisionSelfExplode);
    link(HealthController::OnDestructableExplosion, &ParticleManager::OnDestructableExplosion);
}

void ParticleManager::onDisable() {
    for (auto& [event, id] : links_) event->disconnect(id);
    links_.clear();
}

eng::GameObject* ParticleManager::place(PoolManager* pool, const ZorvPayload& sender,
                                        bool keepRotation, bool restart) {
    const auto at = where(sender);
    // Tested before the pool is asked, so a payload without a position takes no object from it.
    if (!pool || !at) return nullptr;
    eng::GameObject* effect = pool->GetBulletObject();
    if (!effect) return nullptr;
    // With keepRotation the object keeps the rotation it already had; otherwise it gets the
    // identity rotation (glm's constructor takes w first).
    if (keepRotation)
        effect->transform().setPosition(*at);
    else
        effect->transform().setPositionAndRotation(*at, glm::quat(1, 0, 0, 0));
    // An object still active from an earlier use would ignore setActive(true) alone, so it is
    // switched off first.
    if (restart) {
        effect->setActive(false);
        effect->setActive(true);
    }
    expEffect = *effect;
    return effect;
}

void ParticleManager::OnBulletCollision(const ZorvPayload& sender) {
    place(BulletPool.get(), sender, true, true);
}

void ParticleManager::OnReachPoint(const ZorvPayload& sender) {
    place(BulletPool.get(), sender, true, true);
}

void ParticleManager::OnMisiileCollision(const ZorvPayload& sender) {
    place(MisiilePool.get(), sender, false, false);
}

void ParticleManager::OnMisiileCollisionSelfExplode(const ZorvPayload& sender) {
    place(MissileSelfExplode.get(), sender, false, false);
}

void ParticleManager::OnWaterCollision(const ZorvPayload& sender) {
    place(WaterPool.get(), sender, false, true);
}

void ParticleManager::OnDestructableExplosion(const ZorvPayload& sender) {
    const float now = engine().time().timeSinceLevelLoad();
    // A negative time means no explosion yet. After one at 12.0 s, another at 12.6 s is dropped
    // and one at 13.0 s passes.
    if (lastDestructExplosion >= 0.0f && now - lastDestructExplosion < 1.0f) return;
    // The time is noted only when an effect was placed, so a failed attempt does not hold back the
    // next explosion.
    if (eng::GameObject* fire = place(DestructableFire.get(), sender, false, false)) {
        lastDestructExplosion = now;
        if (auto* play = fire->getComponent<ParticlePlay>()) play->Particle_Play();
    }
}
