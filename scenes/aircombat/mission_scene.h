#pragma once
#include <string>

namespace eng {
class Engine;
}

namespace scenes::aircombat {

// "Level01".."Level15".
std::string missionSceneName(int level);
// Mission 1..15 from its map file.
void buildMission(eng::Engine& e, int level);

}  // namespace scenes::aircombat
