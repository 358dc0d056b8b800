/*
 * Steps an engine by hand and checks how the player's aircraft, the mission rules, the chase
 * camera, the calibration screen, the propeller and a chasing aircraft behave over simulated time.
 * Tests build a small scene, feed it through the device, the joystick or the event signals, run
 * frames, then read public fields. The frame length is fixed at a thirtieth of a second, so a
 * delay in seconds becomes a known number of frames. A start event has to follow the building of
 * the aircraft and one frame, because that event moves it from idle to alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aircombat/ZorvEvents.h"
#include "aircombat/flight/AccelerationUI.h"
#include "aircombat/flight/AirCraft.h"
#include "aircombat/flight/CameraController.h"
#include "aircombat/flight/PlayerControl.h"
#include "aircombat/flight/PropellerAnimator.h"
#include "aircombat/mission/GameController.h"
#include "mission/JoystickMobile.h"
#include "platform/engine/anim/blur.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/particles.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "state/ClassWideState.h"

namespace {

// Tests write class-wide values such as JoystickMobile::delta and do not put them back themselves,
// so the fixture resets that state both before and after a test.
class Flight : public ::testing::Test {
protected:
    Flight() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.setFrameTime(1.0 / 30.0);
        ZorvEvents::OnGameEnd.connect([this] { ++gameEnds; });
    }
    // A destructor body runs before the members are destroyed, so the engine and its objects still
    // exist during this reset.
    ~Flight() override { resetClassWideState(); }

    // The gunship as the mission scenes build it, at (0, 10, 0) facing +Z.
    PlayerControl& buildAircraft() {
        // The batch object lives until the function returns, so it spans both the creation of the
        // components and the wiring of their fields below.
        auto b = engine.batch();
        auto& cam = engine.create("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<eng::Camera>();
        camera = cam.addComponent<CameraController>();
        auto& plane = engine.create("Player");
        plane.setTag("Player");
        plane.transform().setPosition({0, 10, 0});
        auto& cc = plane.addComponent<eng::CharacterController>(1.0f, 2.0f);
        auto& body = engine.create("Body", plane);
        auto& rotor = engine.create("Rotor", body);
        auto& camTarget = engine.create("CamTarget", plane);
        speedLines = engine.create("SpeedLines", plane);
        // The lines start switched off, which is the state the speed test expects before the stick
        // passes its upper threshold.
        speedLines->setActive(false);
        smoke = engine.create("Smoke", body).addComponent<eng::Particles>();
        // The smoke sizes expected later derive from this value: 1.8 is 0.9 times it and 2.4 is
        // 1.2 times it.
        smoke->startSize = 2.0f;
        engine.create("EngineSound", plane).addComponent<eng::AudioSource>("Rotor");
        auto& pc = plane.addComponent<PlayerControl>();
        pc.controller = cc;
        pc.bodyTranfrom = body;
        pc.heli_TopRotar = rotor;
        pc.camTarget = camTarget;
        pc.SpeedParticle = speedLines;
        pc.engineSmokeParticles = {smoke};
        pc.engineSmokActiveColor = {1, 0.5f, 0, 1};
        pc.engineSmokeNormalColor = {0.5f, 0.5f, 0.5f, 1};
        pc.Heli_fanRoatationValue = 360.0f;
        pc.VerticalSpeed = 1.0f;
        // The start height of 10 lies between these limits, leaving 2 units to climb and 5 to dive
        // before a limit is met.
        pc.MinYlimit = 5.0f;
        pc.MaxYlimit = 12.0f;
        aircraft = pc;
        return pc;
    }

    eng::Collider& trigger(const std::string& name, glm::vec3 at, glm::vec3 size) {
        auto& o = engine.create(name);
        o.transform().setPosition(at);
        auto& box = o.addComponent<eng::BoxCollider>(size);
        box.setTrigger(true);
        return box;
    }

    // Runs whole frames until the given time has passed, so a span that is no multiple of the
    // frame is rounded up: 0.25 s takes 8 frames, about 0.267 s. The small subtraction keeps
    // rounding in the summed clock from adding a frame, so 0.5 s stays at 15.
    void runFor(double seconds) {
        const double end = engine.time().exactTime() + seconds - 1e-9;
        while (engine.time().exactTime() < end) engine.frame();
    }

    // The player takes control after calibrating for that mode.
    PlayerControl& flying(std::int32_t mode = 70) {
        PlayerControl& pc = buildAircraft();
        // This frame brings the new aircraft to idle before the start event arrives.
        engine.frame();
        ZorvEvents::OnGameStart.emit(mode);
        return pc;
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the
    // references below it.
    eng::Engine engine;
    eng::Ref<PlayerControl> aircraft;
    eng::Ref<CameraController> camera;
    eng::Ref<eng::GameObject> speedLines;
    eng::Ref<eng::Particles> smoke;
    int gameEnds = 0;
};

// One row of the pitch table: the calibration mode, the device's y acceleration and the Vertical2
// expected from them.
struct Tilt {
    std::int32_t mode;
    float accelY;
    float vertical2;
};

TEST_F(Flight, TheForwardTiltMapsOntoPitchByTheCalibratedZero) {
    // The rows fit a line that is zero at the mode's rest tilt, reaches 1 at 0.15 from it and is
    // clamped there. In mode 70 the rest tilt is -0.75, so -0.9 gives -0.15 / 0.15 = -1, and -0.3
    // would give 3 but is held at 1. In mode 30 the rest tilt is -0.85, so -0.6 is past the limit
    // there as well.
    const Tilt cases[] = {
        {70, -0.6f, 1.0f},  {70, -0.75f, 0.0f}, {70, -0.9f, -1.0f},
        {70, -0.3f, 1.0f},  {70, -1.2f, -1.0f}, {30, -0.7f, 1.0f},
        {30, -0.85f, 0.0f}, {30, -1.0f, -1.0f}, {30, -0.6f, 1.0f},
    };
    PlayerControl& pc = flying(70);
    EXPECT_EQ(pc.selectedMode, 70);
    auto& device = engine.service<eng::Device>();
    for (const Tilt& c : cases) {
        // The mode is written directly because a second start event would not change it once the
        // aircraft is alive.
        pc.selectedMode = c.mode;
        device.setAcceleration({0.0f, c.accelY, 0.0f});
        engine.frame();
        EXPECT_NEAR(pc.Vertical2, c.vertical2, 1e-4f) << c.mode << " at " << c.accelY;
    }
    // A slight sideways tilt is no turn.
    device.setAcceleration({0.04f, -0.75f, 0.0f});
    // Half a second of frames shows that a tilt of 0.04 does not build up into a turn, whereas
    // 0.06 has an effect within one frame.
    runFor(0.5);
    EXPECT_EQ(pc.SmoothHorizontal2Value, 0.0f);
    device.setAcceleration({0.06f, -0.75f, 0.0f});
    engine.frame();
    EXPECT_GT(pc.SmoothHorizontal2Value, 0.0f);
}

TEST_F(Flight, OnlyTheFirstStartTakesControlAndAStartWithoutAModeKeepsIt) {
    PlayerControl& pc = buildAircraft();
    pc.selectedMode = 30;
    engine.frame();
    EXPECT_EQ(pc.currenPlayerState, playerStates::idle);
    ZorvEvents::OnGameStart.emit();  // the count-down's start
    EXPECT_EQ(pc.currenPlayerState, playerStates::alive);
    // A start without a mode must leave the 30 set before the first frame, since no calibration
    // choice comes with it.
    EXPECT_EQ(pc.selectedMode, 30);
    EXPECT_TRUE(pc.EngineSound && pc.EngineSound->enabled());
    ZorvEvents::OnGameEnd.emit();
    ZorvEvents::OnGameStart.emit(std::int32_t{70});  // the tutorial's, after the loss
    EXPECT_EQ(pc.currenPlayerState, playerStates::idle);
    EXPECT_EQ(pc.selectedMode, 30);
}

// The budget starts at 10 and drains at half the rate of the clock, so it lasts 10 / 0.5 = 20 s.
// After 19.9 s about 0.05 is left and the game goes on; the next 0.2 s uses that up.
TEST_F(Flight, TwentySecondsOutsideTheInnerBoundEndTheGameOnce) {
    PlayerControl& pc = flying();
    eng::Collider& inner = trigger("MissionBoundIn", {0, 0, 500}, {10, 10, 10});
    std::vector<float> clock;
    ZorvEvents::MisionInfoTimeSet.connect([&](float left) { clock.push_back(left); });
    int warnings = 0;
    ZorvEvents::MissionInfoEnable.connect([&] { ++warnings; });

    // The box sits 500 units away and the exit is delivered by hand, so the countdown begins at a
    // known frame and does not depend on where the aircraft flies.
    eng::Hooks::triggerExit(pc, inner);
    EXPECT_EQ(warnings, 1);
    runFor(19.9);
    EXPECT_EQ(gameEnds, 0);
    ASSERT_FALSE(clock.empty());
    // The first reported value already has one frame taken off: 10 - 0.5 / 30, about 9.983.
    EXPECT_NEAR(clock.front(), 10.0f - 0.5f / 30.0f, 1e-4f);
    EXPECT_GT(pc.PlayerisOutOfMission, 0.0f);
    runFor(0.2);
    EXPECT_EQ(gameEnds, 1);
    EXPECT_EQ(pc.currenPlayerState, playerStates::none);
    // Further frames with the budget spent must not raise the event again.
    runFor(2.0);
    EXPECT_EQ(gameEnds, 1);
}

TEST_F(Flight, TouchingTheInnerBoundAgainRestoresTheWholeBudget) {
    PlayerControl& pc = flying();
    eng::Collider& inner = trigger("MissionBoundIn", {0, 0, 500}, {10, 10, 10});
    eng::Hooks::triggerExit(pc, inner);
    // This uses 9.5 of the 10, leaving about 0.5, so a missing refill would end the game one
    // second later.
    runFor(19.0);
    eng::Hooks::triggerEnter(pc, inner);
    EXPECT_EQ(pc.PlayerisOutOfMission, 10.0f);
    EXPECT_FALSE(pc.IsPlayerInDanger);
    // Thirty seconds is longer than a full 20 s budget, so this proves that the countdown has
    // stopped and was not merely refilled.
    runFor(30.0);
    EXPECT_EQ(gameEnds, 0);
    EXPECT_EQ(pc.currenPlayerState, playerStates::alive);
}

TEST_F(Flight, CrossingTheOuterBoundEndsTheGameThreeTenthsLater) {
    PlayerControl& pc = flying();
    eng::Collider& outer = trigger("MissionBoundOut", {0, 0, 500}, {10, 10, 10});
    eng::Hooks::triggerExit(pc, outer);
    // The wait becomes 8 frames, about 0.267 s, which is still short of 0.3. The 3 frames after it
    // reach about 0.367 s.
    runFor(0.25);
    EXPECT_EQ(gameEnds, 0);
    runFor(0.1);
    EXPECT_EQ(gameEnds, 1);
}

TEST_F(Flight, AWonMissionIsNotLostForStrayingAfterwards) {
    PlayerControl& pc = flying();
    eng::Collider& outer = trigger("MissionBoundOut", {0, 0, 500}, {10, 10, 10});
    eng::Collider& inner = trigger("MissionBoundIn", {0, 0, 900}, {10, 10, 10});
    // The win has to come before the crossings, because the test is about exits that happen once
    // the mission is already complete.
    ZorvEvents::OnMissionComplete.emit();
    eng::Hooks::triggerExit(pc, outer);
    eng::Hooks::triggerExit(pc, inner);
    // A single frame of draining takes about 0.017, so any countdown still running would end the
    // game at once. The one second that follows also covers the outer bound's 0.3 s delay, yet
    // stays short of the 4 s after which a won aircraft goes idle.
    pc.PlayerisOutOfMission = 0.01f;
    runFor(1.0);
    EXPECT_EQ(gameEnds, 0);
    EXPECT_EQ(pc.currenPlayerState, playerStates::alive);
}

TEST_F(Flight, PausedTheAircraftHoldsStillAndSlowedOnlyTheRotorTurns) {
    PlayerControl& pc = flying();
    JoystickMobile::delta = {0.5f, 1.0f};
    engine.service<eng::Device>().setAcceleration({0.5f, -0.7f, 0.0f});
    runFor(0.5);
    const glm::vec3 at = pc.transform().position();
    const glm::quat facing = pc.transform().rotation();
    // The rotor is compared by its local rotation, so movement of the body it hangs from cannot
    // pass for spin.
    const glm::quat rotor = pc.heli_TopRotar->transform().localRotation();
    engine.time().setTimeScale(0.0f);
    // Counting frames instead of seconds keeps the loop finite even though the time scale is zero.
    engine.runFrames(30);
    EXPECT_EQ(pc.transform().position(), at);
    EXPECT_EQ(pc.transform().rotation(), facing);
    engine.time().setTimeScale(0.5f);
    engine.runFrames(30);
    // At half speed the position must still match exactly; movement comes back with the first
    // frame at full scale.
    EXPECT_EQ(pc.transform().position(), at);
    EXPECT_GT(eng::math::angle(pc.heli_TopRotar->transform().localRotation(), rotor), 1.0f);
    engine.time().setTimeScale(1.0f);
    engine.frame();
    EXPECT_NE(pc.transform().position(), at);
}

TEST_F(Flight, FullPitchClimbsToTheCeilingAndDivesToTheFloorButNoFurther) {
    PlayerControl& pc = flying(70);
    JoystickMobile::delta = {0.0f, 1.0f};
    auto& device = engine.service<eng::Device>();
    device.setAcceleration({0.0f, -0.6f, 0.0f});  // nose up
    float highest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        engine.frame();
        // The height is sampled after each frame, so an overshoot that is corrected a frame later
        // would still be caught.
        highest = std::max(highest, pc.transform().position().y);
    }
    EXPECT_LE(highest, 12.0f);
    EXPECT_FLOAT_EQ(pc.transform().position().y, 12.0f);
    EXPECT_NEAR(pc.camHeight, 4.0f, 0.01f);
    device.setAcceleration({0.0f, -0.9f, 0.0f});  // nose down
    float lowest = 100.0f;
    // The dive covers 7 units, from 12 to 5, and gets twice the frames of the 2 unit climb.
    for (int i = 0; i < 300; ++i) {
        engine.frame();
        lowest = std::min(lowest, pc.transform().position().y);
    }
    EXPECT_GE(lowest, 5.0f);
    EXPECT_FLOAT_EQ(pc.transform().position().y, 5.0f);
}

TEST_F(Flight, TheSpeedLinesComeOnAtSevenTenthsAndGoBelowSixTenths) {
    PlayerControl& pc = flying();
    engine.frame();
    EXPECT_FLOAT_EQ(smoke->startSize, 1.8f);
    // The two thresholds form a band in which the previous state holds. The stick at 0.65 is
    // therefore off on the way up, on after 0.8, and off again once 0.59 has switched the lines
    // off. Exactly 0.6 still counts as on.
    const std::pair<float, bool> steps[] = {{0.65f, false}, {0.8f, true},  {0.65f, true},
                                            {0.6f, true},   {0.59f, false}, {0.65f, false}};
    for (const auto& [stick, on] : steps) {
        JoystickMobile::delta = {0.0f, stick};
        engine.frame();
        EXPECT_EQ(speedLines->activeSelf(), on) << stick;
        // The lines stay on for three steps in a row with the size steady at 2.4, so the factor
        // applies to the original size and does not compound.
        EXPECT_FLOAT_EQ(smoke->startSize, on ? 2.4f : 1.8f) << stick;
        EXPECT_FLOAT_EQ(smoke->gravityModifier, on ? 0.0f : 0.1f) << stick;
        EXPECT_EQ(smoke->startColor, on ? pc.engineSmokActiveColor : pc.engineSmokeNormalColor);
    }
    // The sequence has three steps with the lines on but a single switch from off to on.
    EXPECT_EQ(smoke->emittedCount(), 100);
}

TEST_F(Flight, ALossHidesTheAircraftAndAContinueBringsItBackInsideTheArea) {
    eng::Ref<GameController> rules;
    {
        auto b = engine.batch();
        auto& start = engine.create("PlayerStart");
        start.transform().setPosition({0, 10, 0});
        auto& c = engine.create("GameController").addComponent<GameController>();
        c.PlayerPosition = start;
        rules = c;
        buildAircraft();  // placed in the scene, so the rules fly it
    }
    engine.frame();
    PlayerControl& pc = *aircraft;
    ASSERT_EQ(rules->PlayerScript.get(), &pc);
    ZorvEvents::OnGameStart.emit(std::int32_t{70});
    eng::Collider& inner = trigger("MissionBoundIn", {0, 0, 500}, {10, 10, 10});
    eng::Hooks::triggerExit(pc, inner);
    // Moving the aircraft far from the start point makes the return to (0, 10, 0) on respawn
    // visible.
    pc.transform().setPosition({300, 10, 300});
    runFor(21.0);
    ASSERT_EQ(gameEnds, 1);
    // A loss switches off the children and leaves the aircraft's own object active.
    EXPECT_TRUE(pc.gameObject().activeSelf());
    for (const auto& child : pc.Children) EXPECT_FALSE(child->activeSelf()) << child->name();

    ZorvEvents::OnPlayerRespawn.emit();
    // These checks run without a frame in between, so the respawn event itself must restore the
    // state, the children, the budget and the position.
    EXPECT_EQ(pc.currenPlayerState, playerStates::alive);
    for (const auto& child : pc.Children) EXPECT_TRUE(child->activeSelf()) << child->name();
    EXPECT_EQ(pc.PlayerisOutOfMission, 10.0f);
    EXPECT_EQ(pc.transform().position(), glm::vec3(0, 10, 0));
    runFor(5.0);
    EXPECT_EQ(gameEnds, 1);  // the continue is not ended at once
}

TEST_F(Flight, TheAircraftIdlesFourSecondsAfterTheMissionIsWon) {
    PlayerControl& pc = flying();
    ZorvEvents::OnMissionComplete.emit();
    runFor(3.9);
    EXPECT_EQ(pc.currenPlayerState, playerStates::alive);
    runFor(0.2);
    EXPECT_EQ(pc.currenPlayerState, playerStates::idle);
}

TEST_F(Flight, FlyingThroughTwoAreasDetectsTheMissionOnce) {
    eng::BuildList list;
    list.add("Level06", [this](eng::Engine& e) {
        auto& start = e.create("PlayerStart");
        start.transform().setPosition({0, 10, 0});
        auto& c = e.create("GameController").addComponent<GameController>();
        c.PlayerPosition = start;
        buildAircraft();
        trigger("Area_North", {0, 10, 20}, {6, 6, 2});
        trigger("Area_Far", {0, 10, 45}, {6, 6, 2});
    });
    engine.setBuildList(list);
    engine.loadScene("Level06");
    // The load is applied here, which runs the builder above and sets the aircraft member that is
    // read later.
    engine.applyPendingLoad();
    engine.frame();
    int completes = 0;
    int pickups = 0;
    ZorvEvents::OnMissionComplete.connect([&] { ++completes; });
    ZorvEvents::playSingleshotsounds.connect([&](const std::string& s) { pickups += s == "HealthPickup"; });
    ZorvEvents::OnGameStart.emit(std::int32_t{70});
    engine.service<eng::Device>().setAcceleration({0.0f, -0.75f, 0.0f});  // level
    JoystickMobile::delta = {0.0f, 1.0f};
    runFor(1.5);
    PlayerControl& pc = *aircraft;
    // One detected area adds 6 to this time, so two give 12. The mission completes with the second
    // area, not the first.
    EXPECT_EQ(pc.DetectAreaStayedTime, 6.0f);
    EXPECT_EQ(GameController::Static->DetectAreaCount, 1);
    // A detected area is found under this new name and is inactive by then, which is why the
    // search must include inactive objects.
    eng::GameObject* first = engine.find("detected", true);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->activeSelf());
    // Sending the same box in again must add neither time nor count.
    eng::Hooks::triggerEnter(pc, *first->getComponent<eng::BoxCollider>());  // entered twice
    EXPECT_EQ(pc.DetectAreaStayedTime, 6.0f);
    EXPECT_EQ(completes, 0);
    runFor(3.0);
    EXPECT_EQ(pc.DetectAreaStayedTime, 12.0f);
    EXPECT_EQ(GameController::Static->DetectAreaCount, 2);
    EXPECT_EQ(pickups, 2);
    EXPECT_EQ(completes, 1);
    // With 4.5 s flown in total, this holds only if the second area was entered by about 2.5 s.
    EXPECT_EQ(engine.find("detected", true), nullptr);  // gone 2 s after
}

TEST_F(Flight, TheChaseCameraSettlesBehindAndAboveItsTarget) {
    PlayerControl& pc = flying();
    camera->smoothStepPos = -1.0f;  // read as its size
    camera->smoothStepRot = 5.0f;
    runFor(3.0);
    const eng::Transform& target = pc.camTarget->transform();
    // The resting place is 10 units behind the target and 5 units up, measured along the camera's
    // own up axis and not the world's.
    const glm::vec3 want = target.position() + camera->transform().up() * 5.0f - target.forward() * 10.0f;
    EXPECT_LT(glm::length(camera->transform().position() - want), 0.05f);
    EXPECT_LT(eng::math::angle(camera->transform().rotation(),
                               eng::math::lookRotation(target.forward())), 1.0f);
    EXPECT_EQ(camera->smoothStepPos, 1.0f);
}

TEST_F(Flight, TheCalibrationScreenStartsTheMissionOnceWithTheChosenMode) {
    std::vector<std::int32_t> starts;
    ZorvEvents::OnGameStart.connect([&](std::int32_t m) { starts.push_back(m); });
    eng::Ref<AccelerationUI> screen;
    eng::Ref<eng::GameObject> hud, missionUi, panel, blackbg;
    eng::Ref<eng::ui::Image> on70, off70, on30, off30, shade;
    eng::Ref<eng::BlurEffect> blur;
    {
        auto b = engine.batch();
        auto& cam = engine.create("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<eng::Camera>();
        blur = cam.addComponent<eng::BlurEffect>();
        blur->setEnabled(false);
        auto& root = engine.create("Calibration");
        panel = engine.create("Accelui", root);
        blackbg = engine.create("BlackBg", root);
        shade = blackbg->addComponent<eng::ui::Image>();
        on30 = engine.create("On30", *panel).addComponent<eng::ui::Image>();
        off30 = engine.create("Off30", *panel).addComponent<eng::ui::Image>();
        on70 = engine.create("On70", *panel).addComponent<eng::ui::Image>();
        off70 = engine.create("Off70", *panel).addComponent<eng::ui::Image>();
        hud = engine.create("Hud");
        hud->setActive(false);
        missionUi = engine.create("MissionUi");
        missionUi->setActive(false);
        auto& ui = root.addComponent<AccelerationUI>();
        ui.button30 = {on30, off30};
        ui.button70 = {on70, off70};
        ui.hud = hud;
        ui.missionUi = missionUi;
        ui.Accelui = panel;
        ui.blackbg = blackbg;
        ui.HudTime = 2.0f;
        screen = ui;
    }
    // By now the backdrop has faded in to an alpha of about 0.6 and the camera blur, off in the
    // scene, has been switched on.
    runFor(1.5);
    EXPECT_NEAR(shade->alpha(), 0.6f, 0.01f);
    EXPECT_TRUE(blur->enabled());
    screen->OnButtonPressed("70");
    // Choosing a mode lights its "on" image and hides its "off" image, and does the reverse for
    // the other mode.
    EXPECT_TRUE(on70->enabled());
    EXPECT_FALSE(off70->enabled());
    EXPECT_FALSE(on30->enabled());
    EXPECT_TRUE(off30->enabled());
    // Space acts as the start button. It is held for one frame, and the start follows about a
    // second later: not yet at 0.93 s, but by 1.13 s.
    engine.input().setKey("Space", true);
    engine.frame();
    engine.input().setKey("Space", false);
    screen->OnButtonPressed("Start");  // a second press: still one start
    runFor(0.9);
    EXPECT_TRUE(starts.empty());
    runFor(0.2);
    EXPECT_EQ(starts, std::vector<std::int32_t>{70});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(missionUi->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(blur->enabled());
    runFor(2.0);
    // The HUD comes HudTime, here 2 s, after the mission UI. The screen's root is then switched
    // off while its panel and backdrop are set active again beneath it.
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(blackbg->activeSelf());
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(Flight, ThePropellerBlursWithThrottleAndStaysAModelWithoutBlurTextures) {
    eng::Ref<PropellerAnimator> prop;
    eng::Ref<eng::Renderer> model, blur;
    {
        auto b = engine.batch();
        auto& m = engine.create("Propeller");
        model = m.addComponent<eng::Renderer>();
        auto& d = engine.create("Blur");
        blur = d.addComponent<eng::Renderer>();
        auto& p = engine.create("Aircraft").addComponent<PropellerAnimator>();
        p.m_PropellorModel = m;
        p.m_PropellorBlur = d;
        prop = p;
    }
    // No frame has run yet, so the blur object was attached to the model during set-up.
    EXPECT_TRUE(blur->transform().isChildOf(model->transform()));
    prop->Throttle = 1.0f;
    engine.runFrames(3);  // no textures: no blurred disc to show
    EXPECT_TRUE(model->enabled());
    EXPECT_EQ(prop->m_PropellorBlurState, -1);

    prop->m_PropellorBlurTextures = {"Blur0", "Blur1", "Blur2"};
    // The order of the steps matters. State 0 shows the model and leaves the blur texture alone,
    // so 0.3 and 0.1 still report the "Blur1" set at 0.4. In the higher states the texture index
    // equals the state.
    const std::tuple<float, int, bool, const char*> steps[] = {
        {0.5f, 2, false, "Blur2"}, {0.4f, 1, false, "Blur1"}, {0.3f, 0, true, "Blur1"},
        {0.1f, 0, true, "Blur1"}};
    for (const auto& [throttle, state, modelShown, texture] : steps) {
        prop->Throttle = throttle;
        engine.frame();
        EXPECT_EQ(prop->m_PropellorBlurState, state) << throttle;
        EXPECT_EQ(model->enabled(), modelShown) << throttle;
        EXPECT_EQ(blur->material().texture, texture) << throttle;
    }
}

TEST_F(Flight, AChasingAircraftWithoutAPlayerWaitsAndOneWithAPlayerClosesAndFires) {
    auto& idle = engine.create("Idle").addComponent<AirCraft>();
    engine.runFrames(30);
    EXPECT_TRUE(engine.log().seen("Player transform is not assigned!"));
    EXPECT_EQ(idle.transform().position(), glm::vec3(0.0f));

    auto& player = engine.create("Target");
    // The target is 50 units away (30, 40, 50), so the chaser is still closing in when its
    // distance is checked.
    player.transform().setPosition({30, 40, 0});
    int bullets = 0;
    eng::Ref<AirCraft> chaser;
    {
        auto b = engine.batch();
        auto& c = engine.create("Chaser").addComponent<AirCraft>();
        c.playerTransform = player;
        c.fireRate = 2.0f;
        c.bulletSpawnPoint = engine.create("Muzzle", c.gameObject());
        // The builder counts bullets as they are made, separately from those still in the scene.
        // It holds a reference to a local, so it must not run after the test body ends.
        c.bulletTemplate = {"Bullet", [&bullets](eng::Engine& e) -> eng::GameObject& {
                                ++bullets;
                                return e.create("Bullet");
                            }};
        chaser = c;
    }
    runFor(2.0);
    EXPECT_NEAR(glm::length(chaser->transform().position()), 10.0f, 0.2f);  // 5 a second
    EXPECT_EQ(bullets, 4);
    runFor(2.0);
    EXPECT_EQ(bullets, 8);
    int live = 0;
    for (eng::GameObject* r : engine.roots()) live += r->name() == "Bullet";
    // At two shots a second and 3 s of life, at most 2 * 3 = 6 of the 8 fired can still exist.
    EXPECT_LE(live, 6);  // each goes 3 s after it is fired
}

}  // namespace
