#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace kit {

// The on-screen pieces a thumb works, each writing the named input the controls report. A
// piece that is hidden (its object inactive) takes no touch: the calls answer false and change
// nothing. Touches last one frame; whoever touches sets them again before the next.

// A stick: the throw, brought inside the unit circle, becomes two axes.
class TouchStick : public eng::Component {
public:
    std::string axisX = "Joystick Move X";
    std::string axisY = "Joystick Move Y";

    bool drag(glm::vec2 throwBy);
    void release();
};

// A swipe area: the finger's travel this frame, in the look's units, as raw axes.
class TouchArea : public eng::Component {
public:
    std::string axisX = "Mouse X";
    std::string axisY = "Mouse Y";

    bool swipe(glm::vec2 travel);
};

// A button held under the thumb.
class TouchButton : public eng::Component {
public:
    std::string button = "Fire";

    bool hold(bool held);
};

}  // namespace kit
