/*
 * On start, adds its own object to the controller's headShotIcons; without a controller it does
 * nothing.
 */
#include "mission/AddToList.h"

#include "mission/InGameUIManager.h"
#include "platform/engine/game_object.h"

void AddToList::start() {
    if (auto* controller = InGameUIManager::instance.get())
        controller->headShotIcons.emplace_back(gameObject());
}
