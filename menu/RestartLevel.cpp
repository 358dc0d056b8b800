/*
 * Reloads the active scene by its name when R goes down.
 */
#include "menu/RestartLevel.h"

#include "platform/engine/engine.h"

void RestartLevel::update() {
    eng::Engine& e = engine();
    if (e.input().keyDown("R")) e.loadScene(e.activeSceneName());
}
