#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/game_object.h"

namespace kit {

// Sides of a fight. The player's team and its enemies; deathmatch bots carry one of the two.
enum class Team { Player, Enemy };

// One hit as the weapon that dealt it describes it.
struct Damage {
    float amount = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // travel of the bullet or blast
    bool grenade = false;
    bool melee = false;
    Team fromTeam = Team::Player;
    eng::Ref<eng::GameObject> source;  // who fired; may be gone
};

// Anything a bullet or a blast can hurt: the player, a soldier's hit boxes.
class Damageable {
public:
    virtual ~Damageable() = default;
    virtual void applyDamage(const Damage& damage) = 0;
    virtual Team team() const = 0;
};

}  // namespace kit
