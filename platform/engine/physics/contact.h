#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class CharacterController;
class GameObject;
class Rigidbody;

// Bit i stands for layer i.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

enum class QueryTriggers { Ignore, Collide };

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // away from the other collider, towards the receiver
    float separation = 0.0f;  // negative when overlapping
};

// What a receiver learns about the other side of a contact. Tag and name are copies taken
// after the step, so they hold even if a handler renames the object.
struct Contact {
    Collider* collider = nullptr;       // the other collider
    GameObject* gameObject = nullptr;   // its object
    Rigidbody* rigidbody = nullptr;     // its body, if any
    std::string tag;
    std::string name;
    Collider* thisCollider = nullptr;   // the receiver's own collider (it may be on a child)
    glm::vec3 relativeVelocity{0.0f};   // the other's velocity minus ours
    glm::vec3 impulse{0.0f};            // total impulse the solver applied, on us
    std::vector<ContactPoint> points;   // empty on exit
};

struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
};

// World-space axis-aligned box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(glm::vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
};

}  // namespace eng
