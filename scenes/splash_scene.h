#pragma once

namespace eng {
class Engine;
}

namespace scenes {

// Build index 0: the consent and device check in front of the menu's background load.
void buildSplashScene(eng::Engine& e);
// The splash's ad object, for a run that starts past the splash.
void buildAdsManager(eng::Engine& e);

}  // namespace scenes
