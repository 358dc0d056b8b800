/*
 * Accumulates look input into yaw and pitch angles, adds recoil and turns them into a rotation
 * relative to originalRotation. SetCustomVal() re-bases that rotation and zeroes the angles
 * whenever something else has turned the view: on enabling, after the player's body was turned, or
 * while aim assist holds an enemy. Each result has its roll removed and goes through carryYaw(),
 * which may split it between the player's body and this object. LookAtEnemy reads the deltas left
 * here to detect a swipe.
 */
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

// A rotation with its roll dropped, kept as the heading and the pitch of its forward
// direction (straight up or down keeps the heading of its up direction).
struct Level {
    glm::quat rotation;
    float heading;  // degrees about world up
    float pitch;    // degrees, up positive
};

// A forward of (1,0,0) gives heading 90 and pitch 0. Rebuilding the rotation from those two angles
// alone is what drops the roll.
Level levelled(glm::quat q) {
    const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
    // Near vertical the forward has almost no horizontal part to take a heading from. The up axis
    // points backwards when looking up and forwards when looking down, hence the sign.
    const glm::vec3 along = std::abs(f.y) < 0.9999f ? f : q * glm::vec3(0.0f, -f.y, 0.0f);
    const float heading = glm::degrees(std::atan2(along.x, along.z));
    const float pitch = glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    return {eng::math::angleAxis(heading, kUp) * eng::math::angleAxis(pitch, kLeft), heading, pitch};
}
}  // namespace

// Zero, negative, infinite and NaN values give 4; a finite value above the limit is capped, so 500
// becomes 100.
float SmoothMouseLook::usableSensitivity(float value) {
    if (!std::isfinite(value) || value <= 0.0f) return kDefaultSensitivity;
    return std::min(value, kMaxSensitivity);
}

void SmoothMouseLook::setSensitivity(float value) {
    sensitivity = usableSensitivity(value);
    sensitivityAmt = sensitivity;
}

// The remainder keeps its sign, so 370 becomes 10 and -370 becomes -10 before the limits apply.
// min must not exceed max.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::showCursor(bool visible) {
    InputControl* input = InputComponent.get();
    showCursor(input ? input->sprintButton.get() : nullptr, visible);
}

// Visible and locked are always set as opposites; without touch controls the call does nothing.
void SmoothMouseLook::showCursor(kit::TouchControls* touch, bool visible) {
    if (!touch) return;
    touch->cursorVisible = visible;
    touch->cursorLocked = !visible;
}

void SmoothMouseLook::SetCustomVal() {
    recoilX = recoilY = 0.0f;
    rotationX = rotationY = 0.0f;
    xQuaternion = yQuaternion = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    horizontalDelta = 0.0f;
    // With the angles at zero, taking the current orientation as the base means the view does not
    // jump, apart from losing any roll.
    originalRotation = levelled(transform().rotation()).rotation;
}

void SmoothMouseLook::onEnable() {
    // Refs already assigned are kept; the search from the main camera up to its player only fills
    // an empty one.
    if (!playerObj)
        if (auto* camera = eng::Camera::main(engine()))
            if (auto* player = camera->gameObject().getComponentInParent<kit::FPSPlayer>())
                playerObj = eng::Ref<eng::GameObject>(player->gameObject());
    if (playerObj) {
        if (!InputComponent) InputComponent = playerObj->getComponent<InputControl>();
        if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->getComponent<kit::FPSPlayer>();
    }
    // Adds to the body's existing constraints, so physics cannot turn the object against the look.
    if (auto* body = gameObject().getComponent<eng::Rigidbody>())
        body->setConstraints(body->constraints() | eng::FreezeRotation);
    myTransform = &transform();
    // Recorded now so that the first update does not take the starting orientation for an outside
    // turn.
    if (playerObj) bodyRotation_ = playerObj->transform().rotation();
    SetCustomVal();
    setSensitivity(sensitivity);
    showCursor(false);
}

