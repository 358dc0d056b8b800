#pragma once
#include <string>

#include "platform/kits/damage.h"

namespace kit {

// One difficulty of soldier. Levels and modes pick these as data.
struct SoldierDef {
    std::string name = "Soldier";
    Team team = Team::Enemy;
    float hitPoints = 100.0f;
    float damage = 5.0f;         // per bullet
    float fireRate = 2.0f;       // shots per second
    float spread = 4.0f;         // cone of fire, full angle in degrees
    float speed = 3.5f;          // walking speed, units per second
    float sightRange = 60.0f;
    float attackRange = 25.0f;
    float reactionTime = 0.5f;   // seconds from first sight to first shot
    float aimError = 1.0f;       // degrees off, drawn each time the target is sighted
    float aggression = 0.5f;     // 0 patient in cover, 1 peeks often and flanks soon
    int grenades = 0;
    float grenadeDamage = 60.0f; // at the blast's centre
    float headShotMultiplier = 2.0f;
};

}  // namespace kit
