/*
 * Runs the player's aircraft as a small state machine: update() only spins the rotor while idle,
 * flies while alive, and raises the game end once when dead. Hub events and trigger volumes change
 * that state. fly() reads stick and tilt, smooths them, and applies pitch, turn, lean, movement,
 * view and camera height in that order. A mission can be lost by draining the out-of-area budget,
 * by leaving the outer bound or by a game end raised elsewhere, and lost_ and won_ keep the first
 * two from ending it twice.
 */
#include "aircombat/flight/PlayerControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "aircombat/flight/AccelerometerMovement.h"
#include "aircombat/flight/CameraController.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/mission/GameController.h"
#include "mission/JoystickMobile.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/particles.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/character_controller.h"
#include "platform/engine/transform.h"

namespace {

using eng::math::Vec3;

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// An event with no listeners is skipped rather than emitted.
void raise(ZorvEvent& event, const ZorvPayload& payload = {}) {
    if (!event.empty()) event.emit(payload);
}

// Depth first, each child ahead of its own children. The root is left out, so switching the
// collected objects off does not switch off the object that holds this component.
void collect(eng::Transform& t, std::vector<eng::Ref<eng::GameObject>>& out) {
    for (eng::Transform* child : t.children()) {
        out.emplace_back(child->gameObject());
        collect(*child, out);
    }
}

}  // namespace

void PlayerControl::awake() {
    // invoke() finds these by name, so the strings must match those in OnMissionComplete() and
    // onTriggerExit().
    operation("ToIdle", [this] { currenPlayerState = playerStates::idle; });
    operation("OuterBoundLeft", [this] { leftOuterBound(); });
}

void PlayerControl::onEnable() {
    AccelScript = engine().findObjectOfType<AccelerometerMovement>();
    engine().service<eng::Device>().setTargetFrameRate(30);
    // The order matters: onDisable() disconnects each id by its index.
    hub_ = {
        ZorvEvents::OnGameStart.connect(*this, [this](const ZorvPayload& p) { OnGameStart(p); }),
        ZorvEvents::OnPlayerRespawn.connect(*this, [this] { OnPlayerRespawn(); }),
        ZorvEvents::OnGameEnd.connect(*this, [this] { OnGameEnd(); }),
        ZorvEvents::OnMissionComplete.connect(*this, [this] { OnMissionComplete(); }),
    };
    // Emptied first, or enabling again would list each child twice.
    Children.clear();
    collect(transform(), Children);
    playerCam = engine().findObjectOfType<eng::Camera>();
    // The last assigned smoke sets the base size for them all; start() and speedEffect() scale
    // from it.
    for (const auto& smoke : engineSmokeParticles)
        if (smoke) engineParticleSize = smoke->startSize;
}

void PlayerControl::onDisable() {
    // After a disconnect hub_ is empty, so a second call returns here instead of indexing past the
    // end.
    if (hub_.size() != 4) return;
    ZorvEvents::OnGameStart.disconnect(hub_[0]);
    ZorvEvents::OnPlayerRespawn.disconnect(hub_[1]);
    ZorvEvents::OnGameEnd.disconnect(hub_[2]);
    ZorvEvents::OnMissionComplete.disconnect(hub_[3]);
    hub_.clear();
}

void PlayerControl::start() {
    thisTranfrom = &transform();
    EngineSound = gameObject().getComponentInChildren<eng::AudioSource>(true);
    // The engine stays silent until OnGameStart() enables it.
    if (EngineSound) EngineSound->setEnabled(false);
    CamScript = engine().findObjectOfType<CameraController>();
    if (CamScript) CamScript->target = camTarget;
    for (const auto& smoke : engineSmokeParticles) {
        if (!smoke) continue;
        smoke->startSize = engineParticleSize * 0.9f;
        smoke->startColor = engineSmokeNormalColor;
        smoke->gravityModifier = 0.1f;
    }
}

void PlayerControl::update() {
    const float dt = engine().time().deltaTime();
    switch (currenPlayerState) {
        case playerStates::idle: spinRotor(dt); break;
        case playerStates::alive:
            spinRotor(dt);
            // Paused or slowed, the aircraft holds still.
            if (engine().time().timeScale() == 1.0f) fly(dt);
            outOfArea(dt);
            break;
        case playerStates::dead:
            raise(ZorvEvents::OnGameEnd);
            // Leaving dead right after the raise keeps the loss from being raised again next
            // frame.
            currenPlayerState = playerStates::none;
            break;
        case playerStates::none: break;
    }
}

