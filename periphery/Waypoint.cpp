/*
 * Turns off its own renderer on waking, if it has one.
 */
#include "periphery/Waypoint.h"

#include "platform/engine/anim/renderer.h"
#include "platform/engine/game_object.h"

void Waypoint::awake() {
    if (auto* r = gameObject().getComponent<eng::Renderer>()) r->setEnabled(false);
}
