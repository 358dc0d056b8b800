#pragma once
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The chase camera behind and above the aircraft; the aircraft moves it once a frame, after
// it has flown, so the view never lags a frame behind.
class CameraController : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    glm::vec3 smoothPosREF{0.0f};
    glm::vec3 smoothRotREF{0.0f};
    float smoothStepPos = 1.0f;
    float smoothStepRot = 1.0f;
    glm::vec3 mainOffset{0.0f};
    eng::Transform* CamTrans = nullptr;
    eng::Transform* thisTrans = nullptr;
    float SmoothHeight = 0.0f;

    void LateCamUpdate();

protected:
    void start() override;
};
