/*
 * Reports a loss to the area whenever it is disabled, not just when destroyed.
 */
#include "aircombat/enemies/AreaObj.h"

#include "aircombat/ZorvEvents.h"

void AreaObj::onDisable() { ZorvEvents::OnAreaObjDestroyed.emit(AreaName); }
