#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
}

// Reinforcements: a few enemies stand at the start, then one more comes up for each one
// destroyed until the list runs out.
class EnemiesEnable : public eng::Component {
public:
    std::int32_t EnemyActiveCount = 1;
    std::vector<eng::Ref<eng::GameObject>> enemies;
    std::int32_t EnemyCount = 0;

    void OnEnemyDestroyed();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::ConnectionId destroyed_ = 0;
};
