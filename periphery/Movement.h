#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"

// Drifts at a constant velocity (clouds, birds, traffic far off).
class Movement : public eng::Component {
public:
    glm::vec3 movementVector{0.0f};

protected:
    void update() override;
};
