#include "scenes/mission_geometry.h"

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

}  // namespace scenes
