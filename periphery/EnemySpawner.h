#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
}

// The level's enemies made up front, as many as the store says, handed out once each.
class EnemySpawner : public eng::Component {
public:
    static inline std::int32_t totalEnemiesToSpawn = 5;
    static inline std::int32_t totalEnemiesToKill = 0;
    static inline eng::Ref<EnemySpawner> sharedInstance;

    eng::Template enemyToBeSpawned;
    std::vector<eng::Ref<eng::GameObject>> spawnedEnemies;
    std::int32_t currentSpawnIndex = 0;

    // The next inactive enemy after the last one looked at; none once the list is walked.
    eng::GameObject* getObjectFromList();
    void removeEnemy(eng::GameObject* enemy);
    std::int32_t getRemainingEnemies() const;
    static EnemySpawner* getSharedInstance() { return sharedInstance.get(); }

    static void reset() {
        totalEnemiesToSpawn = 5;
        totalEnemiesToKill = 0;
        sharedInstance = nullptr;
    }

protected:
    void awake() override;
};
