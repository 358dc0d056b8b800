#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
}
class PlayerControl;

// A mission's objective; the scene "LevelNN" flies mission NN - 1.
enum class Missions : std::int32_t {
    Destroy_6_Enemies = 0,
    Destroy_6_Towers = 1,
    Destroy_6_Turrets = 2,
    Destroy_2_Boss = 3,
    Destroy_2_Ships = 4,
    Detect_2_Areas = 5,
    Destroy_6_Tanker = 6,
    Destroy_8_Turrets = 7,
    Destroy_10_Tanker = 8,
    Destroy_3_Tankers_And_Destroy_3_Turrets = 9,
    Destroy_3_Tankers_And_Destroy_4_Ships = 10,
    Destroy_5_Turrets_And_Destroy_5_Ships = 11,
    Destroy_5_Ships_And_Destroy_3_Boss = 12,
    Destroy_10_Tanker_And_Destroy_4_Boss = 13,
    Destroy_10_Turrets_And_Destroy_5_Boss = 14,
    Ended = 15,
};

// The mission scene's rules: places the chosen aircraft, wakes the enemies when play begins
// and tells the hub once when the objective is met.
class GameController : public eng::Component {
public:
    std::int32_t DestroyedEnemiesCount = 0;
    std::int32_t DestroyedTankerCount = 0;
    std::int32_t DetectAreaCount = 0;
    std::int32_t DestroyedShipCount = 0;
    std::int32_t DestroyedTurretCount = 0;
    std::int32_t DestroyedTowerCount = 0;
    std::int32_t DestroyedBossCount = 0;
    static inline eng::Ref<GameController> Static;
    Missions PresentMission = Missions::Destroy_6_Enemies;
    float PlayerRemainingHealth = 1.0f;
    std::int32_t numberOfEnemiesShow = 4;
    std::int32_t enemyEnableCount = 0;
    eng::Ref<eng::GameObject> EnemyParents;
    std::vector<eng::Template> players;
    std::int32_t PlayerIndex = 0;
    eng::Ref<eng::GameObject> playerObj;
    eng::Ref<eng::GameObject> PlayerPosition;
    float BrokenObjectsDrag = 0.1f;
    eng::Ref<PlayerControl> PlayerScript;
    // The object whose transform the enemies aim at.
    static inline eng::Ref<eng::GameObject> EnemyTarget;

    // The mission a scene of that name flies; none for a name outside "Level01".."Level15".
    static std::optional<Missions> missionForScene(std::string_view sceneName);
    // Whether the counters (and the aircraft's detection credit) meet the objective.
    bool objectiveMet() const;

    void GameStart();
    void OnEnemyDestroyed();
    void MissionCalculation();

    static void reset() {
        Static = nullptr;
        EnemyTarget = nullptr;
    }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void switchLayers();
    void restoreLayers();
    void placePlayer();

    eng::ConnectionId gameStart_ = 0;
    eng::ConnectionId enemyDestroyed_ = 0;
    eng::ConnectionId gameEnd_ = 0;
    eng::ConnectionId respawn_ = 0;
    // Once lost, a late kill (a missile still in flight) completes nothing.
    bool gameEnded_ = false;
    // How each switched pair stood before, put back when the controller goes.
    std::vector<std::pair<std::array<int, 2>, bool>> savedLayers_;
};
