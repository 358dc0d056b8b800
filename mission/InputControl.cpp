/*
 * Turns the engine's raw buttons and axes into the flags and values that the player's controls
 * read. One call of sample() takes a whole reading: it settles sprint and zoom first, stops early
 * without an active player, then fills the button flags from two name tables and finally combines
 * keys, sticks, triggers and pad. Press flags hold for a single reading, so sample() is meant to
 * run once per frame. The sprint helpers can also be called on their own.
 */
#include "mission/InputControl.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>

#include "platform/engine/engine.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/touch/touch_controls.h"

void InputControl::releaseSprint() {
    if (sprintButton) sprintButton->touchSprintReset();
}

void InputControl::resetSprintButton() {
    // The same limit as in sample(): a stick at exactly 0.2 already ends the sprint.
    if (engine().input().axis("Joystick Move Y") <= 0.2f) releaseSprint();
}


void InputControl::onZoom() { releaseSprint(); }

// Squares the input but keeps its sign, giving finer control near the centre: 0.5 becomes 0.25 and
// -0.5 becomes -0.25 at 60 frames per second. The time factor is 1 at that rate and 2 at 30.
float InputControl::AccelerateInput(float input) const {
    return input * std::abs(input) * engine().time().smoothDeltaTime() * 60.0f;
}

// Works on the stick's length, so the direction is kept, and rescales the rest to start from 0 at
// the edge. With a dead zone of 0.25, a length of 0.625 gives 0.375 / 0.75 = 0.5. The zero-length
// test prevents a division by zero when the dead zone is 0.
glm::vec2 InputControl::applyDeadzone(glm::vec2 v) const {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A dead zone of 1 or more leaves nothing to scale into.
    if (length < deadzone || length <= 0.0f || deadzone >= 1.0f) return glm::vec2(0.0f);
    return v / length * ((length - deadzone) / (1.0f - deadzone));
}

// The two state flags carry the previous reading, which makes a press last one call: values 1, 1,
// 0 give posPress true, false, false. Each press must therefore be worked out before its state is
// overwritten.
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
        // Clearing the states at rest lets the next push count as a new press.
        negHold = posHold = negPress = posPress = negState = posState = false;
    }
}

namespace {

using Flag = bool InputControl::*;
struct Named {
    std::string_view name;
    Flag flag;
};

// Buttons read as held, and as gone down this frame, by name.
constexpr Named kHolds[] = {
    {"Back", &InputControl::backHold},
    {"Crouch", &InputControl::crouchHold},
    {"Forward", &InputControl::forwardHold},
    {"Jump", &InputControl::jumpHold},
    {"Lean Left", &InputControl::leanLeftHold},
    {"Lean Right", &InputControl::leanRightHold},
    {"Left", &InputControl::leftHold},
    {"Prone", &InputControl::proneHold},
    {"Right", &InputControl::rightHold},
    {"Sprint", &InputControl::sprintHold},
    {"Throw Grenade", &InputControl::grenadeHold},
    {"Toggle Camera", &InputControl::toggleCameraHold},
    {"Use", &InputControl::useHold},
};
constexpr Named kPresses[] = {
    {"Bullet Time", &InputControl::bulletTimePress},
    {"Drop Weapon", &InputControl::dropPress},
    {"Fire", &InputControl::firePress},
    {"Fire Mode", &InputControl::fireModePress},
    {"Help", &InputControl::helpPress},
    {"Holster Weapon", &InputControl::holsterPress},
    {"Jump", &InputControl::jumpPress},
    {"Main Menu", &InputControl::menuPress},
    {"Melee Attack", &InputControl::meleePress},
    {"Pause", &InputControl::pausePress},
    {"Reload", &InputControl::reloadPress},
    {"Select Next Grenade", &InputControl::selectGrenPress},
    {"Select Next Weapon", &InputControl::selectNextPress},
    {"Select Previous Weapon", &InputControl::selectPrevPress},
    {"Select Weapon 0", &InputControl::selectWeap0Press},
    {"Select Weapon 1", &InputControl::selectWeap1Press},
    {"Select Weapon 2", &InputControl::selectWeap2Press},
    {"Select Weapon 3", &InputControl::selectWeap3Press},
    {"Select Weapon 4", &InputControl::selectWeap4Press},
    {"Select Weapon 5", &InputControl::selectWeap5Press},
    {"Select Weapon 6", &InputControl::selectWeap6Press},
    {"Select Weapon 7", &InputControl::selectWeap7Press},
    {"Select Weapon 8", &InputControl::selectWeap8Press},
    {"Select Weapon 9", &InputControl::selectWeap9Press},
    {"Toggle Camera", &InputControl::toggleCameraDown},
    {"Toggle Deadzone Aiming", &InputControl::deadzonePress},
    {"Toggle Flashlight", &InputControl::flashlightPress},
    {"Use", &InputControl::usePress},
    {"Zoom", &InputControl::zoomPress},
};

constexpr bool byName(const Named& a, const Named& b) { return a.name < b.name; }
// The binary search in readFlags needs name order, so an entry added out of place stops the build.
static_assert(std::is_sorted(std::begin(kHolds), std::end(kHolds), byName));
static_assert(std::is_sorted(std::begin(kPresses), std::end(kPresses), byName));

// Every flag of the table false, then true for each name in the set: the work follows what
// is pressed, not how many names there are.
template <std::size_t N>
void readFlags(InputControl& self, const Named (&table)[N],
               const std::set<std::string, std::less<>>& names) {
    for (const Named& n : table) self.*(n.flag) = false;
    for (const std::string& name : names) {
        const auto* at = std::lower_bound(std::begin(table), std::end(table), name,
                                          [](const Named& n, const std::string& s) { return n.name < s; });
        // Names missing from the table match nothing, and entries sharing a name would all be set.
        for (; at != std::end(table) && at->name == name; ++at) self.*(at->flag) = true;
    }
}

}  // namespace

