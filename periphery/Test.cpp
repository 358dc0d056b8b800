/*
 * Shows the raw reading and the three-step tilt made from it, and keeps a smoothed copy that the
 * tilt does not use.
 */
#include "periphery/Test.h"

#include <algorithm>

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/text.h"

float Test::transformed(float accelerationY) {
    // Runs from 1 at y = -1 down to -1 at y = 0; -0.5 gives 0.
    const float t = std::clamp(-1.0f - 2.0f * accelerationY, -1.0f, 1.0f);
    if (t > 0.8f) return 1.0f;
    if (t < -0.9f) return -1.0f;
    return 0.0f;
}

void Test::update() {
    RawValues = engine().service<eng::Device>().acceleration();
    SmothedValues = eng::math::moveTowards(SmothedValues, RawValues, engine().time().deltaTime());
    if (UiText)
        UiText->setText("raw is " + eng::formatFloat(RawValues.y) + " transformed is " +
                        eng::formatFloat(transformed(RawValues.y)));
}
