/*
 * Holds one frame's input as plain public fields that other components read directly. The frame
 * update does nothing but call sample(), which is public so that the same pass can also be run
 * from outside the component. SmoothMouseLook, for example, takes lookX and lookY from here and
 * uses the refs to reach the touch controls and the walker.
 */
#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace kit {
// Forward declarations are enough for the refs below; a source file that dereferences them must
// include the kit headers itself, as SmoothMouseLook.cpp does.
class FPSPlayer;
class FPSWalker;
class TouchControls;
}  // namespace kit

// The touch controls sampled once a frame into plain values that the player, the weapons and
// the camera read. "Hold" is held now, "Press" went down this frame.
class InputControl : public eng::Component {
public:
    // Refers to the whole touch control set, not to one button: SmoothMouseLook sets the cursor's
    // visible and locked flags through it.
    eng::Ref<kit::TouchControls> sprintButton;
    eng::Ref<kit::FPSPlayer> FPSPlayerComponent;
    // SmoothMouseLook copies playerMovedTime from this walker each running frame to decide whether
    // to smooth the view.
    eng::Ref<kit::FPSWalker> fPSBodyWalker;

    // The flags start false and the axes at zero, so a reader that runs before the first sample
    // sees no input.
    bool fireHold = false;
    bool firePress = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool jumpHold = false;
    bool jumpPress = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useHold = false;
    bool usePress = false;
    bool usePressUp = false;
    bool toggleCameraHold = false;
    bool toggleCameraDown = false;
    bool grenadeHold = false;
    bool deadzonePress = false;
    bool meleePress = false;
    bool flashlightPress = false;
    bool holsterPress = false;
    bool dropPress = false;
    bool bulletTimePress = false;
    bool moveHold = false;
    bool movePress = false;
    bool throwHold = false;
    bool helpPress = false;
    bool menuPress = false;
    bool pausePress = false;
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool selectGrenPress = false;
    bool selectWeap1Press = false;
    bool selectWeap2Press = false;
    bool selectWeap3Press = false;
    bool selectWeap4Press = false;
    bool selectWeap5Press = false;
    bool selectWeap6Press = false;
    bool selectWeap7Press = false;
    bool selectWeap8Press = false;
    bool selectWeap9Press = false;
    bool selectWeap0Press = false;
    float mouseWheel = 0.0f;
    bool leftHold = false;
    bool rightHold = false;
    bool forwardHold = false;
    bool backHold = false;
    float moveXButton = 0.0f;
    float moveYButton = 0.0f;
    float deadzone = 0.2f;
    glm::vec2 moveInput{0.0f};
    glm::vec2 lookInput{0.0f};
    float moveX = 0.0f;
    float moveY = 0.0f;
    // SmoothMouseLook multiplies lookX and lookY by its sensitivity and the time scale, so these
    // are raw amounts, not degrees.
    float lookX = 0.0f;
    float lookY = 0.0f;
    bool xboxDpadLeftHold = false;
    bool xboxDpadRightHold = false;
    bool xboxDpadUpHold = false;
    bool xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false;
    bool xboxDpadRightPress = false;
    bool xboxDpadUpPress = false;
    bool xboxDpadDownPress = false;
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;

    // Sprinting needs the stick pushed forward.
    void resetSprintButton();
    void onZoom();
    // A square response: half a throw gives a quarter of the speed.
    float AccelerateInput(float input) const;
    // The whole sampling pass, as the frame runs it.
    void sample();

protected:
    void update() override { sample(); }

private:
    // Takes a copy and is const, so the result is only the returned vector and the stored fields
    // stay as they were.
    glm::vec2 applyDeadzone(glm::vec2 v) const;
    void releaseSprint();
    // Results come out through the references: a hold, a press and a state flag for each end of
    // the axis, so one call serves two opposite directions.
    void samplePadAxis(float value, bool& negHold, bool& posHold, bool& negPress, bool& posPress,
                       bool& negState, bool& posState);
};
