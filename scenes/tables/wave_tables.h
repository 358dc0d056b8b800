#pragma once
#include <vector>

#include "mission/WaveTables.h"

namespace scenes {

// The twenty wave tables of map 1..4: the first levels bring 3 to 5 soldiers, the last 20 or
// more, a few at a time.
std::vector<LevelWavesDetails> missionWaves(int map);

}  // namespace scenes
