/*
 * Aims straight at the target, height included, so the object may tilt.
 */
#include "periphery/LookAtObject.h"

#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

void LookAtObject::update() {
    if (!ObjectToLookAt) return;
    const glm::vec3 to = ObjectToLookAt->transform().position() - transform().position();
    // Two objects at the same point give no direction to face.
    if (glm::dot(to, to) > 0.0f) transform().setRotation(eng::math::lookRotation(to));
}
