/*
 * Lists the scenes of each game by name with the function that builds each one. Scenes take their
 * build index from the order of the add calls, so moving a line renumbers those after it.
 */
#include "scenes/build_lists.h"

#include "scenes/aircombat/main_menu.h"
#include "scenes/aircombat/mission_scene.h"

#include <string>

#include "platform/engine/engine.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/mission_scene.h"
#include "scenes/splash_scene.h"

namespace scenes {

eng::BuildList shooterBuildList() {
    eng::BuildList list;
    list.add("Splash", buildSplashScene);
    list.add("MainMenu", buildMenuScene);
    // The lambda copies map because it can run after the loop has ended. Map 1 lands at index 2,
    // map 4 at 5.
    for (int map = 1; map <= 4; ++map)
        list.add("Mission" + std::to_string(map),
                 [map](eng::Engine& e) { buildMissionScene(e, map); });
    for (int map = 1; map <= 4; ++map)
        list.add("Deathmatch" + std::to_string(map), [map](eng::Engine& e) { buildDeathmatchScene(e, map); });
    return list;
}

eng::BuildList airCombatBuildList() {
    eng::BuildList list;
    list.add("MainMenu", aircombat::buildMainMenu);
    for (int level = 1; level <= 15; ++level)
        list.add(aircombat::missionSceneName(level),
                 [level](eng::Engine& e) { aircombat::buildMission(e, level); });
    return list;
}

}  // namespace scenes
