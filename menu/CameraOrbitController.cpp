/*
 * Orbits the camera round the target while weaponRotate is set. A press stores the finger's
 * viewport point, and each held frame turns the camera by the distance moved since the last one.
 */
#include "menu/CameraOrbitController.h"

#include "menu/WeaponUIManager.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

void CameraOrbitController::awake() {
    if (!myCam) myCam = gameObject().getComponent<eng::Camera>();
}

glm::vec3 CameraOrbitController::viewportPoint() const {
    const eng::Device& device = engine().service<eng::Device>();
    const glm::vec2 p = engine().input().pointerPosition();
    // Dividing by the screen size makes a drag turn equally far at any resolution.
    return {p.x / static_cast<float>(device.screenWidth()), p.y / static_cast<float>(device.screenHeight()), 0.0f};
}

void CameraOrbitController::update() {
    if (!WeaponUIManager::weaponRotate || !target || !target->activeInHierarchy() || !myCam) return;
    const eng::Input& input = engine().input();
    if (input.pointerDown()) {
        // Without this, a new drag would jump by the gap from where the last one ended.
        previousPosition = viewportPoint();
    } else if (input.pointerHeld()) {
        const glm::vec3 now = viewportPoint();
        const glm::vec3 direction = previousPosition - now;
        eng::Transform& cam = myCam->transform();
        // Dragging from x 0.25 to 0.75 gives direction.x = -0.5 and a turn of 90 degrees. Vertical
        // movement is ignored.
        const glm::quat turned =
            eng::math::angleAxis(direction.x * -180.0f, {0.0f, 1.0f, 0.0f}) * cam.rotation();
        const glm::vec3 behind = turned * glm::vec3(xOffset, yOffset, -distanceToTarget);
        // The position is rebuilt from the target each time, so the distance cannot drift.
        cam.setPositionAndRotation(target->transform().position() + behind, turned);
        previousPosition = now;
    }
}
