#pragma once
#include <glm/mat4x4.hpp>

#include "platform/engine/component.h"

// Moves its camera's projection from the current matrix to a target over a time, element by
// element, in game time.
class MatrixBlender : public eng::Component {
public:
    void blendTo(const glm::mat4& target, float seconds);
    bool blending() const { return active_; }
    const glm::mat4& target() const { return to_; }

protected:
    void update() override;

private:
    glm::mat4 from_{1.0f};
    glm::mat4 to_{1.0f};
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool active_ = false;
};
