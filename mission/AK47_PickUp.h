#pragma once
#include "mission/PickupTrigger.h"

class InGameUIManager;
namespace kit {
class PlayerWeapons;
}

// A gun box: the AK-47 or the SMG for this level, or 30 more rounds when already held.
class AK47_PickUp : public PickupTrigger {
public:
    bool AK47 = false;
    bool SMG = false;

    static constexpr int kRounds = 30;
    static constexpr float kRemoveDelay = 0.5f;

protected:
    void onTaken() override;
};

// Kit weapon index of an armoury gun.
constexpr int kitWeapon(int armouryIndex) { return 29 - armouryIndex; }
// The weapon bar's entry, else the kit's own inventory, says whether the gun is owned.
bool gunOwned(const InGameUIManager& controller, const kit::PlayerWeapons& weapons, int armouryIndex);
// After a gun came from a pickup: the melee buttons step aside for the gun selector.
void showPickedGunControls(InGameUIManager& controller);
