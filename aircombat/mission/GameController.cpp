#include "aircombat/mission/GameController.h"

#include <algorithm>
#include <string>

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/flight/PlayerControl.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/transform.h"

namespace {

constexpr std::array<std::array<int, 2>, 6> kSwitchedOff = {
    {{8, 13}, {8, 8}, {9, 11}, {9, 9}, {13, 14}, {11, 0}}};

// Self first, then every descendant in hierarchy order, shown or hidden.
template <class F>
void walk(eng::Transform& t, F&& visit) {
    visit(t);
    for (eng::Transform* child : t.children()) walk(*child, visit);
}

}  // namespace

std::optional<Missions> GameController::missionForScene(std::string_view sceneName) {
    if (sceneName.size() != 7 || sceneName.substr(0, 5) != "Level") return std::nullopt;
    const char tens = sceneName[5];
    const char ones = sceneName[6];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    const int level = (tens - '0') * 10 + (ones - '0');
    if (level < 1 || level > 15) return std::nullopt;
    return static_cast<Missions>(level - 1);
}

bool GameController::objectiveMet() const {
    const int turrets = DestroyedTurretCount;
    const int tankers = DestroyedTankerCount;
    const int ships = DestroyedShipCount;
    const int bosses = DestroyedBossCount;
    switch (PresentMission) {
        case Missions::Destroy_6_Enemies: {
            // The HUD keeps this sum in DestroyedEnemiesCount; reading it here as well lets
            // the rules stand without a HUD in the scene.
            const int sum = turrets + tankers + DestroyedTowerCount + ships;
            return std::max(DestroyedEnemiesCount, sum) > 5;
        }
        case Missions::Destroy_6_Towers: return DestroyedTowerCount > 5;
        case Missions::Destroy_6_Turrets: return turrets > 5;
        case Missions::Destroy_2_Boss: return bosses > 1;
        case Missions::Destroy_2_Ships: return ships > 1;
        case Missions::Detect_2_Areas:
            return PlayerScript && PlayerScript->DetectAreaStayedTime >= 10.0f;
        case Missions::Destroy_6_Tanker: return tankers > 5;
        case Missions::Destroy_8_Turrets: return turrets > 7;
        case Missions::Destroy_10_Tanker: return tankers >= 10;
        case Missions::Destroy_3_Tankers_And_Destroy_3_Turrets: return turrets > 2 && tankers > 2;
        case Missions::Destroy_3_Tankers_And_Destroy_4_Ships: return ships >= 4 && tankers >= 3;
        case Missions::Destroy_5_Turrets_And_Destroy_5_Ships: return ships >= 5 && turrets >= 5;
        case Missions::Destroy_5_Ships_And_Destroy_3_Boss: return ships >= 5 && bosses >= 3;
        case Missions::Destroy_10_Tanker_And_Destroy_4_Boss: return tankers >= 10 && bosses >= 4;
        case Missions::Destroy_10_Turrets_And_Destroy_5_Boss: return turrets > 9 && bosses > 4;
        case Missions::Ended: return false;
    }
    return false;
}

void GameController::awake() {
    EnemyTarget = gameObject();
    // Taken here, before any start, so the HUD filling its texts at its own start reads the
    // same objective the rules test.
    if (const auto mission = missionForScene(engine().activeSceneName())) PresentMission = *mission;
    operation("MissionCalculation", [this] { MissionCalculation(); });
    operation("GameStart", [this] { GameStart(); });
}

void GameController::onEnable() {
    gameStart_ = ZorvEvents::OnGameStart.connect(*this, [this] { GameStart(); });
    // Found while still hidden: the enemies wait inactive until play begins.
    EnemyParents = engine().find("Enemies_Parent", true);
    DestroyedEnemiesCount = 0;
    DestroyedTankerCount = 0;
    DetectAreaCount = 0;
    DestroyedShipCount = 0;
    DestroyedTurretCount = 0;
    DestroyedTowerCount = 0;
    DestroyedBossCount = 0;
    enemyDestroyed_ = ZorvEvents::OnEnemyDestroyed.connect(*this, [this] { OnEnemyDestroyed(); });
    gameEnd_ = ZorvEvents::OnGameEnd.connect(*this, [this] { gameEnded_ = true; });
    // A continue after a loss flies the same mission on.
    respawn_ = ZorvEvents::OnPlayerRespawn.connect(*this, [this] { gameEnded_ = false; });
    switchLayers();
    if (eng::Camera* cam = eng::Camera::main(engine())) cam->setUseOcclusionCulling(false);
    Static = *this;
    PlayerIndex = engine().prefs().getInt(airkeys::PlayerIndex, 0);
    placePlayer();
}

void GameController::onDisable() {
    ZorvEvents::OnGameStart.disconnect(gameStart_);
    ZorvEvents::OnEnemyDestroyed.disconnect(enemyDestroyed_);
    ZorvEvents::OnGameEnd.disconnect(gameEnd_);
    ZorvEvents::OnPlayerRespawn.disconnect(respawn_);
    gameStart_ = enemyDestroyed_ = gameEnd_ = respawn_ = 0;
    // The matrix is run-wide: the shooter's scenes must not inherit the mission's switches.
    restoreLayers();
}

void GameController::switchLayers() {
    auto& physics = engine().service<eng::Physics>();
    savedLayers_.clear();
    for (const auto& pair : kSwitchedOff) {
        savedLayers_.emplace_back(pair, physics.layersCollide(pair[0], pair[1]));
        physics.setLayerCollision(pair[0], pair[1], false);
    }
}

void GameController::restoreLayers() {
    auto& physics = engine().service<eng::Physics>();
    // Back to front, so a pair listed twice ends as it was first found.
    for (auto it = savedLayers_.rbegin(); it != savedLayers_.rend(); ++it)
        physics.setLayerCollision(it->first[0], it->first[1], it->second);
    savedLayers_.clear();
}

void GameController::placePlayer() {
    eng::GameObject* player = engine().findWithTag("Player");
    if (!player && !players.empty()) {
        // A stale or foreign index (the menu's list may be longer) flies the first aircraft; so
        // does one the shop only showed: the shop stores every aircraft browsed, bought or not.
        const bool owned = PlayerIndex == 0 ||
                           engine().prefs().getInt(airkeys::purchaseStatus(PlayerIndex), 0) == 1;
        const std::size_t index =
            owned && PlayerIndex >= 0 && static_cast<std::size_t>(PlayerIndex) < players.size()
                ? static_cast<std::size_t>(PlayerIndex)
                : 0;
        if (players[index]) player = &engine().instantiate(players[index]);
    }
    playerObj = player;
    if (!player) {
        engine().log().error("GameController: no aircraft to fly");
        return;
    }
    if (PlayerPosition)
        player->transform().setPositionAndRotation(PlayerPosition->transform().position(),
                                                   PlayerPosition->transform().rotation());
    PlayerScript = player->getComponent<PlayerControl>();
    walk(player->transform(), [](eng::Transform& t) {
        if (t.gameObject().name().find("EnemyShootTarget") != std::string::npos)
            EnemyTarget = t.gameObject();
    });
}

void GameController::GameStart() {
    if (EnemyParents) EnemyParents->setActive(true);
}

void GameController::OnEnemyDestroyed() { invoke("MissionCalculation", 0.5f); }

void GameController::MissionCalculation() {
    if (gameEnded_ || PresentMission == Missions::Ended) return;
    if (!objectiveMet()) return;
    PresentMission = Missions::Ended;
    if (!ZorvEvents::OnMissionComplete.empty()) ZorvEvents::OnMissionComplete.emit();
}
