#pragma once
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace scenes {
struct AirMapFile;
}

namespace scenes::aircombat {

// The materials the bodies are drawn with: what tells them apart on screen.
namespace looks {
inline constexpr const char* Turret = "turret";
inline constexpr const char* WatchTower = "watchtower";
inline constexpr const char* Ship = "warship";
inline constexpr const char* Tanker = "tanker";
inline constexpr const char* Boss = "fortress";
inline constexpr const char* Aircraft = "enemyaircraft";
inline constexpr const char* DetectionZone = "detectionzone";
inline constexpr const char* HealthPickup = "healthpickup";
}  // namespace looks

// The enemy units a mission's map holds, under "Enemies_Parent" (tagged "Enemy", on the enemy
// layer, with their health, gun mounts, way points, reinforcement lists and hidden areas), the
// radar with them, the enemy projectile pools ("EnemyBulletPool", "EnemyMissilePool"), the
// health pickups and the map's scenery. Returns what the HUD marks on screen: the bosses, the
// detection areas (made with the world, before) and the health pickups.
std::vector<eng::GameObject*> buildUnits(eng::Engine& e, const AirMapFile& map,
                                         eng::GameObject& enemiesParent);

// A marker over each unit while the main camera sees its body, under the HUD's "Markers"; it goes
// when the unit does. Health pickups dropped in play are marked there too.
void markOnScreen(eng::Engine& e, eng::GameObject& hud, const std::vector<eng::GameObject*>& units);

}  // namespace scenes::aircombat
