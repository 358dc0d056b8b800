#pragma once

namespace eng {
class Engine;
}

namespace scenes {

// Mission map 1..4 (build index map + 1): ground, cover and navigation, the player, the
// soldiers' template and wave tables, the controller and every panel of the level.
void buildMissionScene(eng::Engine& engine, int map);

}  // namespace scenes
