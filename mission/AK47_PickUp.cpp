/*
 * Gives the player a gun or more ammunition when a pickup is taken, then updates the on-screen
 * weapon controls. Armoury indices are turned into kit weapon numbers through kitWeapon before the
 * player's weapons are touched. The two free functions decide ownership and refresh the controls,
 * and onTaken uses both.
 */
#include "mission/AK47_PickUp.h"

#include "menu/SoundMananger.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"

namespace {
constexpr int kArmouryAK47 = 1;
constexpr int kArmourySMG = 2;
constexpr int kArmouryCQ16 = 3;
constexpr int kPistol = kitWeapon(0);

// An index past the end or an unset entry is skipped, so shorter lists are accepted.
void setShown(const std::vector<eng::Ref<eng::GameObject>>& objects, std::size_t i, bool shown) {
    if (i < objects.size() && objects[i]) objects[i]->setActive(shown);
}
void hideFirstChild(const std::vector<eng::Ref<eng::GameObject>>& objects, std::size_t i) {
    if (i >= objects.size() || !objects[i]) return;
    if (eng::Transform* first = objects[i]->transform().child(0)) first->gameObject().setActive(false);
}
}  // namespace

// The controller's gun details decide where they have an entry for the index; otherwise the kit
// weapon's own haveWeapon flag does, and a missing weapon counts as not owned.
bool gunOwned(const InGameUIManager& controller, const kit::PlayerWeapons& weapons, int armouryIndex) {
    const auto i = static_cast<std::size_t>(armouryIndex);
    if (i < controller.gunsDetails.size()) return controller.gunsDetails[i].Unlocked;
    const kit::WeaponBehavior* gun = weapons.weapon(kitWeapon(armouryIndex));
    return gun && gun->haveWeapon;
}

void showPickedGunControls(InGameUIManager& controller) {
    hideFirstChild(controller.meleeWeaponsDown, 0);
    hideFirstChild(controller.meleeWeaponsDown, 1);
    const int mode = LevelAndModeHandler::currentMode;
    if (mode >= 0 && modes::isMission(mode)) {
        setShown(controller.meleeWeaponsUP, 2, false);
        setShown(controller.meleeWeaponsDown, 2, true);
    }
    if (controller.gunSelector) controller.gunSelector->setEnabled(true);
}

void AK47_PickUp::onTaken() {
    auto* controller = InGameUIManager::instance.get();
    kit::PlayerWeapons* weapons = controller ? controller->playerWeapons.get() : nullptr;
    if (weapons && (AK47 || SMG)) {
        // If both flags are set, AK47 wins.
        const int gun = kitWeapon(AK47 ? kArmouryAK47 : kArmourySMG);
        kit::WeaponBehavior* behaviour = weapons->weapon(gun);
        // A gun already in hand only gains rounds, so the selection and the next gun stay
        // unchanged.
        if (behaviour && weapons->currentWeapon == gun) {
            behaviour->ammo += kRounds;
            if (auto* sound = SoundMananger::instance.get()) sound->playAmmoAndGunPickup();
        } else if (behaviour) {
            behaviour->haveWeapon = true;
            // Rounds are given only when both counts are at or below zero; a gun with 5 in either
            // keeps what it has.
            if (behaviour->ammo <= 0 && behaviour->bulletsLeft <= 0) behaviour->ammo = kRounds;
            weapons->selectWeapon(gun);
            const int after = AK47 ? kArmourySMG : kArmouryCQ16;
            // After an AK47 the next gun is the SMG if owned, otherwise the pistol. It is set
            // before setNextGunSprite is called.
            weapons->nextGun = gunOwned(*controller, *weapons, after) ? kitWeapon(after) : kPistol;
            controller->setNextGunSprite();
        }
        showPickedGunControls(*controller);
    }
    // The pickup is removed even when no controller, weapon or flag was found.
    engine().destroy(&gameObject(), kRemoveDelay);
}
