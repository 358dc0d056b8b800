/*
 * Loads the menu scene as soon as the component awakes.
 */
#include "menu/SceneLoad.h"

#include "platform/engine/engine.h"
#include "state/GameModes.h"

void SceneLoad::awake() { engine().loadScene(modes::MenuScene); }
