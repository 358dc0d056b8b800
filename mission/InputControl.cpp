#include "mission/InputControl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/touch/touch_controls.h"

void InputControl::releaseSprint() {
    if (sprintButton) sprintButton->touchSprintReset();
}

void InputControl::resetSprintButton() {
    if (engine().input().axis("Joystick Move Y") <= 0.2f) releaseSprint();
}

void InputControl::onZoom() { releaseSprint(); }

float InputControl::AccelerateInput(float input) const {
    return input * std::abs(input) * engine().time().smoothDeltaTime() * 60.0f;
}

glm::vec2 InputControl::applyDeadzone(glm::vec2 v) const {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A dead zone of 1 or more leaves nothing to scale into.
    if (length < deadzone || length <= 0.0f || deadzone >= 1.0f) return glm::vec2(0.0f);
    return v / length * ((length - deadzone) / (1.0f - deadzone));
}

void InputControl::samplePadAxis(float value, bool& negHold, bool& posHold, bool& negPress,
                                 bool& posPress, bool& negState, bool& posState) {
    if (value > 0.0f) {
        posHold = true;
        posPress = !posState;
        posState = true;
        negHold = false;
        negPress = false;
        negState = false;
    } else if (value < 0.0f) {
        negHold = true;
        negPress = !negState;
        negState = true;
        posHold = false;
        posPress = false;
        posState = false;
    } else {
        negHold = posHold = negPress = posPress = negState = posState = false;
    }
}

void InputControl::sample() {
    const eng::Input& in = engine().input();

    if (sprintButton) resetSprintButton();
    if (in.buttonDown("Zoom") || in.buttonDown("Jump")) releaseSprint();
    if (in.buttonDown("Sprint") && FPSPlayerComponent) FPSPlayerComponent->zoomed = false;

    if (!FPSPlayerComponent || FPSPlayerComponent->restarting) {
        fireHold = false;
        return;
    }

    leftHold = in.button("Left");
    rightHold = in.button("Right");
    forwardHold = in.button("Forward");
    backHold = in.button("Back");
    moveXButton = leftHold == rightHold ? 0.0f : (leftHold ? -1.0f : 1.0f);
    moveYButton = forwardHold == backHold ? 0.0f : (forwardHold ? 1.0f : -1.0f);

    moveInput = applyDeadzone({in.axis("Joystick Move X"), in.axis("Joystick Move Y")});
    lookInput = applyDeadzone({AccelerateInput(in.axis("Joystick Look X")),
                               AccelerateInput(in.axis("Joystick Look Y"))});

    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    lookX = in.axis("Mouse X") + lookInput.x;
    lookY = in.axis("Mouse Y") + lookInput.y;

    fireHold = in.axis("Xbox R Trigger") > 0.1f || in.button("Fire");
    zoomHold = in.axis("Xbox L Trigger") > 0.1f || in.button("Zoom");

    samplePadAxis(in.axis("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress,
                  xboxDpadRightPress, xbdpLstate, xbdpRstate);
    samplePadAxis(in.axis("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress,
                  xboxDpadUpPress, xbdpDstate, xbdpUstate);

    mouseWheel = in.axis("Mouse Scroll Wheel");

    firePress = in.buttonDown("Fire");
    zoomPress = in.buttonDown("Zoom");
    reloadPress = in.buttonDown("Reload");
    fireModePress = in.buttonDown("Fire Mode");
    jumpPress = in.buttonDown("Jump");

    jumpHold = in.button("Jump");
    crouchHold = in.button("Crouch");
    proneHold = in.button("Prone");
    sprintHold = in.button("Sprint");
    leanLeftHold = in.button("Lean Left");
    leanRightHold = in.button("Lean Right");
    useHold = in.button("Use");
    toggleCameraHold = in.button("Toggle Camera");
    grenadeHold = in.button("Throw Grenade");

    usePress = in.buttonDown("Use");
    usePressUp = in.buttonUp("Use");
    toggleCameraDown = in.buttonDown("Toggle Camera");

    meleePress = in.buttonDown("Melee Attack");
    flashlightPress = in.buttonDown("Toggle Flashlight");
    holsterPress = in.buttonDown("Holster Weapon");
    dropPress = in.buttonDown("Drop Weapon");
    bulletTimePress = in.buttonDown("Bullet Time");
    deadzonePress = in.buttonDown("Toggle Deadzone Aiming");
    helpPress = in.buttonDown("Help");
    menuPress = in.buttonDown("Main Menu");
    pausePress = in.buttonDown("Pause");

    selectNextPress = in.buttonDown("Select Next Weapon");
    selectPrevPress = in.buttonDown("Select Previous Weapon");
    selectGrenPress = in.buttonDown("Select Next Grenade");
    selectWeap1Press = in.buttonDown("Select Weapon 1");
    selectWeap2Press = in.buttonDown("Select Weapon 2");
    selectWeap3Press = in.buttonDown("Select Weapon 3");
    selectWeap4Press = in.buttonDown("Select Weapon 4");
    selectWeap5Press = in.buttonDown("Select Weapon 5");
    selectWeap6Press = in.buttonDown("Select Weapon 6");
    selectWeap7Press = in.buttonDown("Select Weapon 7");
    selectWeap8Press = in.buttonDown("Select Weapon 8");
    selectWeap9Press = in.buttonDown("Select Weapon 9");
    selectWeap0Press = in.buttonDown("Select Weapon 0");
}
