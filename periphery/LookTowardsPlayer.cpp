/*
 * Takes its rotation from the main camera's forward and up directions, so its own position plays
 * no part.
 */
#include "periphery/LookTowardsPlayer.h"

#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

void LookTowardsPlayer::update() {
    const eng::Camera* camera = eng::Camera::main(engine());
    if (!camera) return;
    const eng::Transform& view = camera->transform();
    transform().setRotation(eng::math::lookRotation(view.forward(), view.up()));
}
