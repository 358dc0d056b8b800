#include "scenes/mission_geometry.h"

#include <algorithm>
#include <cmath>

namespace scenes {

MapGeometry missionGeometry(const MissionMap& m) {
    MapGeometry g;
    g.boxes.reserve(m.cover.size() + 1);
    // Square, top at y = 0.
    g.boxes.push_back({{0.0f, -0.5f, 0.0f}, {m.groundSize * 0.5f, 0.5f, m.groundSize * 0.5f},
                       glm::quat(1, 0, 0, 0)});
    for (const CoverBox& c : m.cover)
        g.boxes.push_back({c.center, c.size * 0.5f, glm::quat(1, 0, 0, 0)});
    return g;
}

std::vector<kit::CoverPoint> missionCover(const MissionMap& m) {
    // Off the face by more than a soldier's radius, so the point stays on the walkable mesh.
    constexpr float kOff = 0.9f;
    // One point per this much of a face; a crate's face gets one.
    constexpr float kSpacing = 4.0f;
    std::vector<kit::CoverPoint> points;
    for (const CoverBox& c : m.cover) {
        const glm::vec3 half = c.size * 0.5f;
        for (int axis : {0, 2})
            for (float sign : {1.0f, -1.0f}) {
                glm::vec3 normal(0.0f);
                normal[axis] = sign;
                const int along = axis == 0 ? 2 : 0;
                const float length = c.size[along];
                const int count = std::max(1, static_cast<int>(std::floor(length / kSpacing)));
                for (int i = 0; i < count; ++i) {
                    glm::vec3 p = c.center + normal * (half[axis] + kOff);
                    p[along] += (static_cast<float>(i) + 0.5f) * length / static_cast<float>(count) - half[along];
                    p.y = 0.0f;
                    points.push_back({p, -normal});
                }
            }
    }
    return points;
}

}  // namespace scenes
