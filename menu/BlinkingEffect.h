#pragma once
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class Renderer;
}

// Swings its renderer's colour from startColor to endColor and back, 2 / speed seconds a swing.
class BlinkingEffect : public eng::Component {
public:
    glm::vec4 startColor{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 endColor{0.0f, 0.0f, 0.0f, 1.0f};
    float speed = 3.0f;
    eng::Ref<eng::Renderer> ren;

protected:
    void awake() override;
    void update() override;
};
