#pragma once
#include "platform/engine/template.h"

namespace tables {
struct Aircraft;
}

namespace scenes::aircombat {

// The layers of the air-combat scenes; the mission rules switch pairs of them off.
inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnemyLayer = 9;
inline constexpr int kEnemyProjectileLayer = 11;
inline constexpr int kPlayerProjectileLayer = 13;
inline constexpr int kEffectsLayer = 14;

// The player's gunship of that shop entry, flown inside the altitude band.
eng::Template aircraftTemplate(const tables::Aircraft& entry, float minAltitude, float maxAltitude);

}  // namespace scenes::aircombat
