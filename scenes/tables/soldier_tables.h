#pragma once
#include "platform/kits/soldier/soldier_def.h"

namespace scenes {

// How hard the soldiers of one mission level fight. A level designer tunes these rows.
struct SoldierLevel {
    float toughness;   // hit points over 100
    float accuracy;    // 0 sprays, 1 dead on
    float reaction;    // seconds from first sight to first shot
    float aggression;  // 0 sits in cover, 1 peeks at once and flanks soon
    float damage;      // per bullet
    int grenades;      // each soldier carries
};

// Level 0..19 of map 1; the later maps are a notch harder (mapStep).
const SoldierLevel& soldierLevel(int level);

// The soldier of a level of map 1..4, from its row.
kit::SoldierDef missionSoldier(int map, int level);

// A deathmatch bot, either side.
kit::SoldierDef matchSoldier();

}  // namespace scenes
