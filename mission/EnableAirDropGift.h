#pragma once
#include "mission/PickupTrigger.h"

namespace eng {
struct Contact;
}

// The air drop's crate: lands on the ground, shows what it holds, and gives it to the player.
class EnableAirDropGift : public PickupTrigger {
public:
    static constexpr float kEffectLifetime = 20.0f;
    static constexpr int kRounds = 30;

protected:
    void onCollisionEnter(const eng::Contact& contact) override;
    void onTaken() override;
};
