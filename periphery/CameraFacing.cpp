/*
 * Turns its object towards the main camera on each update.
 */
#include "periphery/CameraFacing.h"

#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

void CameraFacing::update() {
    const eng::Camera* camera = eng::Camera::main(engine());
    if (!camera) return;
    const glm::vec3 at = transform().position();
    glm::vec3 to = camera->transform().position() - at;
    // Dropping the height keeps it upright; a camera straight above then gives no direction, and
    // the rotation stays.
    to.y = 0.0f;
    if (glm::dot(to, to) > 0.0f) transform().setRotation(eng::math::lookRotation(to));
}
