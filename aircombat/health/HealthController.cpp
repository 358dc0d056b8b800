/*
 * Subtracts damage from collisions, terrain scrapes and direct calls from one health value, then
 * settles the outcome by side. The player's aircraft publishes its health to GameController and
 * raises the game-end signals, while another body is scheduled for destruction and may leave
 * wreckage and a pickup. Mission counters rise later, in onDisable, when the dead body goes away,
 * and the OnEnemyDestroyed signal sent there makes GameController test the objective. Damage has
 * to be subtracted before the settling methods run, since they judge death by health alone.
 */
#include "aircombat/health/HealthController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/mission/GameController.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"

namespace {
// An empty part is refused because find would report it at position 0 of any text, so every name
// would match.
bool contains(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

// The damage digit an enemy missile carries at the end of its name; anything else is 0.
int missileDigit(const std::string& name) {
    if (name.empty()) return 0;
    // std::isdigit is undefined for negative values, which a plain char may hold for non-ASCII
    // bytes.
    const unsigned char last = static_cast<unsigned char>(name.back());
    return std::isdigit(last) ? last - '0' : 0;
}

// Once the objective is met the mission is won: a round or missile still in flight must not take
// the aircraft down under its score card, leaving it without stars, count or buttons.
bool missionWon() {
    const GameController* rules = GameController::Static.get();
    return rules && rules->PresentMission == Missions::Ended;
}

// Share of full health one player missile takes. From 1.0 a Turret falls to the fifth hit (4 x
// 0.21 = 0.84), a WatchTowers body to the third and a Boss to the 29th (28 x 0.035 = 0.98).
float missileDamage(HealthStates kind) {
    switch (kind) {
        case HealthStates::Turret: return 0.21f;
        case HealthStates::WatchTowers: return 0.41f;
        case HealthStates::Ships: return 0.21f;
        case HealthStates::terrorist: return 0.41f;
        case HealthStates::Tanker: return 0.21f;
        case HealthStates::Boss: return 0.035f;
        case HealthStates::DestroyedObjects: return 0.63f;
        default: return 0.43f;
    }
}
}  // namespace

void HealthController::onEnable() {
    PlayerisOutOfMission = 10.0f;
    refill_ = ZorvEvents::HealthFullFillForPlayer.connect(*this, [this] { HealthIncrementForPlayer(); });
    // The drop time is static and outlives a scene, while level time restarts at 0: a leftover 300
    // would block drops until 360 s. Bodies enabled after the first 10 s leave it alone, so they
    // don't cut short a running wait.
    if (engine().time().timeSinceLevelLoad() < 10.0f) lastHealthPickUpTime = 0.0f;
}

void HealthController::onDisable() {
    // Comes before the early return so that the player and living bodies drop their connection
    // too.
    ZorvEvents::HealthFullFillForPlayer.disconnect(refill_);
    // Only a body shot down counts, and once: a scene going away or a unit put away is no kill.
    if (isPlayer || health > 0.0f || counted_) return;
    counted_ = true;
    if (GameController* gc = GameController::Static.get()) {
        switch (presentState) {
            case HealthStates::Turret: ++gc->DestroyedTurretCount; break;
            case HealthStates::WatchTowers: ++gc->DestroyedTowerCount; break;
            case HealthStates::Ships: ++gc->DestroyedShipCount; break;
            case HealthStates::Tanker: ++gc->DestroyedTankerCount; break;
            case HealthStates::Boss: ++gc->DestroyedBossCount; break;
            default: break;
        }
        // Emitted after the counters have risen, because GameController reads them when it tests
        // the objective. A terrorist has no counter but still raises the signal; DestroyedObjects
        // raise none.
        if (presentState != HealthStates::DestroyedObjects) ZorvEvents::OnEnemyDestroyed.emit();
        Zorv_InGameUiController::BulletHitCount = 0;
    }
}

void HealthController::onCollisionEnter(const eng::Contact& contact) {
    const float now = engine().time().timeSinceLevelLoad();
    // Contacts less than a millisecond after the last accepted one are dropped, so several
    // contacts in one step cost health once. lastHitTime starts at -1, which lets a hit at time 0
    // through.
    if (health <= 0.0f || now - lastHitTime < 0.001f || (isPlayer && missionWon())) return;
    lastHitTime = now;
    const std::string& name = contact.name;
    if (isPlayer) {
        if (contains(name, "EnemyBullet")) {
            health -= 0.2f;
            ZorvEvents::ShakeCameraSmall.emit();
        } else if (contains(name, "EnemyMissile")) {
            // The last digit scales the damage: a name ending in 5 costs 0.1, one ending in 9
            // costs 0.18, and one without a digit costs nothing but still shakes the camera.
            health -= 0.02f * static_cast<float>(missileDigit(name));
            ZorvEvents::ShakeCameraBig.emit();
        }
    } else if (contains(name, "PlayerMissile")) {
        engine().log().line("Switch statement...");
        health -= missileDamage(presentState);
        SendHitCount();
    }
    // Both are called without a test because each returns at once for the other side.
    CaliculateHealthForPlayer();
    CaliculateHealthForEnimes();
}

void HealthController::onControllerColliderHit(const eng::ControllerHit& hit) {
    // A wreck scraping the ground must not end the game again every frame.
    if (!isPlayer || health <= 0.0f || !hit.gameObject || missionWon()) return;
    if (!contains(hit.gameObject->name(), "Terrain")) return;
    health -= 0.001f;
    CaliculateHealthForPlayer();
}

void HealthController::onTriggerEnter(eng::Collider& other) {
    if (!isPlayer || !contains(other.gameObject().name(), HealthPickUps)) return;
    engine().destroy(&other.gameObject());
    // Capped at full health: 0.9 + 0.25 gives 1.0, not 1.15.
    health = std::min(health + HealthCountIncrement, 1.0f);
    if (GameController::Static) GameController::Static->PlayerRemainingHealth = health;
    ZorvEvents::OnPlayerHealthPickup.emit();
}

// Turret, Ships and terrorist bodies lose nothing to bullets, so they have to be brought down by
// other damage.
void HealthController::DecreaseHealthForPlayerBullet() {
    switch (presentState) {
        case HealthStates::Turret:
        case HealthStates::Ships:
        case HealthStates::terrorist: break;
        case HealthStates::DestroyedObjects: health -= 0.1f; break;
        default: health -= 15.0f; break;
    }
    CaliculateHealthForEnimes();
}

void HealthController::ApplyDamageAndUpdateHealth(float damage) {
    if (health <= 0.0f || (isPlayer && missionWon())) return;
    // A damage of 25 takes 0.25 of full health.
    health -= damage * 0.01f;
    fillBar();
    // The aircraft is never destroyed: its end is the game's end.
    if (isPlayer)
        CaliculateHealthForPlayer();
    else
        destruction(false);
}

void HealthController::CaliculateHealthForPlayer() {
    if (!isPlayer) return;
    // The callers that deal damage turn away once health is 0 or less, so the game end is raised
    // once per loss; Revive opens the way for another.
    if (health <= 0.0f) {
        lateGameEnd();
        ZorvEvents::stoploopsounds.emit("GunLoop");
    }
    if (GameController::Static) GameController::Static->PlayerRemainingHealth = health;
    ZorvEvents::OnDamageForPlayer.emit(0.5f);
}

void HealthController::CaliculateHealthForEnimes() {
    if (isPlayer) return;
    destruction(true);
}

void HealthController::destruction(bool log) {
    // The body lives on for 0.1 s after its death, and DecreaseHealthForPlayerBullet does not
    // check health first, so dying_ keeps later bullets from spawning a second wreck or pickup.
    if (health <= 0.0f && !dying_) {
        dying_ = true;
        engine().destroy(&gameObject(), 0.1f);
        if (log) engine().log().line("Death happened...");
        const glm::vec3 at = transform().position();
        if (DestroyedObj) {
            eng::GameObject& wreck = engine().instantiate(DestroyedObj, at, transform().rotation());
            DestroyedObj = {};
            OnDestructableExplosion.emit(at);
            engine().destroy(&wreck, 10.0f);
        }
        const float now = engine().time().timeSinceLevelLoad();
        // The wait is shared by all bodies, so there is at most one drop in 60 s. With the time
        // reset to 0, the first minute of a level drops nothing.
        if (pickUp && now - lastHealthPickUpTime > 60.0f) {
            eng::GameObject& drop = engine().instantiate(pickUp, at + glm::vec3(0.0f, 45.0f, 0.0f));
            PickUpobject = drop;
            engine().destroy(&drop, 30.0f);
            lastHealthPickUpTime = now;
        }
    }
    fillBar();
}

void HealthController::fillBar() {
    if (healthBar) healthBar->setFillAmount(health);
}

void HealthController::HealthIncrementForPlayer() {
    // Every enabled controller is connected to the refill signal, so enemies have to be filtered
    // out here.
    if (!isPlayer) return;
    health = 1.0f;
    if (healthBar) healthBar->setFillAmount(1.0f);
}

void HealthController::Revive() {
    // Health is restored first, since CaliculateHealthForPlayer would end the game again if it
    // still found 0 or less.
    health = 1.0f;
    fillBar();
    CaliculateHealthForPlayer();
}

void HealthController::SendHitCount() {
    if (ZorvEvents::ZorvActionCall.empty())
        engine().log().line("NO SUBSCRIBER FOUND FOR HITCOUNT");
    else
        ZorvEvents::ZorvActionCall.emit("HitCount");
}

// GameController answers OnGameEnd by ignoring the objective until a respawn, so a kill counted
// after the loss can't win the mission.
void HealthController::lateGameEnd() {
    OnDestructableExplosion.emit(transform().position());
    ZorvEvents::OnGameEnd.emit();
}
