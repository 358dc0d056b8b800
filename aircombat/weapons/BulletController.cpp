/*
 * Flies one pooled enemy round and reports what it strikes. GoBullet places and activates it,
 * update moves it and looks ahead for terrain, and onCollisionEnter handles solid contacts. Both
 * end in impact(), which announces the position and marks the state Reset; the next update then
 * parks the round through ResetBullet. A timer parks a round that meets nothing.
 */
#include "aircombat/weapons/BulletController.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/kits/fps/fps_player.h"

namespace {
bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}
}  // namespace

void BulletController::awake() {
    if (!thisTransform) thisTransform = &transform();
    if (!rigidBody) rigidBody = gameObject().getComponent<eng::Rigidbody>();
    operation("ResetBullet", [this] { ResetBullet(); });
}

// GoBullet sets Speed before activating the object, so a parked round records its launch speed
// here, and ResetBullet puts that value back.
void BulletController::onEnable() { startingSpeed = Speed; }

void BulletController::GoBullet(glm::vec3 position, glm::quat rotation, BulletStates state,
                                float speed) {
    thisTransform->setPositionAndRotation(position, rotation);
    currentBulletState = state;
    Speed = speed;
    gameObject().setActive(true);
    // A round handed out again starts a full 10 s, not what its last flight left.
    cancelInvoke("ResetBullet");
    invoke("ResetBullet", 10.0f);
}

void BulletController::update() {
    // Parking waits for this step, so a collision callback never deactivates the object itself.
    if (currentBulletState == BulletStates::Reset) {
        ResetBullet();
        return;
    }
    if (currentBulletState != BulletStates::movement) return;
    const glm::vec3 forward = thisTransform->forward();
    // Scaled by frame time: at speed 90 and 1/60 s a frame, the round moves 1.5 units.
    thisTransform->translate(forward * (Speed * engine().time().deltaTime()));
    // The sphere starts one unit ahead of the round and sweeps one more, so terrain is noticed
    // before the round's centre reaches it.
    auto hit = engine().service<eng::Physics>().sphereCast(thisTransform->position() + forward,
                                                           1.0f, forward, 1.0f, mask);
    if (hit && hit->gameObject && contains(hit->gameObject->name(), "Terrain"))
        impact(BulletStates::Reset);
}

void BulletController::impact(BulletStates next) {
    OnCollisionBullet.emit(thisTransform->position());
    currentBulletState = next;
}

// The first matching tag wins, in the order player, water, terrain; a contact with any other tag
// leaves the round flying.
void BulletController::onCollisionEnter(const eng::Contact& contact) {
    if (contains(contact.tag, "Player")) {
        // The aircraft carries no weapon-kit receiver in the air missions: then the hit only
        // shows; its damage comes from the round's name on the aircraft's health.
        eng::GameObject* other = contact.gameObject;
        kit::FPSPlayer* receiver = other ? other->getComponent<kit::FPSPlayer>() : nullptr;
        if (receiver && receiver->hitPoints > 0.0f) {
            engine().log().line("Player got hit...");
            kit::Damage damage;
            // Both ends are included, so a hit costs 30 to 59 points.
            damage.amount = static_cast<float>(engine().random().rangeInclusive(30, 59));
            damage.point = thisTransform->position();
            damage.direction = thisTransform->forward();
            damage.fromTeam = kit::Team::Enemy;
            damage.source = *other;
            receiver->applyDamage(damage);
        }
        impact(BulletStates::Reset);
    } else if (contains(contact.tag, "Water")) {
        // A water hit raises two signals: this one, then OnCollisionBullet from impact().
        OnCollisionWater.emit(thisTransform->position());
        impact(BulletStates::Reset);
    } else if (contains(contact.tag, "Terrain")) {
        impact(BulletStates::Reset);
    }
}

void BulletController::ResetBullet() {
    // Parking early leaves the 10 s timer pending; uncancelled, it could cut short the round's
    // next flight.
    cancelInvoke("ResetBullet");
    Speed = startingSpeed;
    thisTransform->setPosition({0.0f, 0.0f, -500.0f});
    currentBulletState = BulletStates::Ready;
    gameObject().setActive(false);
}
