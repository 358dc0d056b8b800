#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace scenes {

struct MissionMap;

enum class PickupKind { Cash, HealthKit, Coin, AK47Box, SMGBox };

struct PickupPlace {
    PickupKind kind;
    glm::vec3 position;
};

// Where a map's pickups lie: a cash bundle a few steps ahead of every player point, a kit, a
// coin and a gun box beside the first ones.
std::vector<PickupPlace> missionPickups(const MissionMap& map);

// What a dying soldier may leave behind, in draw order.
inline const std::vector<PickupKind>& lootKinds() {
    static const std::vector<PickupKind> kinds = {PickupKind::Cash, PickupKind::HealthKit};
    return kinds;
}

// The air drop's 25 ways in: high above a ring round the middle, each flying across it.
struct AirDropPlacement {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
};
AirDropPlacement airDropPlacement(const MissionMap& map);

// The intro fly-through: from high over the map's edge down to the middle, this long.
inline constexpr float kIntroSeconds = 2.5f;
std::vector<glm::vec3> introPath(const MissionMap& map);

}  // namespace scenes
