#pragma once
#include "mission/PickupTrigger.h"

// A health kit lying in the level: one more kit for the player.
class HealthCollector : public PickupTrigger {
protected:
    void onTaken() override;
};
