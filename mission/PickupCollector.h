#pragma once
#include "mission/PickupTrigger.h"

// A coin pickup: 100 coins to the scene's coin collector.
class PickupCollector : public PickupTrigger {
public:
    static constexpr int kCoins = 100;

protected:
    void onTaken() override;
};
