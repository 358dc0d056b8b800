#pragma once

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
// health pickups and the map's scenery.
void buildUnits(eng::Engine& e, const AirMapFile& map, eng::GameObject& enemiesParent);

}  // namespace scenes::aircombat
