#pragma once

namespace eng {
class Engine;
}

namespace scenes {

// Build index 0: the consent and device check in front of the menu's background load.
void buildSplashScene(eng::Engine& e);

}  // namespace scenes
