/*
 * Builds a pool of inactive enemies in awake(), sized by the stored count. getObjectFromList()
 * hands them out through an index that moves forward, and leaves them in the list. removeEnemy()
 * is what shortens the list, whose size getRemainingEnemies() reports.
 */
#include "periphery/EnemySpawner.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "state/PrefKeys.h"

namespace {
// A stored count is outside input: never more enemies than a level could hold.
constexpr std::int32_t kMostEnemies = 100;
}  // namespace

void EnemySpawner::awake() {
    sharedInstance = *this;
    const std::int32_t stored = engine().prefs().getInt(keys::NumberOfEnemies, 10);
    // A stored 250 becomes 100, and a stored -5 becomes 0.
    totalEnemiesToKill = std::clamp(stored, 0, kMostEnemies);
    engine().log().line("TOTAL ENEMIES: " + std::to_string(totalEnemiesToKill));
    if (!enemyToBeSpawned) return;
    for (std::int32_t i = 0; i < totalEnemiesToKill; ++i) {
        eng::GameObject& o = engine().instantiate(enemyToBeSpawned);
        // getObjectFromList() only returns inactive objects, so one left active would be passed
        // over.
        o.setActive(false);
        spawnedEnemies.emplace_back(o);
    }
}

eng::GameObject* EnemySpawner::getObjectFromList() {
    while (currentSpawnIndex >= 0 &&
           static_cast<std::size_t>(currentSpawnIndex) < spawnedEnemies.size()) {
        eng::GameObject* o = spawnedEnemies[static_cast<std::size_t>(currentSpawnIndex)].get();
        // Moves on before the test, so an empty or active entry is skipped and not looked at
        // again.
        ++currentSpawnIndex;
        if (o && !o->activeInHierarchy()) return o;
    }
    return nullptr;
}

void EnemySpawner::removeEnemy(eng::GameObject* enemy) {
    std::erase_if(spawnedEnemies, [enemy](const eng::Ref<eng::GameObject>& o) {
        return o.get() == enemy;
    });
}

std::int32_t EnemySpawner::getRemainingEnemies() const {
    const auto n = static_cast<std::int32_t>(spawnedEnemies.size());
    engine().log().line("Remaining Enemies: " + std::to_string(n));
    return n;
}
