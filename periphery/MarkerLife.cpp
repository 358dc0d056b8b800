/*
 * Each late update, destroys its own object if `marked` is empty, even when never set.
 */
#include "periphery/MarkerLife.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

void MarkerLife::lateUpdate() {
    if (!marked) engine().destroy(&gameObject());
}
