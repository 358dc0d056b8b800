#include "menu/WeaponUIManager.h"

// Placeholders until the armoury lands in this same issue.
void WeaponUIManager::LatestSelectedGun() {}
void WeaponUIManager::disableRotation() {}
void WeaponUIManager::UpdateGunVideoAdDetails() {}
