#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

// On the menu's camera: while the armoury's model view is on, a finger dragged across the
// screen swings the camera round the model (the full width is half a turn), standing
// distanceToTarget behind it.
class CameraOrbitController : public eng::Component {
public:
    eng::Ref<eng::Camera> myCam;
    eng::Ref<eng::GameObject> target;  // the model's pivot
    float distanceToTarget = 10.0f;
    glm::vec3 previousPosition{0.0f};  // viewport point of the finger last frame
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    eng::Ref<eng::GameObject> objectToDisappear;

protected:
    void awake() override;
    void update() override;

private:
    glm::vec3 viewportPoint() const;
};