void SmoothMouseLook::update() {
    const auto& time = engine().time();
    const float timeScale = time.timeScale();
    const float smoothDt = time.smoothDeltaTime();
    InputControl* input = InputComponent.get();
    kit::TouchControls* touch = input ? input->sprintButton.get() : nullptr;
    // A paused game frees the cursor and stops here, which also keeps the division by timeScale
    // further down from meeting zero.
    if (timeScale <= 0.0f || smoothDt <= 0.0f) {
        showCursor(touch, true);
        return;
    }
    showCursor(touch, false);
    // The kit's weapons kick its look; when this one turns the view it takes that kick.
    if (kit::FPSPlayer* player = FPSPlayerComponent.get())
        if (kit::FPSLook* kitLook = player->mouseLook.get(); kitLook && !kitLook->turnsView) {
            // Replaces last frame's value rather than adding to it, since the kit's look keeps the
            // running kick.
            recoilY = kitLook->recoil();
            kitLook->sensitivity = sensitivityAmt;
        }
    if (input)
        if (kit::FPSWalker* walker = input->fPSBodyWalker.get())
            playerMovedTime = walker->playerMovedTime;

    // A spawn or a teleport that turned the player: the look goes on from there.
    if (eng::GameObject* body = yawOnPlayer ? playerObj.get() : nullptr;
        body && body->transform().rotation() != bodyRotation_)
        SetCustomVal();

    const float lookX = input ? input->lookX : 0.0f;
    const float lookY = input ? input->lookY : 0.0f;
    const float oldX = rotationX;
    const float oldY = rotationY;
    // Whoever set the sensitivity last, a bad value turns at the default.
    const float amount = usableSensitivity(sensitivityAmt);
    // An input of 0.5 at sensitivity 4 and normal time turns 2 degrees; at half time scale, 1
    // degree.
    const float stepX = lookX * amount * timeScale;
    const float stepY = lookY * amount * timeScale;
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
    // The limits shift by the recoil so that the sum stays in range: with a recoil of 5 the angle
    // may run from -90 to 80, and the view from -85 to 85.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = recoilY + rotationY;

    xQuaternion = eng::math::angleAxis(rotationX + recoilX, kUp);
    yQuaternion = eng::math::angleAxis(rotationY + recoilY, kLeft);

    // Takes the short way round: going from 359 to a wrapped 1 counts as 2 degrees, not -358.
    horizontalDelta = eng::math::deltaAngle(oldX, rotationX);
    verticalDelta = eng::math::deltaAngle(oldY, rotationY);

    if (std::abs(horizontalDelta) < swipeSpeedToBeIgnored &&
        std::abs(verticalDelta) < swipeSpeedToBeIgnored && LookAtEnemy::AimAssist_ &&
        LookAtEnemy::enemyCaptured) {
        // While an enemy is held and the thumb is still, the orientation aim assist has set
        // becomes the new base, so letting go continues from there.
        SetCustomVal();
        // Read before carryYaw() turns the body, because that turn would change the world rotation
        // of a view below it.
        const Level now = levelled(transform().rotation());
        carryYaw(now.rotation, now.heading, now.pitch);
        return;
    }
    // In third person the angles and deltas are still kept up to date, but nothing is turned.
    if (thirdPerson) return;

    // Yaw comes before pitch in the product, so the pitch tilts about the already turned sideways
    // axis.
    const glm::quat target = originalRotation * xQuaternion * yQuaternion;
    glm::quat next = target;
    // The share of the remaining turn covered this frame: 0.35 at 60 frames a second, 1.05 at 20,
    // where the view goes straight to the target.
    const float follow = smoothSpeed * smoothDt * 60.0f / timeScale;
    // Within 0.1 seconds of playerMovedTime the view also skips the smoothing.
    if (time.time() - playerMovedTime > 0.1f && follow < 1.0f)
        next = eng::math::slerp(transform().rotation(), target, follow);
    // Blending two level rotations can introduce roll, so the result is levelled again.
    const Level view = levelled(next);
    carryYaw(view.rotation, view.heading, view.pitch);
}

void SmoothMouseLook::carryYaw(glm::quat rotation, float heading, float pitch) {
    eng::GameObject* body = yawOnPlayer ? playerObj.get() : nullptr;
    // When the body is this same object there is nothing to split, and it takes the full rotation
    // below.
    if (body && &body->transform() != &transform()) {
        // The body gets the heading alone and stays upright. It is turned before the view, whose
        // final rotation must be set on top of it.
        body->transform().setRotation(eng::math::angleAxis(heading, kUp));
        // Read back from the transform, so the exact comparison in update() matches unless
        // something else turned the body.
        bodyRotation_ = body->transform().rotation();
        // Straight below the body, the view keeps only the pitch.
        if (transform().parent() == &body->transform()) {
            transform().setLocalRotation(eng::math::angleAxis(pitch, kLeft));
            return;
        }
    }
    transform().setRotation(rotation);
}
