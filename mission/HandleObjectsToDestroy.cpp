/*
 * Adds its own object to the shared spawn controller's enemies when one exists.
 */
#include "mission/HandleObjectsToDestroy.h"

#include "mission/SpawnController.h"
#include "platform/engine/game_object.h"

void HandleObjectsToDestroy::start() {
    if (auto* waves = SpawnController::sharedInstance.get())
        waves->enemies.emplace_back(gameObject());
}
