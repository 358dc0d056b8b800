#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng
namespace kit {
class FPSPlayer;
class PlayerWeapons;
}  // namespace kit

class PerspectiveSwitcher;

// Arms and places the player, shows the map's environment, runs the scope zoom and owns the
// enemy spawn points.
class SpawnManager : public eng::Component {
public:
    // Draws at random before falling back on the nearest other point.
    static constexpr int kSpawnDraws = 32;
    static constexpr float kEnemySpawnRadius = 50.0f;

    eng::Ref<eng::Camera> weaponCameraMain;
    std::vector<eng::Ref<eng::GameObject>> ObjectsToDisableWhileZoomIn;
    eng::Ref<kit::PlayerWeapons> playerWeapons;
    std::vector<std::string> weaponNames;
    eng::Ref<PerspectiveSwitcher> weaponCamera;
    eng::Ref<kit::FPSPlayer> player;
    // Each has a marker child 0.
    std::vector<eng::Ref<eng::GameObject>> PlayerSpawnPoints;
    std::vector<eng::Ref<eng::GameObject>> spawnPoints;
    std::int32_t lastEnemyIndex = -1;
    std::int32_t numberOfEnemies = 0;

    // The match controller's side of a respawn (streak display, gameplay switch, team health
    // images, auto-fire), run at its start.
    eng::Signal<> onRespawn;

    static inline eng::Ref<SpawnManager> sharedInstance;
    static inline std::int32_t mode1SpawnIndex = 0;
    static inline std::int32_t mode2SpawnIndex = 0;
    static inline std::int32_t mode3SpawnIndex = 0;
    static inline std::int32_t TDMSpawnIndex = 0;

    void Spawn_Player();
    void spawnStartingEnemies();
    void spawnOnDeath();
    // Deathmatch respawn; the match controller drives it.
    void respawnPlayer();
    void onClickZoom();
    void setWheather();
    std::vector<std::string> getPreferences() const;
    void intializeWeapons(kit::PlayerWeapons& weapons);

    // An enemy spawn point near the player, never the last one used when another exists;
    // -1 without points.
    int drawSpawnPoint();

    static void reset();

protected:
    void awake() override;
    // The weather is chosen when the mission starts.
    void start() override;
    void update() override;

private:
    eng::Routine timeToWait();
    eng::Routine fillBarAndSpawnPlayer();
    void restoreZoom();
    void showZoomObjects(bool show);

    bool switched_ = false;  // the weapon camera looks through the scope
};
