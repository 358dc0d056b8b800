#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One wave of a level: how many soldiers it has (also the kills the level needs) and how many
// stand on the field at the start.
struct Waves {
    std::string WaveName;
    std::int32_t waveEnemies = 0;
    std::int32_t enemyToSpawn = 0;
};

// The wave table of one level of a map.
struct LevelWavesDetails {
    std::string LevelName;
    std::vector<Waves> LevelWaves;
};

// A map's tables as a level can play them: twenty levels, each with at least one wave whose
// counts are positive and whose opening group fits in the wave. The first fault found, as one
// line of text, or nothing when the tables are fine.
std::optional<std::string> checkWaveTables(const std::vector<LevelWavesDetails>& levels);
