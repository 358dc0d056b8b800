#pragma once

namespace eng {
class Engine;
}

namespace scenes::aircombat {

// The air-combat "MainMenu": daily bonus, main panel, aircraft shop, missions and upgrades.
void buildMainMenu(eng::Engine& engine);

}  // namespace scenes::aircombat
