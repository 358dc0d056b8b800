/*
 * Keeps the panel in step on enabling and disabling only; a later change of weaponRotate does not
 * move it.
 */
#include "menu/ArmouryInfoFollower.h"

#include "menu/WeaponUIManager.h"
#include "platform/engine/game_object.h"

void ArmouryInfoFollower::onEnable() {
    if (info) info->setActive(!WeaponUIManager::weaponRotate);
}

void ArmouryInfoFollower::onDisable() {
    if (info) info->setActive(false);
}
