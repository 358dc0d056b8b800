/*
 * Turns the device's raw acceleration into a steady tilt value. awake() seeds the filter with the
 * current reading, and each LowPassFilterAccelerometer() call moves it one fixed step, so the
 * smoothing depends on how often callers ask, not on elapsed time.
 */
#include "aircombat/flight/AccelerometerMovement.h"

#include <algorithm>

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

void AccelerometerMovement::awake() {
    LowPassKernelWidthInSeconds = 1.0f;
    sensitiveness = 1.0f;
    AccelerometerUpdateInterval = 0.01666667f;
    // 0.01666667 / 1.0 is about 0.0167, so one step closes roughly 1.7% of the gap to the new
    // reading.
    LowPassFilterFactor = AccelerometerUpdateInterval / LowPassKernelWidthInSeconds;
    lowPassValue = engine().service<eng::Device>().acceleration();
}

glm::vec3 AccelerometerMovement::LowPassFilterAccelerometer() {
    const glm::vec3 now = engine().service<eng::Device>().acceleration();
    lowPassValue += (now - lowPassValue) * eng::math::clamp01(LowPassFilterFactor);
    return lowPassValue;
}

float AccelerometerMovement::GetAccelerometerInput() {
    accel = std::clamp(accel_y_zero - LowPassFilterAccelerometer().y * sensitiveness, -1.0f, 1.0f);
    return isFliped ? -accel : accel;
}
