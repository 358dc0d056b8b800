/*
 * Keeps the placed position as the goal, shifts aside, waits, then closes part of the gap each
 * frame.
 */
#include "periphery/curveMove.h"

#include "platform/engine/engine.h"

void curveMove::awake() {
    thisTransform = &transform();
    // Must be read before the slide changes the position.
    targetToReach = thisTransform->position();
    if (QuickSlideOnEnable)
        thisTransform->translate(thisTransform->rotation() * quickSlideDistance);
    startRoutine(delayThenMove());
}

eng::Routine curveMove::delayThenMove() {
    isDelay = true;
    co_await eng::WaitSeconds{move_delay_time};
    isDelay = false;
    moving_ = true;
}

void curveMove::update() {
    if (!moving_) return;
    const float share = eng::math::clamp01(curve.evaluate(incrementStep));
    const glm::vec3 at = thisTransform->position();
    // The share is of the gap left: at 0.5, a gap of 200 becomes 100, then 50.
    thisTransform->setPosition(at + (targetToReach - at) * share);
    incrementStep += speed * engine().time().deltaTime();
}
