/*
 * Walks a map's wave tables in order and returns at the first fault, so the order of the tests
 * decides which message comes back.
 */
#include "mission/WaveTables.h"

#include "state/GameModes.h"

std::optional<std::string> checkWaveTables(const std::vector<LevelWavesDetails>& levels) {
    // Only a shortfall is a fault: extra levels are accepted, yet the loop below still checks
    // them.
    if (levels.size() < static_cast<std::size_t>(modes::LevelsPerMap))
        return "Wave tables: " + std::to_string(levels.size()) + " levels, " +
               std::to_string(modes::LevelsPerMap) + " needed";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string where = "Wave tables: level " + std::to_string(i + 1);
        if (levels[i].LevelWaves.empty()) return where + " has no wave";
        // Only the first wave is ever played, but a later one would break the same way.
        for (const Waves& w : levels[i].LevelWaves) {
            if (w.waveEnemies <= 0) return where + " has a wave without soldiers";
            if (w.enemyToSpawn <= 0) return where + " has a wave that brings no one in";
            // Equal counts pass: 10 of 10 is fine, 11 of 10 is reported.
            if (w.enemyToSpawn > w.waveEnemies)
                return where + " brings in " + std::to_string(w.enemyToSpawn) + " of " +
                       std::to_string(w.waveEnemies) + " soldiers";
        }
    }
    return std::nullopt;
}
