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

// The enemy units a mission's map holds, under "Enemies_Parent" (tagged "Enemy", on the enemy
// layer, with their health, gun mounts, way points, reinforcement lists and hidden areas), the
// radar with them, the enemy projectile pools ("EnemyBulletPool", "EnemyMissilePool"), the
// health pickups and the map's scenery. Returns the bosses, which the HUD marks on screen.
std::vector<eng::GameObject*> buildUnits(eng::Engine& e, const AirMapFile& map,
                                         eng::GameObject& enemiesParent);

// A marker over each unit while the main camera sees its body, under the HUD's "Markers".
void markOnScreen(eng::Engine& e, eng::GameObject& hud, const std::vector<eng::GameObject*>& units);

}  // namespace scenes::aircombat
