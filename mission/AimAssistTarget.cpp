/*
 * Keeps an aim point registered with SelectTarget from its start until its soldier is killed or
 * the component is destroyed.
 */
#include "mission/AimAssistTarget.h"

#include "mission/SelectTarget.h"
#include "platform/engine/game_object.h"
#include "platform/kits/soldier/soldier_health.h"

void AimAssistTarget::start() {
    SelectTarget::registerPoint(gameObject());
    // The handler captures a Ref to the point, since the point may be destroyed before the soldier
    // dies.
    if (auto* health = gameObject().getComponentInParent<kit::SoldierHealth>())
        health->onKilled.connect(*this, [point = eng::Ref<eng::GameObject>(gameObject())](
                                            kit::SoldierHealth&, const kit::Damage&) {
            if (point) SelectTarget::unregisterPoint(*point);
        });
}

// Covers points that go without a kill; after a kill it unregisters the same point a second time.
void AimAssistTarget::onDestroy() { SelectTarget::unregisterPoint(gameObject()); }
