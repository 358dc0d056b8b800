#include "scenes/aircombat/mission_scene.h"

#include <fmt/format.h>

#include "scenes/aircombat/mission_world.h"
#include "scenes/maps/air_map_file.h"

namespace scenes::aircombat {

std::string missionSceneName(int level) { return fmt::format("Level{:02d}", level); }

void buildMission(eng::Engine& e, int level) {
    const AirMapFile& map = airMissionMap(level);
    buildMissionWorld(e, map);
}

}  // namespace scenes::aircombat
