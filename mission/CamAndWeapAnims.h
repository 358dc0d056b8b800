#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"

// The camera's and the gun's pose offsets while this weapon is held, read by the weapon kit.
class CamAndWeapAnims : public eng::Component {
public:
    glm::vec3 camPosAnim{0.0f};
    glm::vec3 camAngleAnim{0.0f};
    glm::vec3 weapPosAnim{0.0f};
    glm::vec3 weapAngleAnim{0.0f};
};
