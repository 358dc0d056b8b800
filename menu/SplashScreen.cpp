/*
 * Moves on to the next scene in the build list, by timer or by touch, whichever comes first.
 */
#include "menu/SplashScreen.h"

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

void SplashScreen::awake() {
    operation("loadNextScene", [this] { loadNextScene(); });
    engine().service<eng::Device>().setSleepTimeout(eng::Device::kNeverSleep);
    invoke("loadNextScene", 1.5f);
}

void SplashScreen::update() {
    if (engine().input().pointerDown()) loadNextScene();
}

void SplashScreen::loadNextScene() {
    if (isLoaded) return;
    // Set before the index check, so the later trigger does nothing, even when there was no scene
    // to load.
    isLoaded = true;
    eng::Engine& e = engine();
    const int next = e.activeSceneIndex() + 1;
    if (!e.buildList().valid(next)) {
        e.log().error("splash: no scene after " + std::to_string(e.activeSceneIndex()) + " to load");
        return;
    }
    e.loadSceneAsync(next);
}
