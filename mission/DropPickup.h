#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace kit {
class SoldierHealth;
}

// Loot of a dying enemy: half of the eligible deaths leave one of the templates behind.
class DropPickup : public eng::Component {
public:
    std::vector<eng::Template> objectsToDrop;
    bool shouldDropPickUp = false;
    std::int32_t randomizePickUps = 1;
    eng::Ref<kit::SoldierHealth> enemyHealthScript;

    static constexpr float kLifetime = 10.0f;

    // Sent by the soldier kit after the game's kill handler.
    void OnAIDeath();

protected:
    void awake() override;
};
