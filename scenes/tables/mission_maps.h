#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace scenes {

struct CoverBox {
    glm::vec3 center;
    glm::vec3 size;
};

struct SpawnPoint {
    glm::vec3 position;
    float yawDegrees = 0.0f;
};

// The ground, cover and spawn points of one mission map. Small but real: every rule of the
// spawn logic (the 50-unit radius, rotating player points, maps 3 and 4 sharing a counter)
// gets exercised.
struct MissionMap {
    std::string name;
    float groundSize = 160.0f;  // square, centred on the origin, top at y = 0
    std::vector<CoverBox> cover;
    std::vector<SpawnPoint> playerSpawns;
    std::vector<SpawnPoint> enemySpawns;
};

// Map 1..4 (modes 0..3).
const MissionMap& missionMap(int map);

}  // namespace scenes