void InputControl::sample() {
    const eng::Input& in = engine().input();
    const auto& down = in.downButtons();
    kit::FPSPlayer* player = FPSPlayerComponent.get();

    const float stickForward = in.axis("Joystick Move Y");
    if (kit::TouchControls* sprint = sprintButton.get()) {
        // Sprinting needs the stick pushed forward; zooming or jumping ends it too.
        if (stickForward <= 0.2f || down.contains("Zoom") || down.contains("Jump"))
            sprint->touchSprintReset();
    }
    if (player && down.contains("Sprint")) player->zoomed = false;

    // Without an active player fireHold is cleared, so firing does not carry on through a restart;
    // the other fields keep their last reading.
    if (!player || player->restarting) {
        fireHold = false;
        return;
    }

    readFlags(*this, kHolds, in.heldButtons());
    readFlags(*this, kPresses, down);
    usePressUp = in.upButtons().contains("Use");

    // Opposite keys held together cancel to 0.
    moveXButton = leftHold == rightHold ? 0.0f : (leftHold ? -1.0f : 1.0f);
    moveYButton = forwardHold == backHold ? 0.0f : (forwardHold ? 1.0f : -1.0f);

    moveInput = applyDeadzone({in.axis("Joystick Move X"), stickForward});
    // The curve is applied before the dead zone, so the dead zone is compared with the accelerated
    // values, not the raw stick.
    lookInput = applyDeadzone({AccelerateInput(in.axis("Joystick Look X")),
                               AccelerateInput(in.axis("Joystick Look Y"))});

    // Key and stick add up within -1 to 1: a key at 1 with the stick at 0.6 stays 1.
    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    lookX = in.axis("Mouse X") + lookInput.x;
    lookY = in.axis("Mouse Y") + lookInput.y;

    const auto& held = in.heldButtons();
    // Fire and Zoom are absent from kHolds because a trigger past 0.1 counts as holding them too.
    fireHold = in.axis("Xbox R Trigger") > 0.1f || (!held.empty() && held.contains("Fire"));
    zoomHold = in.axis("Xbox L Trigger") > 0.1f || (!held.empty() && held.contains("Zoom"));

    samplePadAxis(in.axis("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress,
                  xboxDpadRightPress, xbdpLstate, xbdpRstate);
    // The negative direction is passed first, so a positive Y means up.
    samplePadAxis(in.axis("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress,
                  xboxDpadUpPress, xbdpDstate, xbdpUstate);

    mouseWheel = in.axis("Mouse Scroll Wheel");
}
