#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

// A soldier steered with the touch sticks (Shift runs), for trying out animations and aim.
class Soldier_Controller : public eng::Component {
public:
    float walkSpeed = 2.0f;
    float runSpeed = 5.0f;
    float rotationSpeed = 10.0f;
    float fireRate = 1.0f;
    eng::Template bulletPrefab;
    eng::Ref<eng::GameObject> firePoint;
    eng::Ref<eng::GameObject> aimTarget;
    eng::Ref<eng::Animator> animator;
    float currentSpeed = walkSpeed;
    float fireTimer = 0.0f;

protected:
    void awake() override;
    void update() override;
};
