/*
 * Moves the object each frame along its own right, up or forward axis, scaled by frame time so the
 * speed does not depend on the frame rate.
 */
#include "mission/AirDrop.h"

#include "platform/engine/engine.h"

void AirDrop::update() {
    eng::Transform& t = transform();
    const glm::vec3 axis = selectAxis == 0 ? t.right() : selectAxis == 1 ? t.up() : t.forward();
    t.translate(axis * (speed * engine().time().deltaTime()));
}
