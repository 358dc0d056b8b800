#include "mission/DropPickup.h"

#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/kits/soldier/soldier_health.h"

void DropPickup::awake() { operation("OnAIDeath", [this] { OnAIDeath(); }); }

void DropPickup::OnAIDeath() {
    if (!shouldDropPickUp) return;
    randomizePickUps = engine().random().rangeInclusive(0, 1);
    if (randomizePickUps != 1) return;
    // The second-to-last soldier's death opens the final-kill camera: nothing drops there.
    if (enemyHealthScript && enemyHealthScript->actionCam) return;
    if (objectsToDrop.empty()) return;
    const int pick = engine().random().range(0, static_cast<int>(objectsToDrop.size()));
    const glm::vec3 at = transform().position() + glm::vec3(0.5f, 2.0f, 0.0f);
    eng::GameObject* loot = nullptr;
    {
        // Built rather than instantiated, so the template keeps its own rotation.
        auto batch = engine().batch();
        loot = &objectsToDrop[static_cast<std::size_t>(pick)].build(engine());
        loot->transform().setPosition(at);
    }
    engine().destroy(loot, kLifetime);
}
