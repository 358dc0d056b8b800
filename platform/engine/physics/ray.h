#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/physics/collider.h"

namespace eng::phys {

struct ShapeHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// Exact ray against a posed shape. dir is a unit vector; a ray that starts inside the shape
// does not hit it.
std::optional<ShapeHit> intersect(const WorldShape& s, glm::vec3 origin, glm::vec3 dir,
                                  float maxDistance);

}  // namespace eng::phys
