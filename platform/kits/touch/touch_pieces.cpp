/*
 * Turns thumb gestures into writes to the engine's named axes and buttons, keeping no state
 * between calls.
 */
#include "platform/kits/touch/touch_pieces.h"

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"

namespace kit {

bool TouchStick::drag(glm::vec2 throwBy) {
    if (!isActiveAndEnabled()) return false;
    const float length = glm::length(throwBy);
    // Only long throws are scaled: (3, 4) has length 5 and becomes (0.6, 0.8), while (0.3, 0.4)
    // passes unchanged.
    if (length > 1.0f) throwBy /= length;
    engine().input().setAxis(axisX, throwBy.x);
    engine().input().setAxis(axisY, throwBy.y);
    return true;
}

void TouchStick::release() {
    engine().input().setAxis(axisX, 0.0f);
    engine().input().setAxis(axisY, 0.0f);
}

bool TouchArea::swipe(glm::vec2 travel) {
    if (!isActiveAndEnabled()) return false;
    engine().input().setAxis(axisX, travel.x);
    engine().input().setAxis(axisY, travel.y);
    return true;
}

bool TouchButton::hold(bool held) {
    // Letting go works even when hidden, so a button hidden under the thumb can still be released.
    if (held && !isActiveAndEnabled()) return false;
    engine().input().setButton(button, held);
    return true;
}

}  // namespace kit
