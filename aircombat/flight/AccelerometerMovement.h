#pragma once
#include <glm/glm.hpp>

#include "platform/engine/component.h"

// Low-pass filtered forward-back tilt around a zero the player holds the phone at.
class AccelerometerMovement : public eng::Component {
public:
    float accel_y_zero = 0.0f;
    float sensitiveness = 1.0f;
    float AccelerometerUpdateInterval = 0.01666667f;
    float LowPassKernelWidthInSeconds = 1.0f;
    float accel = 0.0f;
    float LowPassFilterFactor = 0.01666667f;
    glm::vec3 lowPassValue{0.0f};
    bool isFliped = false;
    // Debug labels on screen; headless there is no screen to draw them on.
    bool sking = false;

    // One filter step towards the device's acceleration, then the tilt in -1..1.
    float GetAccelerometerInput();
    glm::vec3 LowPassFilterAccelerometer();

protected:
    void awake() override;
};
