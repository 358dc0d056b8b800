#pragma once
#include "platform/engine/game_object.h"
#include "platform/kits/soldier/soldier_def.h"

namespace eng {
class Engine;
}

namespace kit {

inline constexpr int kSoldierLayer = 9;

// Builds one soldier:
//   "Soldier" (tag "Enemy", layer 9): CapsuleCollider + Hitbox Body, SoldierHealth, SoldierAI,
//     NavAgent (disabled until shown), Animator
//     "Head": SphereCollider + Hitbox Head
//     "Body": Renderer with two material slots (slot 1 carries the uniform)
//     "HUDMarker": HudMarker, handed to the health component
// The game wraps it in an eng::Template.
eng::GameObject& buildSoldier(eng::Engine& engine, const SoldierDef& def = {});

}  // namespace kit
