#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace eng {
class Transform;
}

// Slides in from aside: jumps away from where it was placed, waits, then eases back along
// the curve.
class curveMove : public eng::Component {
public:
    eng::math::Curve curve;
    float speed = 1.0f;
    glm::vec3 targetToReach{0.0f};
    float move_delay_time = 0.0f;
    glm::vec3 currentPosition{0.0f};
    float incrementStep = 0.0f;
    eng::Transform* thisTransform = nullptr;  // its own, taken when it first comes up
    bool QuickSlideOnEnable = true;
    glm::vec3 quickSlideDistance{-200.0f, 0.0f, 0.0f};
    bool isDelay = false;  // true while it waits to move

    bool moving() const { return moving_; }

protected:
    void awake() override;
    void update() override;

private:
    eng::Routine delayThenMove();

    bool moving_ = false;
};
