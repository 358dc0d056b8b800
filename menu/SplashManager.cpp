/*
 * Loads the menu in the background with its activation held back, updating the progress display
 * each frame until the wait and the gate let it in.
 */
#include "menu/SplashManager.h"

#include "menu/LoadProgress.h"
#include "menu/splashPanelSet.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "state/GameModes.h"

void SplashManager::awake() {
    engine().service<eng::Device>().setSleepTimeout(eng::Device::kNeverSleep);
}

void SplashManager::start() { startRoutine(loadMenu()); }

eng::Routine SplashManager::loadMenu() {
    // Sampled once: if the panels disappear during the splash, the condition below reads false and
    // the menu stays held.
    const bool gated = static_cast<bool>(panels);
    load_ = engine().loadSceneAsync(modes::MenuScene);
    load_->allowSceneActivation = false;
    while (!load_->isDone()) {
        showLoadProgress(LoadingText.get(), LoadingSlider.get(), load_->progress());
        // The activation flag also marks the wait as done, so it runs once.
        if (load_->progress() >= 0.9f && !load_->allowSceneActivation) {
            co_await eng::WaitSeconds{4.0};
            // A player who has not answered, or a device being turned away, keeps the splash.
            if (gated) co_await eng::WaitUntil{[this] { return panels && panels->mayStart(); }};
            load_->allowSceneActivation = true;
        }
        co_await eng::NextFrame{};
    }
}
