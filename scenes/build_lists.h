#pragma once
#include "platform/engine/scene.h"

namespace scenes {

// Build index 0 splash, 1 main menu, 2..5 mission maps 1..4, 6..9 deathmatch maps 1..4.
eng::BuildList shooterBuildList();
// The air-combat game: build index 0 "MainMenu", 1..15 "Level01".."Level15".
eng::BuildList airCombatBuildList();

}  // namespace scenes
