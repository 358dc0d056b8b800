#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace eng {
class Transform;
}

// Swings about its z axis along the curve, once a unit of `increment`, lying 90 degrees over.
class curveRotation : public eng::Component {
public:
    eng::math::Curve curve;
    float speed = 0.0f;
    float increment = 0.0f;
    eng::Transform* thisTransform = nullptr;  // its own, taken when it first comes up

protected:
    void awake() override;
    void update() override;
};
