/*
 * Derives pickup places, the air drop's ring and the intro's waypoints from a map's player points
 * and ground size, so they follow when the map changes. The functions keep no state and return new
 * lists.
 */
#include "scenes/tables/pickups.h"

#include <cmath>

#include "platform/engine/math.h"
#include "scenes/tables/mission_maps.h"

namespace scenes {

std::vector<PickupPlace> missionPickups(const MissionMap& map) {
    std::vector<PickupPlace> places;
    const glm::vec3 ahead(0.0f, 0.0f, 2.5f);
    for (const SpawnPoint& p : map.playerSpawns) places.push_back({PickupKind::Cash, p.position + ahead});
    const auto beside = [&](std::size_t i, PickupKind kind, float side) {
        // A map with too few player points goes without that pickup instead of being read out of
        // range.
        if (i < map.playerSpawns.size())
            places.push_back({kind, map.playerSpawns[i].position + glm::vec3(side, 0.0f, -1.0f)});
    };
    beside(0, PickupKind::HealthKit, -2.5f);
    beside(1, PickupKind::Coin, -2.5f);
    beside(0, PickupKind::AK47Box, 2.5f);
    return places;
}

// Positions and rotations are filled in the same pass, so entry i of one belongs to entry i of the
// other. Ground of 160 gives a ring of radius 32.
AirDropPlacement airDropPlacement(const MissionMap& map) {
    constexpr int kPlaces = 25;
    constexpr float kHeight = 40.0f;
    const float radius = map.groundSize * 0.2f;
    AirDropPlacement out;
    for (int i = 0; i < kPlaces; ++i) {
        // Dividing by 25 gives steps of 14.4 degrees, so the last place stops one step short of
        // the first.
        const float a = static_cast<float>(i) * 6.283185f / kPlaces;
        out.positions.emplace_back(radius * std::cos(a), kHeight, radius * std::sin(a));
        // Facing along the ring, so the aircraft crosses the map rather than leaving it.
        const float yawDegrees = 90.0f - a * 57.29578f + 90.0f;
        out.rotations.push_back(eng::math::angleAxis(yawDegrees, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    return out;
}

std::vector<glm::vec3> introPath(const MissionMap& map) {
    // Ground of 160 puts the start at z = -64, 30 high; the path sinks through z = -19.2 to end 4
    // above the origin.
    const float edge = map.groundSize * 0.4f;
    return {{0.0f, 30.0f, -edge}, {0.0f, 15.0f, -edge * 0.3f}, {0.0f, 4.0f, 0.0f}};
}

}  // namespace scenes
