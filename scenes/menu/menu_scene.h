#pragma once

namespace eng {
class Engine;
}

namespace scenes {

// The main menu scene: its controller, the panel table and the panels' contents, the balance
// labels, the overlays, the gun display and the scene's managers.
void buildMenuScene(eng::Engine& engine);

}  // namespace scenes
