/*
 * Wakes the leading entries of a list when enabled, then treats EnemyCount as the index of the
 * next one to wake on a destroyed event. With EnemyActiveCount 2 and five entries, 0 and 1 start
 * active and the first loss wakes entry 2.
 */
#include "aircombat/enemies/EnemiesEnable.h"

#include <algorithm>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/game_object.h"

void EnemiesEnable::onEnable() {
    destroyed_ = ZorvEvents::OnEnemyDestroyed.connect(*this, [this] { OnEnemyDestroyed(); });
    // More to start with than the list holds starts them all.
    const auto count = static_cast<std::int32_t>(
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(EnemyActiveCount, 0)), 0,
                                enemies.size()));
    for (std::int32_t i = 0; i < count; ++i)
        if (enemies[static_cast<std::size_t>(i)]) enemies[static_cast<std::size_t>(i)]->setActive(true);
    EnemyCount = count;
}

void EnemiesEnable::onDisable() {
    ZorvEvents::OnEnemyDestroyed.disconnect(destroyed_);
    destroyed_ = 0;
}

void EnemiesEnable::OnEnemyDestroyed() {
    if (EnemyCount < 0 || static_cast<std::size_t>(EnemyCount) >= enemies.size()) return;
    eng::GameObject* next = enemies[static_cast<std::size_t>(EnemyCount)].get();
    if (!next) return;
    next->setActive(true);
    // Sent after the activation, so the radar's delayed rebuild finds the new enemy already
    // standing.
    ZorvEvents::RestartRadar.emit();
    ++EnemyCount;
}
