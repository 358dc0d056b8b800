#include "scenes/tables/mission_maps.h"

#include <array>
#include <cmath>

namespace scenes {

namespace {

bool insideCover(const MissionMap& m, glm::vec3 p, float margin) {
    for (const auto& c : m.cover) {
        const glm::vec3 half = c.size * 0.5f + glm::vec3(margin);
        if (std::abs(p.x - c.center.x) < half.x && std::abs(p.z - c.center.z) < half.z) return true;
    }
    return false;
}

// Enemy points on a grid over the middle of the map, clear of cover: from anywhere the player
// can walk, several lie within 50 units.
void gridOfEnemyPoints(MissionMap& m, float spacing, float extent) {
    for (float x = -extent; x <= extent + 0.01f; x += spacing)
        for (float z = -extent; z <= extent + 0.01f; z += spacing) {
            const glm::vec3 p{x, 0.0f, z};
            if (!insideCover(m, p, 2.0f)) m.enemySpawns.push_back({p, std::atan2(-x, -z) * 57.29578f});
        }
}

MissionMap build(int map) {
    MissionMap m;
    m.name = "Mission" + std::to_string(map);
    // Cover: a ring of crates and a few long walls; each map turns and spaces them differently.
    const float turn = 0.6f * static_cast<float>(map);
    const float radius = 18.0f + 4.0f * static_cast<float>(map);
    for (int i = 0; i < 8; ++i) {
        const float a = turn + static_cast<float>(i) * 0.785398f;
        m.cover.push_back({{radius * std::cos(a), 1.0f, radius * std::sin(a)}, {3.0f, 2.0f, 3.0f}});
    }
    const float wall = 38.0f + 3.0f * static_cast<float>(map);
    m.cover.push_back({{wall, 1.5f, 0.0f}, {1.0f, 3.0f, 24.0f}});
    m.cover.push_back({{-wall, 1.5f, 0.0f}, {1.0f, 3.0f, 24.0f}});
    m.cover.push_back({{0.0f, 1.5f, wall}, {24.0f, 3.0f, 1.0f}});
    m.cover.push_back({{0.0f, 1.5f, -wall}, {24.0f, 3.0f, 1.0f}});

    // Player points near the middle; map 3 has more than map 4, which share one counter.
    static constexpr std::array<int, 4> playerPoints = {3, 2, 4, 3};
    const int count = playerPoints[static_cast<std::size_t>(map - 1)];
    for (int i = 0; i < count; ++i) {
        const float a = turn + static_cast<float>(i) * 6.283185f / static_cast<float>(count);
        m.playerSpawns.push_back({{8.0f * std::cos(a), 0.0f, 8.0f * std::sin(a)}, 0.0f});
    }
    gridOfEnemyPoints(m, 20.0f, 60.0f);
    return m;
}

}  // namespace

const MissionMap& missionMap(int map) {
    static const std::array<MissionMap, 4> maps = {build(1), build(2), build(3), build(4)};
    return maps.at(static_cast<std::size_t>(map - 1));
}

}  // namespace scenes
