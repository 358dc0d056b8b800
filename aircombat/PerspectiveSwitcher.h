#pragma once
#include <glm/mat4x4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class MatrixBlender;

// Blends its camera between a perspective and a flat (orthographic) projection; the scope
// zoom uses the flat one.
class PerspectiveSwitcher : public eng::Component {
public:
    static inline float orthoSizeMoreAccessable = 0.1f;
    float timeToSwitch = 0.5f;
    glm::mat4 ortho{1.0f};
    glm::mat4 perspective{1.0f};
    float fov = 60.0f;
    float near = 0.3f;
    float far = 1000.0f;
    float orthographicSize = 0.28f;
    float aspect = 1.0f;
    eng::Ref<MatrixBlender> blender;
    bool orthoOn = false;

    void switchPrespective();
    void perspectiveOn(bool onOff, float orthoSize);

    static void reset() { orthoSizeMoreAccessable = 0.1f; }

protected:
    void start() override;
    void update() override;

private:
    void build();
};
