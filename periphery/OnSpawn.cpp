/*
 * Switches the targeting component off on waking, then starts a routine on each enable that
 * switches it on again two seconds later.
 */
#include "periphery/OnSpawn.h"

#include "platform/engine/game_object.h"
#include "platform/kits/soldier/ai_target.h"

void OnSpawn::awake() {
    if (!targetScript) targetScript = gameObject().getComponent<kit::AiTarget>();
    if (targetScript) targetScript->setEnabled(false);
}

void OnSpawn::onEnable() { startRoutine(enableLater()); }

eng::Routine OnSpawn::enableLater() {
    co_await eng::WaitSeconds{2.0f};
    if (targetScript) targetScript->setEnabled(true);
}
