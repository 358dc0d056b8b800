#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "mission/WaveTables.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
}
namespace kit {
class SoldierHealth;
struct Damage;
}  // namespace kit

class SpawnManager;

// Fills a mission level with its soldiers: all of the level's first wave is created hidden, a
// few come in at the start and every kill brings the next one.
class SpawnController : public eng::Component {
public:
    eng::Ref<kit::SoldierHealth> healthScript;
    eng::Ref<SpawnManager> spawnManager;
    // Creation order is the order of entering the field.
    std::vector<eng::Ref<eng::GameObject>> enemies;
    eng::Template enemyToBeSpawned;
    std::int32_t currentSpawnIndex = 0;
    std::vector<std::string> names;
    // One entry per level 0..19 of the map.
    std::vector<LevelWavesDetails> LevelDetails;

    static inline std::int32_t numberOfEnemies = 0;
    static inline std::int32_t numberToSpawn = 0;
    static inline std::int32_t currentEnemyCounter = 0;
    static inline eng::Ref<SpawnController> sharedInstance;
    static inline std::int32_t currentLevelIndex = 0;
    static inline std::int32_t WaveCount = 0;
    static inline std::int32_t TotalWaves = 0;
    // The killing blow of the level's latest kill was a grenade (the final-kill camera then
    // leaves the victory to the grenade path).
    static inline bool lastKillByGrenade = false;

    static SpawnController* getSharedInstance() { return sharedInstance.get(); }
    void removeAllEnemies();
    void currentLevel();
    // Brings in the next hidden soldier at that pose; nothing when all are in.
    void spawn(glm::vec3 position, glm::quat rotation);
    void spawnFirstWave();
    void startLevel();
    void initialSpawn();

    // False once the scene's tables were found unplayable; the level then plays no wave.
    bool tablesAccepted() const { return tablesAccepted_; }

    // What the game asks of the soldier kit; installed on every soldier it creates.
    void onEnemyKilled(kit::SoldierHealth& health, const kit::Damage& damage);
    void onEnemyHit(kit::SoldierHealth& health, const kit::Damage& damage, bool headShot);

    static void reset();

protected:
    void awake() override;
    void start() override;

private:
    eng::Routine spawnStartingAfterDelay();
    void rejectLevel();

    bool tablesAccepted_ = true;
};
