#pragma once
#include <optional>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

// A scenery soldier that wanders round where it was placed, aiming and miming fire at a mark.
class Soldier_AI : public eng::Component {
public:
    float movementRadius = 10.0f;
    float walkSpeed = 2.0f;
    float runSpeed = 5.0f;
    float rotationSpeed = 10.0f;
    float fireRate = 1.0f;
    eng::Template bulletPrefab;
    eng::Ref<eng::GameObject> firePoint;
    eng::Ref<eng::GameObject> aimTarget;
    eng::Ref<eng::Component> gunScript;
    eng::Ref<eng::Animator> animator;
    float currentSpeed = 0.0f;
    float fireTimer = 0.0f;
    glm::vec3 initialPosition{0.0f};
    // A stream of its own keeps scenery from moving the run's draws; the run's when unset.
    std::optional<eng::Random> random;

    // Where it walks now; a new one is drawn each time it gets there.
    glm::vec3 goal() const { return goal_; }

protected:
    void awake() override;
    void update() override;

private:
    void pickGoal();

    glm::vec3 goal_{0.0f};
};
