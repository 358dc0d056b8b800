/*
 * Passes the tag of whatever enters or leaves the trigger volume to its turret, which decides
 * whether that tag matters.
 */
#include "aircombat/enemies/TurretTrigger.h"

#include "aircombat/enemies/TurretController.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"

void TurretTrigger::awake() {
    // A turret assigned beforehand is kept.
    if (!turret) turret = gameObject().getComponentInParent<TurretController>();
}

void TurretTrigger::onTriggerEnter(eng::Collider& other) {
    if (turret) turret->OnAttackTriggerEnter(other.gameObject().tag());
}

void TurretTrigger::onTriggerExit(eng::Collider& other) {
    if (turret) turret->OnAttackTriggerExit(other.gameObject().tag());
}
