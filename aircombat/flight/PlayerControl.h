/*
 * Holds the flight state that the hub handlers, trigger callbacks and frame updates share. Raw
 * inputs such as Vertical1 have smoothed partners such as smoothVertical1Value: movement and lean
 * use the smoothed ones, while rotor, sound and view react to the raw ones.
 */
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class AudioSource;
class Camera;
class CharacterController;
class GameObject;
class Particles;
class Rigidbody;
class Transform;
}  // namespace eng
class AccelerometerMovement;
class CameraController;

// In idle only the rotor and engine pitch run; alive adds flight and the area check; dead lasts
// for one update, which raises the game end; in none update() does nothing.
enum class playerStates : std::int32_t { idle = 0, alive = 1, dead = 2, none = 3 };

// Flies the player's gunship from the on-screen stick (strafe, forward and back) and the
// phone's tilt (turn, pitch and camera height), keeps it inside the mission area and follows
// the hub's game events.
class PlayerControl : public eng::Component {
public:
    // Both speeds are units per frame at full stick, not per second.
    float VerticalSpeed = 1.0f;
    float HorizontalSpeed = 1.0f;
    playerStates currenPlayerState = playerStates::idle;
    // Leans and bobs in local space, so the visual sway does not disturb the flight heading.
    eng::Ref<eng::GameObject> bodyTranfrom;
    eng::Transform* thisTranfrom = nullptr;
    eng::Ref<eng::Rigidbody> rigidBody;
    bool useAcceleometer = false;
    eng::Ref<eng::Camera> playerCam;
    std::int32_t cameraFov = 55;
    bool IsPlayerInDanger = false;
    // A budget rather than seconds: see outOfArea() for how it drains.
    float PlayerisOutOfMission = 10.0f;
    glm::vec4 worldsLimits{0.0f};
    eng::Ref<eng::CharacterController> controller;
    eng::Ref<eng::GameObject> heli_TopRotar;
    float Heli_fanRoatationValue = 0.0f;
    // What the chase camera follows; fly() raises and tips it with the tilt.
    eng::Ref<eng::GameObject> camTarget;
    eng::Ref<CameraController> CamScript;
    // A value of 30 selects the steeper tilt zero; others share one default.
    std::int32_t selectedMode = 0;
    float TargetAxis = 0.0f;
    float DetectAreaStayedTime = 0.0f;
    float bendX = 0.0f;
    float bendZ = 0.0f;
    float MinYlimit = -1000.0f;
    float MaxYlimit = 1000.0f;
    float mobileVertical = 0.0f;
    // The eased Vertical2, within -1..1; it drives pitch, lean and camera height.
    float RemapVertical2 = 0.0f;
    float SmoothRotationValue = 0.0f;
    float SmoothHorizontal2Value = 0.0f;
    float SmoothHorizontal1Value = 0.0f;
    float smoothVertical1Value = 0.0f;
    eng::Ref<eng::AudioSource> EngineSound;
    float XVelocity = 0.0f;
    float YVelocity = 0.0f;
    float camLookAngle = 4.0f;
    float smootDampRef = 0.0f;
    float smoothDampRef = 0.0f;
    std::int32_t SelectedAccelMode = 0;
    float Vertical2RealJoy = 0.0f;
    float bendXAngle = 30.0f;
    float smoothAccel = 0.0f;
    float horizontal1 = 0.0f;
    float Vertical1 = 0.0f;
    float horizontal2 = 0.0f;
    float Vertical2 = 0.0f;
    eng::Ref<eng::GameObject> SpeedParticle;
    // Every descendant, rebuilt in onEnable(); objects added later are not hidden on a loss.
    std::vector<eng::Ref<eng::GameObject>> Children;
    std::vector<eng::Ref<eng::Particles>> engineSmokeParticles;
    glm::vec4 engineSmokActiveColor{1.0f};
    glm::vec4 engineSmokeNormalColor{1.0f};
    float engineParticleSize = 1.0f;
    eng::Ref<eng::GameObject> Autocam;
    eng::Ref<AccelerometerMovement> AccelScript;
    float camHeight = 0.0f;
    float rawVertical2 = 0.0f;
    // Easing rate per second, shared by the four smoothed inputs.
    float smoothLerpVal = 10.0f;
    float lastInputTime = 0.0f;
    float camZoffset = -8.24f;

    // Hub handlers.
    void OnGameStart(const ZorvPayload& sender);
    void OnPlayerRespawn();
    void OnGameEnd();
    void OnMissionComplete();

    // Linear and unclamped: remap(5, 0, 10, 0, 100) gives 50, and an input outside a1..a2 lands
    // outside b1..b2. a1 and a2 must differ, or it divides by zero.
    static float remap(float s, float a1, float a2, float b1, float b2) {
        return (s - a1) * (b2 - b1) / (a2 - a1) + b1;
    }
    // Both ends count as inside.
    static bool isInRange(float number, float min, float max) {
        return number >= min && number <= max;
    }
    // Takes its arguments in the same order as remap() and has the same condition: from1 and to1
    // must differ.
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

private:
    void fly(float dt);
    void outOfArea(float dt);
    void spinRotor(float dt);
    void speedEffect();
    void setChildrenActive(bool active);
    void detectArea(eng::GameObject& area);
    void leftOuterBound();
    // A mission is decided once: lost (game end) or won; a continue undoes a loss.
    bool decided() const { return lost_ || won_; }

    // Either empty or four ids in the order onEnable() connects them.
    std::vector<eng::ConnectionId> hub_;
    // Once set it stays set, so later start events are ignored.
    bool started_ = false;
    bool lost_ = false;
    bool won_ = false;
};
