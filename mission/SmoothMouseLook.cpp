#include "mission/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "mission/InputControl.h"
#include "mission/LookAtEnemy.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/fps_walker.h"
#include "platform/kits/touch/touch_controls.h"

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kLeft(-1.0f, 0.0f, 0.0f);

// The current pitch and yaw, roll dropped.
glm::quat levelled(glm::quat q) {
    const glm::vec3 e = eng::math::eulerDegrees(q);
    return eng::math::fromEulerDegrees({e.x, e.y, 0.0f});
}
}  // namespace

float SmoothMouseLook::usableSensitivity(float value) {
    if (!std::isfinite(value) || value <= 0.0f) return kDefaultSensitivity;
    return std::min(value, kMaxSensitivity);
}

void SmoothMouseLook::setSensitivity(float value) {
    sensitivity = usableSensitivity(value);
    sensitivityAmt = sensitivity;
}

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::showCursor(bool visible) {
    auto* touch = InputComponent ? InputComponent->sprintButton.get() : nullptr;
    if (!touch) return;
    touch->cursorVisible = visible;
    touch->cursorLocked = !visible;
}

void SmoothMouseLook::SetCustomVal() {
    recoilX = recoilY = 0.0f;
    rotationX = rotationY = 0.0f;
    xQuaternion = yQuaternion = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    horizontalDelta = 0.0f;
    originalRotation = levelled(transform().rotation());
}

void SmoothMouseLook::onEnable() {
    if (!playerObj)
        if (auto* camera = eng::Camera::main(engine()))
            if (auto* player = camera->gameObject().getComponentInParent<kit::FPSPlayer>())
                playerObj = eng::Ref<eng::GameObject>(player->gameObject());
    if (playerObj) {
        if (!InputComponent) InputComponent = playerObj->getComponent<InputControl>();
        if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->getComponent<kit::FPSPlayer>();
    }
    if (auto* body = gameObject().getComponent<eng::Rigidbody>())
        body->setConstraints(body->constraints() | eng::FreezeRotation);
    myTransform = &transform();
    SetCustomVal();
    setSensitivity(sensitivity);
    showCursor(false);
}

void SmoothMouseLook::update() {
    const auto& time = engine().time();
    const float timeScale = time.timeScale();
    const float smoothDt = time.smoothDeltaTime();
    if (timeScale <= 0.0f || smoothDt <= 0.0f) {
        showCursor(true);
        return;
    }
    showCursor(false);
    if (InputComponent)
        if (auto* walker = InputComponent->fPSBodyWalker.get())
            playerMovedTime = walker->playerMovedTime;

    const float lookX = InputComponent ? InputComponent->lookX : 0.0f;
    const float lookY = InputComponent ? InputComponent->lookY : 0.0f;
    const float oldX = rotationX;
    const float oldY = rotationY;
    const float stepX = lookX * sensitivityAmt * timeScale;
    const float stepY = lookY * sensitivityAmt * timeScale;
    if (!dzAiming) {
        rotationX += stepX;
        rotationY += invertVerticalLook ? -stepY : stepY;
    }
    // A kick that would carry the view past the clamp is taken into the aim for good.
    if (recoilY > maximumY - stepY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (recoilX > maximumX - stepX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = recoilY + rotationY;

    xQuaternion = eng::math::angleAxis(rotationX + recoilX, kUp);
    yQuaternion = eng::math::angleAxis(rotationY + recoilY, kLeft);

    horizontalDelta = eng::math::deltaAngle(oldX, rotationX);
    verticalDelta = eng::math::deltaAngle(oldY, rotationY);

    if (std::abs(horizontalDelta) < swipeSpeedToBeIgnored &&
        std::abs(verticalDelta) < swipeSpeedToBeIgnored && LookAtEnemy::AimAssist_ &&
        LookAtEnemy::enemyCaptured) {
        SetCustomVal();
        return;
    }
    if (thirdPerson) return;

    const glm::quat target = originalRotation * xQuaternion * yQuaternion;
    glm::quat next = target;
    if (time.time() - playerMovedTime > 0.1f)
        next = eng::math::slerp(transform().rotation(), target,
                                smoothSpeed * smoothDt * 60.0f / timeScale);
    transform().setRotation(levelled(next));
}
