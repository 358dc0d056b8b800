/*
 * Filters contacts down to the first one by a collider tagged Player, then counts it and hands
 * over to the derived class's onTaken().
 */
#include "mission/PickupTrigger.h"

#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"

void PickupTrigger::onTriggerEnter(eng::Collider& other) {
    if (taken_ || other.gameObject().tag() != "Player") return;
    // Set before onTaken() runs, so a further contact returns at the check above.
    taken_ = true;
    ++takenCount;
    for (auto* collider : gameObject().getComponentsInChildren<eng::Collider>())
        if (collider->isTrigger()) collider->setEnabled(false);
    onTaken();
}
