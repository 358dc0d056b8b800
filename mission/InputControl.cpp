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
    const bool anyHeld = in.anyButtonHeld();
    const bool anyDown = in.anyButtonDown();
    const bool anyUp = in.anyButtonUp();
    const auto held = [&](std::string_view name) { return anyHeld && in.button(name); };
    const auto down = [&](std::string_view name) { return anyDown && in.buttonDown(name); };
    const auto up = [&](std::string_view name) { return anyUp && in.buttonUp(name); };
    kit::FPSPlayer* player = FPSPlayerComponent.get();

    const float stickForward = in.axis("Joystick Move Y");
    if (kit::TouchControls* sprint = sprintButton.get()) {
        // Sprinting needs the stick pushed forward; zooming or jumping ends it too.
        if (stickForward <= 0.2f || down("Zoom") || down("Jump")) sprint->touchSprintReset();
    }
    if (player && down("Sprint")) player->zoomed = false;

    if (!player || player->restarting) {
        fireHold = false;
        return;
    }

    leftHold = held("Left");
    rightHold = held("Right");
    forwardHold = held("Forward");
    backHold = held("Back");
    moveXButton = leftHold == rightHold ? 0.0f : (leftHold ? -1.0f : 1.0f);
    moveYButton = forwardHold == backHold ? 0.0f : (forwardHold ? 1.0f : -1.0f);

    moveInput = applyDeadzone({in.axis("Joystick Move X"), stickForward});
    lookInput = applyDeadzone({AccelerateInput(in.axis("Joystick Look X")),
                               AccelerateInput(in.axis("Joystick Look Y"))});

    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    lookX = in.axis("Mouse X") + lookInput.x;
    lookY = in.axis("Mouse Y") + lookInput.y;

    fireHold = in.axis("Xbox R Trigger") > 0.1f || held("Fire");
    zoomHold = in.axis("Xbox L Trigger") > 0.1f || held("Zoom");

    samplePadAxis(in.axis("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress,
                  xboxDpadRightPress, xbdpLstate, xbdpRstate);
    samplePadAxis(in.axis("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress,
                  xboxDpadUpPress, xbdpDstate, xbdpUstate);

    mouseWheel = in.axis("Mouse Scroll Wheel");

    jumpHold = held("Jump");
    crouchHold = held("Crouch");
    proneHold = held("Prone");
    sprintHold = held("Sprint");
    leanLeftHold = held("Lean Left");
    leanRightHold = held("Lean Right");
    useHold = held("Use");
    toggleCameraHold = held("Toggle Camera");
    grenadeHold = held("Throw Grenade");
    usePressUp = up("Use");

    firePress = down("Fire");
    zoomPress = down("Zoom");
    reloadPress = down("Reload");
    fireModePress = down("Fire Mode");
    jumpPress = down("Jump");
    usePress = down("Use");
    toggleCameraDown = down("Toggle Camera");
    meleePress = down("Melee Attack");
    flashlightPress = down("Toggle Flashlight");
    holsterPress = down("Holster Weapon");
    dropPress = down("Drop Weapon");
    bulletTimePress = down("Bullet Time");
    deadzonePress = down("Toggle Deadzone Aiming");
    helpPress = down("Help");
    menuPress = down("Main Menu");
    pausePress = down("Pause");
    selectNextPress = down("Select Next Weapon");
    selectPrevPress = down("Select Previous Weapon");
    selectGrenPress = down("Select Next Grenade");
    selectWeap1Press = down("Select Weapon 1");
    selectWeap2Press = down("Select Weapon 2");
    selectWeap3Press = down("Select Weapon 3");
    selectWeap4Press = down("Select Weapon 4");
    selectWeap5Press = down("Select Weapon 5");
    selectWeap6Press = down("Select Weapon 6");
    selectWeap7Press = down("Select Weapon 7");
    selectWeap8Press = down("Select Weapon 8");
    selectWeap9Press = down("Select Weapon 9");
    selectWeap0Press = down("Select Weapon 0");
}
