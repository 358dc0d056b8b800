/*
 * Enables the referenced box collider when any collider enters this trigger, and never disables it
 * again here.
 */
#include "mission/EdgeClimbTriggerActivate.h"

#include "platform/engine/physics/collider.h"

void EdgeClimbTriggerActivate::onTriggerEnter(eng::Collider& /*other*/) {
    if (triggerToActivate) triggerToActivate->setEnabled(true);
}
