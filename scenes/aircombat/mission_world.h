#pragma once

namespace eng {
class Engine;
class GameObject;
}  // namespace eng
class GameController;

namespace scenes {
struct AirMapFile;
}

namespace scenes::aircombat {

// What the rest of a mission scene hangs on the world.
struct MissionWorld {
    eng::GameObject* enemiesParent = nullptr;  // inactive until play begins
    GameController* controller = nullptr;
    eng::GameObject* camera = nullptr;
};

// The ground, the sea, the mission's bounds, the detection areas (drawn, so they can be found),
// the chase camera and the mission's rules with the shop's aircraft to fly.
MissionWorld buildMissionWorld(eng::Engine& e, const AirMapFile& map);

}  // namespace scenes::aircombat
