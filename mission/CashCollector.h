#pragma once
#include "mission/PickupTrigger.h"

// A cash bundle: 100 on top of the level's reward.
class CashCollector : public PickupTrigger {
public:
    static constexpr int kBundle = 100;

protected:
    void onTaken() override;
};