void PlayerControl::lateUpdate() {
    if (CamScript) CamScript->LateCamUpdate();
}

void PlayerControl::spinRotor(float dt) {
    if (heli_TopRotar) {
        // Full back on the stick gives a factor of 0.5, centred 0.75 and full forward 1.0, so the
        // rotor never stops while it is being spun.
        const float degrees = dt * Heli_fanRoatationValue * (0.25f * (Vertical1 + 1.0f) + 0.5f);
        heli_TopRotar->transform().rotate(eng::math::angleAxis(degrees, Vec3(0, 0, 1)));
    }
    // Pitch varies around 1: full forward with half strafe and level tilt gives 0.1 - 0.05 - 0 + 1
    // = 1.05.
    if (EngineSound)
        EngineSound->setPitch(Vertical1 / 10.0f - std::fabs(horizontal1 / 10.0f) -
                              Vertical2 / 10.0f + 1.0f);
}

// Runs once a frame while alive and at normal time scale. The order matters: the smoothed values
// feed every step after them, the height limit comes after the move, and the camera target comes
// last.
void PlayerControl::fly(float dt) {
    eng::Transform& self = transform();
    eng::Input& input = engine().input();
    // Read as the touch controls give them; the stick and tilt below replace them.
    horizontal1 = input.axis("Horizontal");
    Vertical1 = input.axis("Vertical");
    horizontal2 = input.axis("Horizontal2");
    Vertical2 = input.axis("Vertical2");
    // Keeps the axis value before the tilt overwrites Vertical2.
    rawVertical2 = -Vertical2;

    horizontal1 = -JoystickMobile::delta.x;
    Vertical1 = JoystickMobile::delta.y;

    const float now = engine().time().time();
    // Samples are taken more than 10 ms apart; between them smoothAccel keeps its last reading.
    if (now - lastInputTime > 0.01f) {
        const Vec3 a = engine().service<eng::Device>().acceleration();
        horizontal2 = a.x;
        smoothAccel = a.y;
        lastInputTime = now;
    }
    // The tilt the player chose on the calibration screen reads as level.
    const float zero = selectedMode == 30 ? 0.7f : 0.6f;
    const float span = selectedMode == 30 ? -0.3f : -0.29999995f;
    // Maps the tilt onto 1 to -1. In mode 30 a reading of -0.7 gives 1, -0.85 gives 0 and -1.0
    // gives -1; in other modes the same three points are -0.6, -0.75 and -0.9.
    Vertical2 = std::clamp(1.0f - 2.0f * (smoothAccel + zero) / span, -1.0f, 1.0f);

    // The clamp stops a long frame from overshooting the goal. With a rate of 10 at 30 frames a
    // second, each value closes a third of its gap per frame.
    const float t = std::clamp(dt * smoothLerpVal, 0.0f, 1.0f);
    // A dead zone: sideways tilt under 0.05 counts as none, so a phone held nearly level does not
    // drift the heading.
    const float turn = std::fabs(horizontal2) < 0.05f ? 0.0f : horizontal2;
    SmoothHorizontal2Value += (turn - SmoothHorizontal2Value) * t;
    smoothVertical1Value += (Vertical1 - smoothVertical1Value) * t;
    SmoothHorizontal1Value += (horizontal1 - SmoothHorizontal1Value) * t;
    RemapVertical2 += (Vertical2 - RemapVertical2) * t;

    // Pitch.
    const Vec3 e = eng::math::eulerDegrees(self.rotation());
    // Full tilt aims at 30 degrees with the default bendXAngle; yaw and roll are carried over
    // unchanged.
    self.setRotation(eng::math::slerp(
        self.rotation(), eng::math::fromEulerDegrees({-bendXAngle * RemapVertical2, e.y, e.z}),
        dt));

    // Turn about the vertical through a point above the aircraft.
    SmoothRotationValue += (2.0f * SmoothHorizontal2Value - SmoothRotationValue) *
                           std::clamp(50.0f * dt, 0.0f, 1.0f);
    {
        // An angle per frame, not per second. Tilt held at 1 brings SmoothRotationValue to 2,
        // hence 4 degrees a frame, or 120 degrees a second at 30 frames. A different frame rate
        // changes the turning speed.
        const eng::math::Quat q =
            eng::math::angleAxis(2.0f * SmoothRotationValue, Vec3(0, 1, 0));
        // The pivot lies straight above, so the offset (0, -10, 0) is on the rotation axis: the
        // heading changes and the position stays put.
        const Vec3 pivot = self.position() + Vec3(0, 10, 0);
        self.setPositionAndRotation(pivot + q * (self.position() - pivot), q * self.rotation());
    }

    // The body leans into the stick and bobs gently.
    bendX = std::clamp(25.0f * smoothVertical1Value + 25.0f * RemapVertical2, -12.0f, 12.0f);
    // The limit is reached early: a sideways tilt of 0.4 alone already gives -20 degrees.
    bendZ = std::clamp(-50.0f * SmoothHorizontal2Value - 50.0f * SmoothHorizontal1Value, -20.0f,
                       20.0f);
    // Noise of about 0..1 becomes about -1..1: up to a degree of nod below, and up to 0.4 units of
    // rise and fall through n / 2.5.
    const float n = 2.0f * eng::math::perlin(0.0f, engine().time().timeSinceLevelLoad()) - 1.0f;
    if (bodyTranfrom) {
        eng::Transform& body = bodyTranfrom->transform();
        body.setLocalRotation(eng::math::slerp(
            body.localRotation(), eng::math::fromEulerDegrees({n + bendX, 0.0f, bendZ}),
            10.0f * dt));
        body.setLocalPosition({0.0f, n / 2.5f, 0.0f});
    }

    // A step a frame, as the game was tuned at its 30 frames a second.
    const Vec3 step = self.right() * SmoothHorizontal1Value * HorizontalSpeed +
                      self.forward() * smoothVertical1Value * VerticalSpeed;
    // With a controller assigned the step goes through move(); otherwise the transform is shifted
    // directly.
    if (controller)
        controller->move(step);
    else
        self.translate(step);

    if (playerCam) {
        const float fov = playerCam->fieldOfView();
        // Pushing forward narrows the view and pulling back widens it: from 55, full forward aims
        // at 49 and full back at 61.
        const float goal = static_cast<float>(cameraFov) - 6.0f * Vertical1;
        playerCam->setFieldOfView(fov + (goal - fov) * std::clamp(dt, 0.0f, 1.0f));
    }

    Vec3 p = self.position();
    // Applied after the move, so whatever height the step reached ends the frame within the
    // limits.
    p.y = std::clamp(p.y, MinYlimit, MaxYlimit);
    self.setPosition(p);

    speedEffect();

    camHeight = 4.0f * RemapVertical2;
    if (camTarget) {
        eng::Transform& cam = camTarget->transform();
        const Vec3 lp = cam.localPosition();
        // The target glides at up to 10 units a second towards the new height and camZoffset,
        // keeping its local x.
        const Vec3 moved = eng::math::moveTowards(lp, {lp.x, camHeight, camZoffset}, 10.0f * dt);
        cam.setLocalPosition(moved);
        const Vec3 ce = eng::math::eulerDegrees(cam.localRotation());
        // This works out as 5 degrees per unit of height: y = 4 gives 10 / 12 * 60 - 30 = 20, and
        // y = 0 gives level.
        cam.setLocalRotation(
            eng::math::fromEulerDegrees({(moved.y + 6.0f) / 12.0f * 60.0f - 30.0f, ce.y, ce.z}));
    }
    raise(ZorvEvents::UpdateHeightUi, camHeight);
}

