#include "scenes/tables/wave_tables.h"

#include <algorithm>
#include <string>

namespace scenes {

std::vector<LevelWavesDetails> missionWaves(int map) {
    std::vector<LevelWavesDetails> levels;
    for (int level = 0; level < 20; ++level) {
        // Map 1 opens with 3 soldiers, maps 3 and 4 with 5; every level adds one.
        const int soldiers = 2 + std::min(map, 3) + level;
        const int opening = std::min(soldiers, 2 + level / 5);
        Waves wave{"Wave 1", soldiers, opening};
        levels.push_back({"Level " + std::to_string(level + 1), {wave}});
    }
    return levels;
}

kit::SoldierDef missionSoldier(int map, int level) {
    const float rise = static_cast<float>(level) / 19.0f + 0.1f * static_cast<float>(map - 1);
    kit::SoldierDef d;
    d.name = "Soldier";
    d.hitPoints = 80.0f + 40.0f * rise;
    d.damage = 3.0f + 3.0f * rise;
    d.fireRate = 1.2f + 0.8f * rise;
    d.spread = 9.0f - 4.0f * rise;
    d.speed = 3.0f + 1.0f * rise;
    d.reactionTime = 0.9f - 0.4f * rise;
    return d;
}

}  // namespace scenes
