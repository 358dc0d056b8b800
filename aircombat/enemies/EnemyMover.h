#pragma once
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// A vehicle that drives a loop of way points for ever, after a few seconds standing still
// while the way points settle.
class EnemyMover : public eng::Component {
public:
    eng::Transform* thisTrans = nullptr;
    float speed = 8.0f;
    float turningSpeed = 2.0f;
    eng::Ref<eng::GameObject> target;
    std::vector<eng::Ref<eng::GameObject>> wayPoints;
    glm::quat directRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t ArrayCount = 0;
    bool canAddRigidBodies = false;
    float distance = 0.0f;
    float nearDistance = 4.0f;
    bool canUpdate = false;

    void StartMoving();

protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;

private:
    void nameWayPoints();
    void freezeAll();
};