void PlayerControl::speedEffect() {
    if (!SpeedParticle) return;
    // On at 0.7 and off below 0.6, so a stick held near the line does not flicker it.
    if (Vertical1 >= 0.7f && !SpeedParticle->activeSelf()) {
        // activeSelf() doubles as the on/off memory, so the burst of 100 particles comes once per
        // switch and not every frame.
        SpeedParticle->setActive(true);
        for (const auto& smoke : engineSmokeParticles) {
            if (!smoke) continue;
            smoke->emit(100);
            smoke->gravityModifier = 0.0f;
            smoke->startSize = engineParticleSize * 1.2f;
            smoke->startColor = engineSmokActiveColor;
        }
    } else if (Vertical1 < 0.6f && SpeedParticle->activeSelf()) {
        SpeedParticle->setActive(false);
        for (const auto& smoke : engineSmokeParticles) {
            if (!smoke) continue;
            smoke->startSize = engineParticleSize * 0.9f;
            smoke->startColor = engineSmokeNormalColor;
            smoke->gravityModifier = 0.1f;
        }
    }
}

void PlayerControl::outOfArea(float dt) {
    if (!IsPlayerInDanger) return;
    // Half a unit drains per second, so the full budget of 10 lasts 20 seconds outside.
    PlayerisOutOfMission -= 0.5f * dt;
    raise(ZorvEvents::MisionInfoTimeSet, PlayerisOutOfMission);
    // A won mission is not lost afterwards for straying.
    if (PlayerisOutOfMission <= 0.0f && !decided()) currenPlayerState = playerStates::dead;
}

