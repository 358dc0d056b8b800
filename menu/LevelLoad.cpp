/*
 * Frees unused assets, waits three seconds in all, then loads the scene in the background and
 * updates the display each frame.
 */
#include "menu/LevelLoad.h"

#include "menu/LoadProgress.h"
#include "platform/engine/engine.h"
#include "state/GameModes.h"

void LevelLoad::awake() { engine().log().line("Loading GamePlay scene again"); }

void LevelLoad::start() { loadScene = startRoutine(loadAgain()); }

eng::Routine LevelLoad::loadAgain() {
    engine().releaseUnusedAssets();
    co_await eng::WaitSeconds{2.7};
    co_await eng::WaitSeconds{0.3};
    const auto load = engine().loadSceneAsync(modes::sceneOf(0));
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        showLoadProgress(LoadingText.get(), LoadingSlider.get(), load->progress());
        // Progress stops at 0.9 while activation is held, so without this the loop would never
        // end.
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await eng::NextFrame{};
    }
}
