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

}  // namespace scenes
