/*
 * Starts a routine that deactivates its own object after the wait.
 */
#include "menu/Level_Loader.h"

#include "platform/engine/game_object.h"

void Level_Loader::start() { routine_ = startRoutine(hideLater()); }

eng::Routine Level_Loader::hideLater() {
    co_await eng::WaitSeconds{3.0};
    gameObject().setActive(false);
}
