/*
 * Keeps one gun's ownership in step between its unlocked flag, the preference store and the lock
 * pictures on screen. Reading the status passes through unlockWeapon or lockWeapon, so even a read
 * writes the value back and switches the armoury's shared UnlockWeapon object. That object follows
 * whichever gun was handled last.
 */
#include "menu/UIWeapon.h"

#include "menu/WeaponUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "state/PrefKeys.h"

UIWeapon::UIWeapon(eng::GameObject& model, bool owned, std::int32_t cashPrice)
    : weapon(model), unlocked(owned), price(cashPrice) {}

void UIWeapon::getUnlockStatus() {
    const std::int32_t stored = engine().prefs().getInt(keys::unlockStatus(getName()));
    if (stored == 0)
        lockWeapon();
    else if (stored == 1)
        unlockWeapon();
}

void UIWeapon::unlockWeapon() {
    unlocked = true;
    if (WeaponUIManager::instance && WeaponUIManager::instance->UnlockWeapon)
        WeaponUIManager::instance->UnlockWeapon->setActive(false);
    // The lock in the list entry is only ever hidden here; lockWeapon does not bring it back.
    if (eng::GameObject* lock = lockIcon(); lock && lock->activeSelf()) lock->setActive(false);
    savePlayerPrefrence(1);
}

void UIWeapon::lockWeapon() {
    unlocked = false;
    if (WeaponUIManager::instance && WeaponUIManager::instance->UnlockWeapon)
        WeaponUIManager::instance->UnlockWeapon->setActive(true);
    savePlayerPrefrence(0);
}

// Writes the store alone. The unlocked flag follows at the next getUnlockStatus.
void UIWeapon::savePlayerPrefrence(std::int32_t unlockStatus) {
    engine().prefs().setInt(keys::unlockStatus(getName()), unlockStatus);
}

void UIWeapon::activate() {
    if (weapon) weapon->setActive(true);
}

void UIWeapon::deactivate() {
    if (weapon) weapon->setActive(false);
}

void UIWeapon::rotateItem() {
    if (!weapon) return;
    // A quarter turn per second whatever the frame rate: a frame of 0.02 seconds turns 1.8
    // degrees.
    const float degrees = 90.0f * engine().time().deltaTime();
    weapon->transform().rotate(eng::math::angleAxis(degrees, {0.0f, 1.0f, 0.0f}));
}

std::string UIWeapon::getName() const { return weapon ? weapon->name() : std::string(); }

eng::GameObject* UIWeapon::lockIcon() const {
    if (!scrollItem) return nullptr;
    eng::Transform* frame = scrollItem->transform().child(1);
    eng::Transform* lock = frame ? frame->child(0) : nullptr;
    return lock ? &lock->gameObject() : nullptr;
}
