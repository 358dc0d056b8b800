#include "scenes/aircombat/mission_scene.h"

#include <fmt/format.h>

#include "scenes/aircombat/mission_world.h"
#include "scenes/aircombat/units.h"
#include "scenes/maps/air_map_file.h"

namespace scenes::aircombat {

std::string missionSceneName(int level) { return fmt::format("Level{:02d}", level); }

void buildMission(eng::Engine& e, int level) {
    const AirMapFile& map = airMissionMap(level);
    const MissionWorld world = buildMissionWorld(e, map);
    buildUnits(e, map, *world.enemiesParent);
}

}  // namespace scenes::aircombat
