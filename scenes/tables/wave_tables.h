#pragma once
#include <vector>

#include "mission/WaveTables.h"
#include "platform/kits/soldier/soldier_def.h"

namespace scenes {

// The twenty wave tables of map 1..4: the first levels bring 3 to 5 soldiers, the last 20 or
// more, a few at a time.
std::vector<LevelWavesDetails> missionWaves(int map);

// How hard the soldiers of a level fight: tougher, faster and better shots as the levels rise.
kit::SoldierDef missionSoldier(int map, int level);

}  // namespace scenes
