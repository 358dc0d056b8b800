#pragma once
#include <vector>

#include "platform/engine/nav/nav_types.h"
#include "platform/kits/soldier/cover_points.h"
#include "scenes/tables/mission_maps.h"

namespace scenes {

// A mission map's solid boxes, as the scene's colliders and its navigation mesh both take them,
// and the settings its mesh is baked with. The build bakes from this too, so the baked mesh,
// the colliders and a bake at load cannot disagree.
struct MapGeometry {
    std::vector<eng::NavBox> boxes;  // the ground first, then the cover in table order
    eng::NavSettings settings;
};

MapGeometry missionGeometry(const MissionMap& map);

// Places to hide along every face of the map's cover boxes, facing the box.
std::vector<kit::CoverPoint> missionCover(const MissionMap& map);

}  // namespace scenes
