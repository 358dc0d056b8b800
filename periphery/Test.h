#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Text;
}

// Shows the accelerometer and the tilt it makes for steering, to tune the tilt thresholds.
class Test : public eng::Component {
public:
    eng::Ref<eng::ui::Text> UiText;
    glm::vec3 RawValues{0.0f};
    glm::vec3 SmothedValues{0.0f};
    glm::vec3 oldValues{0.0f};

    // The tilt read from an acceleration's y: 1, -1 or 0.
    static float transformed(float accelerationY);

protected:
    void update() override;
};
