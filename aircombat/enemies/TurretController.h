#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class GunController;

enum class TurretStates : std::int32_t { idle = 0, attack = 1, dead = 2 };

// A gun or missile emplacement: swings its turning part onto the aircraft and lets its gun
// mount fire while attacking; the attack trigger around it wakes and calms it.
class TurretController : public eng::Component {
public:
    eng::Ref<eng::GameObject> RotateObject;
    float rotationSpeed = 1.5f;  // radians per second
    std::int32_t TriggerRangeScale = 0;
    glm::quat directRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool ApplyYLimits = false;
    std::vector<float> X_rotationlimits;
    std::vector<float> Y_rotationlimits;
    float rotx = 0.0f;
    float roty = 0.0f;
    TurretStates PresentState = TurretStates::idle;
    eng::Transform* Thistrans = nullptr;
    eng::Ref<eng::GameObject> target;
    float damping = 6.0f;
    glm::vec3 lastDirection{0.0f, 0.0f, 1.0f};
    eng::Ref<eng::GameObject> AttackTrigger;
    eng::Ref<GunController> gunScript;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    glm::vec3 rotaionEulers{0.0f};
    float step = 0.0f;
    float Distance = 0.0f;
    float DistanceForPlayer = 0.0f;
    bool isbullet = false;
    TurretStates lastState = TurretStates::idle;
    bool isgameStart = false;

    // The attack trigger's collider met (or lost) something with that tag.
    void OnAttackTriggerEnter(const std::string& tag);
    void OnAttackTriggerExit(const std::string& tag);
    void SetIdle() { PresentState = TurretStates::idle; }

    // The aircraft actually flown (its enemy aim point when it has one), else the scene
    // holder's, else none.
    static eng::GameObject* findTarget();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void aimAndFire(float dt);
    void retarget();

    eng::ConnectionId stop_ = 0, gameStart_ = 0, respawn_ = 0, gameEnd_ = 0, complete_ = 0;
};

// Rotates `from` towards `to` by at most maxRadians and changes its length by at most
// maxLength; reaches `to` when both allow.
glm::vec3 rotateVectorTowards(glm::vec3 from, glm::vec3 to, float maxRadians, float maxLength);
