#pragma once
#include <string_view>

#include "platform/engine/component.h"

namespace kit {

// The on-screen controls over the engine's named input: axes and buttons (held, pressed this
// frame, released this frame) as the automatic player, scripts and tests set them. Touch sticks
// report absolute values, so an axis reads the same smoothed or raw.
//
// The sprint button latches: pressSprint() toggles "Sprint" held until pressed again or
// touchSprintReset() releases it.
class TouchControls : public eng::Component {
public:
    bool cursorVisible = true;
    bool cursorLocked = false;

    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const { return axis(name); }
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    bool buttonPressedThisFrame(std::string_view name) const { return buttonDown(name); }

    void setAxis(std::string_view name, float value);
    void setButton(std::string_view name, bool held);

    void pressSprint();
    void touchSprintReset();
    bool sprinting() const { return sprint_; }

private:
    bool sprint_ = false;
};

}  // namespace kit
