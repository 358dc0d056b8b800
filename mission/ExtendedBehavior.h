#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"

// Scope data of one gun: whether it has a scope and the weapon camera's pose looking through it.
class ExtendedBehavior : public eng::Component {
public:
    bool hasScope = false;
    glm::vec3 scopeCameraPosition{0.0f};
    glm::vec3 scopeCameraRotation{0.0f};  // Euler degrees

    bool getScopeStatus() const { return hasScope; }
    glm::vec3 getPosition() const { return scopeCameraPosition; }
    glm::vec3 getRotation() const { return scopeCameraRotation; }
};
