#pragma once
#include <vector>

#include "scenes/maps/map_file.h"

namespace scenes {

// What a dying soldier may leave behind, in draw order.
inline const std::vector<PickupKind>& lootKinds() {
    static const std::vector<PickupKind> kinds = {PickupKind::Cash, PickupKind::HealthKit};
    return kinds;
}

// How long the intro fly-through over the map's path takes.
inline constexpr float kIntroSeconds = 2.5f;

}  // namespace scenes
