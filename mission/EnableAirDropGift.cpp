/*
 * Handles the crate in two stages that share InGameUIManager::airDropIndex. The landing collision
 * uses it to pick the child to show, and the pickup uses it to pick the reward, so the index must
 * stay the same between the two. Contents 1 to 3 are guns, 4 is a health kit, and other values
 * give nothing.
 */
#include "mission/EnableAirDropGift.h"

#include "menu/SoundMananger.h"
#include "menu/deviceInfo.h"
#include "mission/AK47_PickUp.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"

namespace {
constexpr int kEffectsDeviceLevel = 3;
constexpr int kHealthKitContent = 4;

eng::GameObject* childAt(eng::GameObject& object, int index) {
    // The sign is tested before the cast, since -1 as size_t would become a huge index.
    eng::Transform* child = index >= 0 ? object.transform().child(static_cast<std::size_t>(index)) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

// Kit weapon of a gift content, -1 for none.
int giftedWeapon(int content) {
    switch (content) {
        case 1: return 23;  // QK
        case 2: return 19;  // sniper rifle
        case 3: return 22;  // Blaster
        // With -1 onTaken moves on to the health kit test.
        default: return -1;
    }
}
}  // namespace

// Only ground tagged Stone or Dirt counts as a landing; contact with anything else leaves the
// crate falling and closed.
void EnableAirDropGift::onCollisionEnter(const eng::Contact& contact) {
    if (contact.tag != "Stone" && contact.tag != "Dirt") return;
    if (auto* sound = gameObject().getComponent<eng::AudioSource>()) sound->play();
    // Child 0 is the landing effect, so the content children start at index 1.
    eng::GameObject* effect = childAt(gameObject(), 0);
    if (effect && deviceInfo::deviceLevel >= kEffectsDeviceLevel) effect->setActive(true);
    // An index of 0 would select the effect itself, and the comparison keeps that from switching
    // it on below the required device level.
    if (eng::GameObject* content = childAt(gameObject(), InGameUIManager::airDropIndex);
        content && content != effect)
        content->setActive(true);
    // Upright once down, whatever the fall did to it.
    transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Frozen after being set upright, so physics can neither tip nor move the crate again.
    if (auto* body = gameObject().getComponent<eng::Rigidbody>()) body->setConstraints(eng::FreezeAll);
    engine().destroy(effect, kEffectLifetime);
}

void EnableAirDropGift::onTaken() {
    auto* controller = InGameUIManager::instance.get();
    const int content = InGameUIManager::airDropIndex;
    if (controller) {
        if (const int gun = giftedWeapon(content); gun >= 0) {
            if (kit::PlayerWeapons* weapons = controller->playerWeapons.get()) {
                kit::WeaponBehavior* behaviour = weapons->weapon(gun);
                // Tested before selectWeapon, so the extra rounds go only to a gun already in
                // hand: with weapon 19 held, content 2 adds 30 to its ammo, while with 23 held it
                // just switches to 19.
                if (behaviour && weapons->currentWeapon == gun) {
                    behaviour->ammo += kRounds;
                    if (auto* sound = SoundMananger::instance.get()) sound->playAmmoAndGunPickup();
                }
                if (behaviour) behaviour->haveWeapon = true;
                weapons->selectWeapon(gun);
            }
            (content == 1 ? controller->QK_Gifted
                          : content == 2 ? controller->Sniper_Gifted : controller->Blaster_Gifted) = true;
            // Reached for every gun gift, even when the controller has no playerWeapons and no
            // weapon could be given to the kit.
            controller->setNextGunSprite();
            showPickedGunControls(*controller);
        } else if (content == kHealthKitContent) {
            controller->healthKits += 1;
            controller->updateKitText();
        }
    }
    // The controller's whole air drop object is removed when there is one; otherwise only this
    // crate goes.
    eng::GameObject* airDrop = controller ? controller->AirDropObject.get() : nullptr;
    engine().destroy(airDrop ? airDrop : &gameObject());
}