void PlayerControl::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& o = other.gameObject();
    const std::string& name = o.name();
    if (contains(name, "MissionBoundIn")) {
        PlayerisOutOfMission = 10.0f;
        // Coming back in restores the whole budget, however little was left.
        IsPlayerInDanger = false;
        raise(ZorvEvents::MissionInfoDisable);
    } else if (contains(name, "Area")) {
        detectArea(o);
    }
}

void PlayerControl::onTriggerExit(eng::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (contains(name, "MissionBoundIn")) {
        IsPlayerInDanger = true;
        raise(ZorvEvents::MissionInfoEnable);
    } else if (contains(name, "MissionBoundOut")) {
        // The short delay leaves time for a respawn to cancel it, and leftOuterBound() checks the
        // state again when it runs.
        invoke("OuterBoundLeft", 0.3f);
    }
}

void PlayerControl::leftOuterBound() {
    // Only a mission still being flown can be lost this way.
    if (currenPlayerState == playerStates::alive && !decided()) raise(ZorvEvents::OnGameEnd);
}

// Counts first and raises OnEnemyDestroyed after, so listeners see the new total. The new name no
// longer contains "Area", which is what onTriggerEnter() looks for, and the object is hidden now
// and destroyed two seconds later.
void PlayerControl::detectArea(eng::GameObject& area) {
    if (GameController::Static) ++GameController::Static->DetectAreaCount;
    // Renamed so it cannot count twice.
    area.setName("detected");
    raise(ZorvEvents::OnEnemyDestroyed);
    DetectAreaStayedTime += 6.0f;
    raise(ZorvEvents::playSingleshotsounds, std::string("HealthPickup"));
    area.setActive(false);
    engine().destroy(&area, 2.0f);
}

void PlayerControl::setChildrenActive(bool active) {
    // A child destroyed since onEnable() reads as null and is passed over.
    for (const auto& child : Children)
        if (child) child->setActive(active);
}

void PlayerControl::OnGameStart(const ZorvPayload& sender) {
    // The calibration screen, the count-down and the tutorial may each start the mission;
    // only the first start of the scene takes control, and none revives a lost aircraft.
    if (started_) return;
    started_ = true;
    currenPlayerState = playerStates::alive;
    // A payload that holds no int32 leaves selectedMode as it was.
    if (const auto* mode = std::get_if<std::int32_t>(&sender)) selectedMode = *mode;
    Vertical2 = 0.1f;
    if (EngineSound) EngineSound->setEnabled(true);
    raise(ZorvEvents::playloopsounds, std::string("BG_MUSIC"));
}

// Puts a lost aircraft back in play: children shown, boundary state reset, start pose restored,
// health refilled, and only then control returned. Setting started_ also makes a later OnGameStart
// do nothing.
void PlayerControl::OnPlayerRespawn() {
    raise(ZorvEvents::playloopsounds, std::string("BG_MUSIC"));
    setChildrenActive(true);
    // Back inside the area with a full budget, or an out-of-area loss would end the paid-for
    // continue at once.
    cancelInvoke("OuterBoundLeft");
    PlayerisOutOfMission = 10.0f;
    IsPlayerInDanger = false;
    // Without a controller or a start position, it carries on from where it was lost.
    if (GameController::Static && GameController::Static->PlayerPosition) {
        const eng::Transform& start = GameController::Static->PlayerPosition->transform();
        transform().setPositionAndRotation(start.position(), start.rotation());
    }
    if (auto* health = gameObject().getComponent<HealthController>()) health->Revive();
    lost_ = false;
    started_ = true;
    currenPlayerState = playerStates::alive;
}

void PlayerControl::OnGameEnd() {
    // Makes decided() true, so neither the area budget nor a pending outer-bound check can end the
    // mission again.
    lost_ = true;
    currenPlayerState = playerStates::idle;
    setChildrenActive(false);
}

void PlayerControl::OnMissionComplete() {
    won_ = true;
    // Control lasts four more seconds after a win; won_ already blocks a boundary loss during that
    // time.
    invoke("ToIdle", 4.0f);
}
