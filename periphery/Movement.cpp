/*
 * Scaling by the frame time keeps the speed independent of frame rate.
 */
#include "periphery/Movement.h"

#include "platform/engine/engine.h"

void Movement::update() { transform().translate(movementVector * engine().time().deltaTime()); }
