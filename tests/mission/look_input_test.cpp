/*
 * Drives the touch and pad look chain through simulated axes and buttons, then reads back the
 * sampled input, the rig's aim angles and the drag stick. The LookInput tests set raw values on
 * the engine's input and step frames, so that the InputControl on the player samples them and the
 * SmoothMouseLook on a separate rig turns by the result. The Joystick tests call the drag handlers
 * directly and read the class-wide delta. Input values stay set until a test changes them, so the
 * order of steps within a test matters.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "mission/InputControl.h"
#include "mission/JoystickMobile.h"
#include "mission/LookAtEnemy.h"
#include "mission/SmoothMouseLook.h"
#include "platform/engine/device/device.h"
#include "platform/engine/math.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/touch/touch_controls.h"
#include "tests/mission/fixture.h"

namespace {

// A player with its sampler and touch controls; a look rig that reads them when asked for.
class LookInput : public fixture::Mission {
protected:
    // The batch is a local, so it stays open until the constructor ends and the references between
    // player, sampler and look rig are wired. The rig is a separate object from the player, which
    // is why it needs both playerObj and InputComponent.
    LookInput() {
        auto batch = engine.batch();
        auto& player = engine.create("Player");
        fps = &player.addComponent<kit::FPSPlayer>();
        touch = &player.addComponent<kit::TouchControls>();
        input = &player.addComponent<InputControl>();
        input->FPSPlayerComponent = *fps;
        input->sprintButton = *touch;
        rig = &engine.create("Rig");
        look = &rig->addComponent<SmoothMouseLook>();
        look->InputComponent = *input;
        look->playerObj = player;
    }

    eng::Input& in() { return engine.input(); }
    void frames(int n) { engine.runFrames(n); }
    // Degrees the rig looks up, and to the right of +Z.
    float pitch() const { return glm::degrees(std::asin(rig->transform().forward().y)); }
    // Forward along +Z gives 0 degrees and along +X gives 90, because x is the first argument of
    // atan2. A rig turned right therefore reads positive.
    float yaw() const {
        const glm::vec3 f = rig->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    kit::FPSPlayer* fps = nullptr;
    kit::TouchControls* touch = nullptr;
    InputControl* input = nullptr;
    eng::GameObject* rig = nullptr;
    SmoothMouseLook* look = nullptr;
};

// The stick is rescaled from the zone's edge at 0.2, so a move of 0.6 becomes (0.6 - 0.2) / 0.8 =
// 0.5 with no jump at the edge. Look input is squared with its sign kept before the zone applies:
// -0.5 becomes -0.25, then -(0.25 - 0.2) / 0.8 = -0.0625.
TEST_F(LookInput, SticksGoThroughTheDeadZoneAndTheLookCurve) {
    struct Case {
        float moveX, lookX, mouseX;
        // lookInput is the stick alone, while finalLookX also holds the mouse. In the last case
        // the stick yields 0 and the mouse's 0.3 passes without a dead zone.
        float moveInput, lookInput, finalLookX;
    };
    const Case cases[] = {
        {0.15f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},     // inside the dead zone
        {0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},      // on its edge
        {0.6f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f},      // rescaled from the edge
        {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},      // full throw
        {-1.0f, -0.5f, 0.0f, -1.0f, -0.0625f, -0.0625f},  // half throw: a quarter, then the zone
        {0.0f, 0.4f, 0.3f, 0.0f, 0.0f, 0.3f},      // 0.16 after the curve is in the zone
    };
    frames(3);  // the smoothed frame time settles on the frame time
    for (const Case& c : cases) {
        in().setAxis("Joystick Move X", c.moveX);
        in().setAxis("Joystick Look X", c.lookX);
        in().setAxis("Mouse X", c.mouseX);
        frames(1);
        SCOPED_TRACE(testing::Message() << "move " << c.moveX << " look " << c.lookX);
        EXPECT_NEAR(input->moveInput.x, c.moveInput, 1e-5f);
        EXPECT_NEAR(input->moveX, c.moveInput, 1e-5f);
        EXPECT_NEAR(input->lookInput.x, c.lookInput, 1e-5f);
        EXPECT_NEAR(input->lookX, c.finalLookX, 1e-5f);
    }
    // Comparing the two results as a ratio cancels any factor they share, so only the square law
    // is tested: half the throw gives a quarter of the value.
    EXPECT_NEAR(input->AccelerateInput(0.5f), 0.25f * input->AccelerateInput(1.0f), 1e-6f);
}

// Opposite buttons sum to 0, and the button value is then added to the rescaled stick and limited
// to -1..1. In the last case the stick's -0.6 becomes -0.5, and Right adds 1 to leave 0.5.
TEST_F(LookInput, DirectionButtonsCancelAndAddToTheStick) {
    struct Case {
        bool left, right, forward, back;
        float stickX;
        float xButton, yButton, moveX;
    };
    const Case cases[] = {
        {true, false, false, false, 0.0f, -1.0f, 0.0f, -1.0f},
        {false, true, true, false, 0.0f, 1.0f, 1.0f, 1.0f},
        {true, true, true, true, 0.0f, 0.0f, 0.0f, 0.0f},
        {true, false, false, true, -1.0f, -1.0f, -1.0f, -1.0f},  // clamped, not -2
        {false, true, false, false, -0.6f, 1.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        in().setButton("Left", c.left);
        in().setButton("Right", c.right);
        in().setButton("Forward", c.forward);
        in().setButton("Back", c.back);
        in().setAxis("Joystick Move X", c.stickX);
        frames(1);
        EXPECT_EQ(input->moveXButton, c.xButton);
        EXPECT_EQ(input->moveYButton, c.yButton);
        EXPECT_NEAR(input->moveX, c.moveX, 1e-5f);
    }
}

// The pad arrives as an axis, so a press has to be derived from the change between frames. Hold
// lasts as long as the axis is pushed, while press is true only on the frame in which that side is
// first seen.
TEST_F(LookInput, DirectionPadPressesOnTheFirstFrameOnly) {
    in().setAxis("Xbox Dpad X", 1.0f);
    frames(1);
    EXPECT_TRUE(input->xboxDpadRightHold);
    EXPECT_TRUE(input->xboxDpadRightPress);
    frames(5);
    EXPECT_TRUE(input->xboxDpadRightHold);
    EXPECT_FALSE(input->xboxDpadRightPress);

    in().setAxis("Xbox Dpad X", -1.0f);  // straight across: a press of the other side
    frames(1);
    EXPECT_TRUE(input->xboxDpadLeftPress);
    EXPECT_FALSE(input->xboxDpadRightHold);
    // A frame at the centre clears hold, press and the remembered left state, so the next push
    // counts as a new press.
    in().setAxis("Xbox Dpad X", 0.0f);
    frames(1);
    EXPECT_FALSE(input->xboxDpadLeftHold || input->xboxDpadLeftPress || input->xbdpLstate);
    in().setAxis("Xbox Dpad X", 1.0f);
    frames(1);
    EXPECT_TRUE(input->xboxDpadRightPress);

    in().setAxis("Xbox Dpad Y", 1.0f);
    frames(1);
    EXPECT_TRUE(input->xboxDpadUpPress);
    frames(1);
    EXPECT_FALSE(input->xboxDpadUpPress);
    EXPECT_TRUE(input->xboxDpadUpHold);
}

TEST_F(LookInput, ButtonsHoldAndPress) {
    in().setButton("Fire", true);
    in().setButton("Select Weapon 3", true);
    in().setButton("Use", true);
    frames(1);
    EXPECT_TRUE(input->fireHold && input->firePress && input->selectWeap3Press && input->usePress);
    frames(1);
    EXPECT_TRUE(input->fireHold);
    EXPECT_FALSE(input->firePress || input->selectWeap3Press || input->usePress);
    // Fire and Use are let go on the same frame in which the trigger goes to half. Use reports its
    // release through usePressUp, and the trigger alone is enough for zoomHold.
    in().setButton("Fire", false);
    in().setButton("Use", false);
    in().setAxis("Xbox L Trigger", 0.5f);
    frames(1);
    EXPECT_FALSE(input->fireHold);
    EXPECT_TRUE(input->usePressUp);
    EXPECT_TRUE(input->zoomHold);

    // While the player is restarting, a held Fire button is not passed on, although the button
    // itself is down.
    fps->restarting = true;
    in().setButton("Fire", true);
    frames(1);
    EXPECT_FALSE(input->fireHold);
}

// Sprint is a toggle on the touch controls that the sampler switches off again. A stick at 0.8 is
// 0.75 after the dead zone and keeps it on, but 0.2 lies on the zone's edge, counts as 0 and ends
// it. A jump ends it too, even with the stick fully forward.
TEST_F(LookInput, SprintToggleNeedsTheStickForward) {
    in().setAxis("Joystick Move Y", 0.8f);
    touch->pressSprint();
    frames(2);
    EXPECT_TRUE(touch->sprinting());
    EXPECT_TRUE(input->sprintHold);
    in().setAxis("Joystick Move Y", 0.2f);
    frames(1);
    EXPECT_FALSE(touch->sprinting());

    in().setAxis("Joystick Move Y", 1.0f);
    touch->pressSprint();
    frames(1);
    in().setButton("Jump", true);
    frames(1);
    EXPECT_FALSE(touch->sprinting());
    frames(1);

    fps->zoomed = true;
    touch->pressSprint();  // the toggle going down un-zooms
    frames(1);
    EXPECT_FALSE(fps->zoomed);
}

// The clamp applies to aim and recoil together. With a limit of 85 and a kick of 10 the aim gives
// way to 75, so inputY, their sum, stays at 85.
TEST_F(LookInput, PitchStopsAtTheClampLessTheRecoil) {
    in().setAxis("Mouse Y", 1.0f);
    frames(120);
    EXPECT_FLOAT_EQ(look->rotationY, 85.0f);
    EXPECT_NEAR(pitch(), 85.0f, 0.5f);

    look->recoilY = 10.0f;
    frames(1);
    EXPECT_FLOAT_EQ(look->rotationY, 75.0f);
    EXPECT_FLOAT_EQ(look->inputY, 85.0f);
    frames(60);
    EXPECT_NEAR(pitch(), 85.0f, 0.5f);  // the kick never carries the view past the clamp

    // A kick larger than the room left goes into the aim for good.
    in().setAxis("Mouse Y", -1.0f);
    frames(30);
    // A kick of 90 is more than the whole 85 degree limit, so it cannot be held as recoil on top
    // of an aim. It is folded into rotationY, which must still respect the clamp, and recoilY
    // returns to 0.
    look->recoilY = 90.0f;
    frames(1);
    EXPECT_FLOAT_EQ(look->recoilY, 0.0f);
    EXPECT_LE(look->rotationY, 85.0f);
}

// Each frame adds axis times sensitivity, here 0.5 * 4 = 2 degrees, so ten frames aim at 20. The
// rig lags behind that target and reaches it once the thumb rests.
TEST_F(LookInput, YawFollowsTheThumbAndTimeScaleZeroFreezes) {
    frames(1);
    in().setAxis("Mouse X", 0.5f);
    frames(10);
    EXPECT_FLOAT_EQ(look->rotationX, 10 * 0.5f * 4.0f);
    EXPECT_LT(yaw(), look->rotationX);  // smoothed: the view trails the thumb
    in().setAxis("Mouse X", 0.0f);
    frames(60);
    EXPECT_NEAR(yaw(), 20.0f, 0.01f);
    // The axis is pushed before time stops, so that a look which still read input at scale zero
    // would show up in the exact comparisons below.
    in().setAxis("Mouse X", 0.5f);

    engine.time().setTimeScale(0.0f);
    const glm::quat held = rig->transform().rotation();
    const float rotation = look->rotationX;
    frames(10);
    EXPECT_EQ(look->rotationX, rotation);
    EXPECT_EQ(rig->transform().rotation(), held);
    EXPECT_TRUE(touch->cursorVisible);
    engine.time().setTimeScale(1.0f);
    frames(1);
    EXPECT_FALSE(touch->cursorVisible);
}

// A stored setting can be any float, so setSensitivity has to turn it into a finite value above 0
// and at most kMaxSensitivity. The same rig is used for the whole list, so one NaN or infinity
// reaching rotationX would stay there and fail the later rounds too.
TEST_F(LookInput, StoredSensitivityOutOfRangeStillTurns) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float stored : {nan, inf, -inf, -3.0f, 0.0f, 1e30f}) {
        look->setSensitivity(stored);
        SCOPED_TRACE(stored);
        EXPECT_TRUE(std::isfinite(look->sensitivityAmt));
        EXPECT_GT(look->sensitivityAmt, 0.0f);
        EXPECT_LE(look->sensitivityAmt, SmoothMouseLook::kMaxSensitivity);
        in().setAxis("Mouse X", 1.0f);
        frames(5);
        in().setAxis("Mouse X", 0.0f);
        frames(1);
        const glm::quat r = rig->transform().rotation();
        EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.y));
        EXPECT_TRUE(std::isfinite(look->rotationX));
    }
    // A value inside the range is kept as it is.
    look->setSensitivity(1.5f);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, 1.5f);
}

// While an enemy is captured the look leaves the rig alone, and on release it takes the rig's
// current rotation as its new base. Without that step the view would snap back to the old aim.
TEST_F(LookInput, CapturedEnemyHandsTheViewToTheAimAssist) {
    frames(1);
    // The assist turns the rig 30 degrees; the look must not pull it back.
    LookAtEnemy::enemyCaptured = true;
    rig->transform().setRotation(eng::math::angleAxis(30.0f, glm::vec3(0, 1, 0)));
    frames(3);
    EXPECT_NEAR(yaw(), 30.0f, 1e-3f);
    EXPECT_EQ(look->rotationX, 0.0f);
    LookAtEnemy::enemyCaptured = false;
    frames(30);
    EXPECT_NEAR(yaw(), 30.0f, 1e-3f);  // re-based where the assist left it

    // With the setting off the look keeps its own aim.
    LookAtEnemy::AimAssist_ = false;
    LookAtEnemy::enemyCaptured = true;
    in().setAxis("Mouse X", 1.0f);
    frames(5);
    in().setAxis("Mouse X", 0.0f);
    frames(60);
    EXPECT_NEAR(yaw(), 50.0f, 0.5f);
    EXPECT_FALSE(std::abs(look->horizontalDelta) > 0.0f);
}

// The drag stick, on a 1280 pixel wide screen, resting at (500, 300).
class Joystick : public fixture::Mission {
protected:
    // Screen width and resting position are set before the first frame runs, since the stick's
    // range and its centre depend on them.
    JoystickMobile& make(int screenWidth, int axes = JoystickMobile::Both) {
        engine.service<eng::Device>().setScreenSize(screenWidth, 720);
        auto batch = engine.batch();
        auto& knob = engine.create("Knob");
        knob.transform().setPosition({500.0f, 300.0f, 0.0f});
        auto& stick = knob.addComponent<JoystickMobile>();
        stick.axesToUse = axes;
        return stick;
    }
};

// The range is 1280 / 8 = 160 pixels. A drag of 200 to the right stops at 160, which puts the knob
// at 660. delta.x carries the opposite sign of the drag while delta.y keeps it.
TEST_F(Joystick, DragIsClampedToAnEighthOfTheScreen) {
    auto& stick = make(1280);
    engine.runFrames(1);
    EXPECT_EQ(stick.MovementRange, 160);
    stick.OnDrag({700.0f, 300.0f});
    EXPECT_FLOAT_EQ(JoystickMobile::delta.x, -1.0f);
    EXPECT_FLOAT_EQ(stick.transform().position().x, 660.0f);
    // The fraction is cut off, not rounded: 40.7 pixels count as 40, and 40 / 160 = 0.25. The 80
    // pixels upwards give 0.5.
    stick.OnDrag({540.7f, 380.0f});  // whole pixels
    EXPECT_FLOAT_EQ(JoystickMobile::delta.x, -0.25f);
    EXPECT_FLOAT_EQ(JoystickMobile::delta.y, 0.5f);
    // Letting go must also zero the class-wide delta, otherwise its readers would go on seeing the
    // last drag.
    stick.OnPointerUp();
    EXPECT_EQ(JoystickMobile::delta, glm::vec2(0.0f));
    EXPECT_EQ(stick.transform().position(), glm::vec3(500.0f, 300.0f, 0.0f));
}

// 4 / 8 is 0 in whole pixels, so the range is held at 1 and the division by it stays defined. The
// drag of 100 to the left is clamped to one pixel and gives +1, and the 600 pixels upwards are
// dropped because only the horizontal axis is in use.
TEST_F(Joystick, OneAxisAndATinyScreen) {
    auto& stick = make(4, JoystickMobile::OnlyHorizontal);
    engine.runFrames(1);
    EXPECT_EQ(stick.MovementRange, 1);
    stick.OnDrag({400.0f, 900.0f});
    EXPECT_FLOAT_EQ(JoystickMobile::delta.x, 1.0f);
    EXPECT_FLOAT_EQ(JoystickMobile::delta.y, 0.0f);
}

}  // namespace
