/*
 * Passes named axes and buttons straight to the engine's input, and adds one piece of state of its
 * own, the sprint latch.
 */
#include "platform/kits/touch/touch_controls.h"

#include "platform/engine/engine.h"

namespace kit {

float TouchControls::axis(std::string_view name) const { return engine().input().axis(name); }

bool TouchControls::button(std::string_view name) const {
    return engine().input().button(name);
}

bool TouchControls::buttonDown(std::string_view name) const {
    return engine().input().buttonDown(name);
}

bool TouchControls::buttonUp(std::string_view name) const {
    return engine().input().buttonUp(name);
}

void TouchControls::setAxis(std::string_view name, float value) {
    engine().input().setAxis(name, value);
}

void TouchControls::setButton(std::string_view name, bool held) {
    engine().input().setButton(name, held);
}

void TouchControls::pressSprint() {
    sprint_ = !sprint_;
    setButton("Sprint", sprint_);
}

// Clears the latch along with the input, so the next pressSprint() turns sprint on rather than
// off. Calling it when sprint is already off changes nothing in the latch.
void TouchControls::touchSprintReset() {
    sprint_ = false;
    setButton("Sprint", false);
}

}  // namespace kit
