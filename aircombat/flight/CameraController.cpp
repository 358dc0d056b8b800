/*
 * Damps the camera towards a point behind and above its target and turns it to look the same way.
 * It has no update of its own: PlayerControl hands it the target in start() and calls
 * LateCamUpdate() from lateUpdate().
 */
#include "aircombat/flight/CameraController.h"

#include <cmath>

#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

void CameraController::start() {
    eng::Camera* cam = eng::Camera::main(engine());
    if (!cam) cam = engine().findObjectOfType<eng::Camera>();
    CamTrans = cam ? &cam->transform() : nullptr;
    thisTrans = &transform();
}

void CameraController::LateCamUpdate() {
    if (!target) return;
    // LateCamUpdate() is public, so it may be called before start() has set this pointer.
    if (!thisTrans) thisTrans = &transform();
    const float dt = engine().time().deltaTime();
    const eng::Transform& t = target->transform();
    smoothStepPos = std::fabs(smoothStepPos);
    // Distance runs along the target's forward but height along the camera's own up.
    const glm::vec3 desired = t.position() + thisTrans->up() * height - t.forward() * distance;
    thisTrans->setPosition(eng::math::smoothDamp(thisTrans->position() + mainOffset, desired,
                                                 smoothPosREF, smoothStepPos * dt, dt));
    thisTrans->setRotation(eng::math::slerp(thisTrans->rotation(),
                                            eng::math::lookRotation(t.forward()),
                                            dt * smoothStepRot));
}
