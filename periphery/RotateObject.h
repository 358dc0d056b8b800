#pragma once
#include "platform/engine/component.h"

// Spins about its own vertical, 45 degrees a second per unit of speed.
class RotateObject : public eng::Component {
public:
    float rotationSpeed = 0.0f;

protected:
    void update() override;
};
