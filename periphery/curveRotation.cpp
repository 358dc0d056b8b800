/*
 * Sets the whole rotation anew each frame from the curve's value at a looping increment.
 */
#include "periphery/curveRotation.h"

#include "platform/engine/engine.h"

void curveRotation::awake() { thisTransform = &transform(); }

void curveRotation::update() {
    increment += speed * engine().time().deltaTime();
    thisTransform->setRotation(
        eng::math::fromEulerDegrees({90.0f, 0.0f, curve.evaluate(increment)}));
    // Restarts at zero, dropping any overshoot.
    if (increment > 1.0f) increment = 0.0f;
}
