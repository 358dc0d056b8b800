#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class InputControl;
namespace kit {
class FPSPlayer;
class TouchControls;
}  // namespace kit

// Turns the sampled look input into this object's yaw and pitch, smoothed, with the weapons'
// recoil folded in and the pitch clamped; stands aside while aim assist holds an enemy.
class SmoothMouseLook : public eng::Component {
public:
    static constexpr float kDefaultSensitivity = 4.0f;
    // Past this a swipe of the thumb turns the view round many times a frame.
    static constexpr float kMaxSensitivity = 100.0f;

    eng::Ref<InputControl> InputComponent;
    eng::Ref<eng::GameObject> playerObj;
    eng::Ref<kit::FPSPlayer> FPSPlayerComponent;
    float sensitivity = kDefaultSensitivity;
    float sensitivityAmt = kDefaultSensitivity;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -85.0f;
    float maximumY = 85.0f;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    glm::quat xQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat yQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    float inputY = 0.0f;
    float horizontalDelta = 0.0f;
    float verticalDelta = 0.0f;
    float swipeSpeedToBeIgnored = 0.001f;
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0.0f;
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Transform* myTransform = nullptr;  // its own
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = false;
    // The yaw turns playerObj and the pitch this object below it, as the player's body and
    // view share the work; off, this object takes both.
    bool yawOnPlayer = false;

    // Re-bases the look on the current orientation.
    void SetCustomVal();
    static float ClampAngle(float angle, float min, float max);
    // A stored sensitivity that is not a number, not above 0 or absurdly large reads as the
    // default, so a bad value never freezes or spins the view.
    static float usableSensitivity(float value);
    void setSensitivity(float value);

protected:
    void onEnable() override;
    void update() override;

private:
    void showCursor(bool visible);
    static void showCursor(kit::TouchControls* touch, bool visible);
    // The heading goes on playerObj when it carries the yaw.
    void carryYaw(glm::quat rotation, float heading, float pitch);

    glm::quat bodyRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // what this last set on playerObj
};
