/*
 * Adds a small turn to the current rotation each frame.
 */
#include "periphery/RotateObject.h"

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

void RotateObject::update() {
    // Speed 2 over a 0.1 s frame gives 9 degrees.
    const float degrees = rotationSpeed * 45.0f * engine().time().deltaTime();
    transform().rotate(eng::math::angleAxis(degrees, {0.0f, 1.0f, 0.0f}));
}
