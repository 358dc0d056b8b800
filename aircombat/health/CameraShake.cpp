/*
 * Answers the two shake events by jolting the camera, showing the damage overlay and vibrating the
 * device. Each handler calls begin() and then schedules the named operations that end the shake
 * and hide the overlay; lateUpdate() does the moving according to canShake.
 */
#include "aircombat/health/CameraShake.h"

#include <glm/gtc/quaternion.hpp>

#include "aircombat/Vibration.h"
#include "aircombat/ZorvEvents.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"

void CameraShake::awake() {
    // onEnable() reads camTransform without a check, so the fallback has to be in place by then.
    if (!camTransform) camTransform = &transform();
    operation("StopShake", [this] { canShake = false; });
    operation("HideDamage", [this] {
        if (DamageEffect) DamageEffect->setActive(false);
    });
}

void CameraShake::onEnable() {
    // The rest position for both the jolts and the return.
    originalPos = camTransform->localPosition();
    small_ = ZorvEvents::ShakeCameraSmall.connect(*this, [this] { CamerashakeSmall(); });
    big_ = ZorvEvents::ShakeCameraBig.connect(*this, [this] { CamerashakeBig(); });
}

void CameraShake::onDisable() {
    ZorvEvents::ShakeCameraSmall.disconnect(small_);
    ZorvEvents::ShakeCameraBig.disconnect(big_);
}

void CameraShake::begin() {
    canShake = true;
    if (DamageEffect) DamageEffect->setActive(true);
    Vibration::Vibrate(engine(), 5);
    // A new hit runs its own full time, not what the last one left.
    cancelInvoke("StopShake");
    cancelInvoke("HideDamage");
}

void CameraShake::CamerashakeSmall() {
    begin();
    invoke("StopShake", decreaseFactor);
    invoke("HideDamage", decreaseFactor);
}

void CameraShake::CamerashakeBig() {
    begin();
    invoke("HideDamage", decreaseFactor);
    // With decreaseFactor at 1 the overlay goes after one second and the shaking after two.
    invoke("StopShake", 2.0f * decreaseFactor);
}

void CameraShake::lateUpdate() {
    if (canShake) {
        // Either -1 or 0, so each frame the camera sits at rest or a full shakeAmount back, never
        // in between.
        const float k = static_cast<float>(engine().random().rangeInclusive(-1, 0));
        const glm::vec3 along = glm::inverse(camTransform->rotation()) * transform().forward();
        camTransform->setLocalPosition(originalPos + k * shakeAmount * along);
    } else {
        // At 10 units a second an offset of 0.7 is gone in 0.07 seconds. This runs on every calm
        // frame, so a local position set elsewhere is pulled back as well.
        camTransform->setLocalPosition(eng::math::moveTowards(
            camTransform->localPosition(), originalPos, 10.0f * engine().time().deltaTime()));
    }
}
