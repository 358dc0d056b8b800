/*
 * Picks the scene to load from the current mode and keeps the mode's static flags. In random or
 * timer mode a deathmatch scene other than the current one is drawn, and the mode is updated to
 * match before loading; otherwise the mode gives the scene directly. A separate check makes sure
 * the first weapon slot holds an unlocked gun.
 */
#include "state/LevelAndModeHandler.h"

#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/store/pref_store.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

// Flags are only ever raised here; an index other than 1 or 2 changes nothing.
void LevelAndModeHandler::cashOnVideo(int index) {
    if (index == 1) cash_1 = true;
    if (index == 2) cash_2 = true;
}

void LevelAndModeHandler::diamondOnVideo(int index) {
    if (index == 1) diamond_1 = true;
    if (index == 2) diamond_2 = true;
}

void LevelAndModeHandler::reset() {
    currentMode = 0;
    TimerMode = false;
    levelGifts = 0;
    random_Mode = false;
    cash_1 = cash_2 = diamond_1 = diamond_2 = false;
}

int drawNextDeathmatchScene(eng::Random& random, int currentMode) {
    constexpr int first = modes::FirstDeathmatchScene;
    constexpr int last = modes::LastDeathmatchScene;
    const int current = modes::sceneOf(currentMode);
    // Redraws are bounded so a generator stuck on one value cannot hang the game.
    constexpr int maxDraws = 64;
    for (int i = 0; i < maxDraws; ++i) {
        const int scene = random.rangeInclusive(first, last);
        if (scene != current) return scene;
    }
    // Reached only when all 64 draws gave the current scene: scene 6 moves on to 7, and 9 wraps
    // round to 6.
    return current >= first && current < last ? current + 1 : first;
}

int checkSceneToLoad(eng::Engine& engine) {
    if (LevelAndModeHandler::random_Mode || LevelAndModeHandler::TimerMode) {
        const int scene = drawNextDeathmatchScene(engine.random(), LevelAndModeHandler::currentMode);
        LevelAndModeHandler::currentMode = modes::modeOf(scene);
        engine.prefs().setInt(keys::GameMode, LevelAndModeHandler::currentMode);
        engine.loadScene(scene);
        return scene;
    }
    const int scene = modes::sceneOf(LevelAndModeHandler::currentMode);
    engine.loadScene(scene);
    return scene;
}

void checkLoadout(eng::PrefStore& prefs) {
    const std::string gun = prefs.getString(keys::slot(0));
    // The slot holds a gun's name, which is also its unlock key, so the second lookup tests
    // whether that gun is unlocked.
    if (gun.empty() || prefs.getInt(gun) == 0) {
        prefs.setString(keys::slot(0), "AK47");
        prefs.setInt(keys::SelectedGun, 1);
    }
}
