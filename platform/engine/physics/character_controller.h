#pragma once
#include <glm/glm.hpp>

#include "platform/engine/physics/collider.h"

namespace eng {

// Which sides of the capsule the last move touched, combined as bits.
enum CollisionFlags : unsigned {
    CollidedNone = 0,
    CollidedSides = 1u << 0,
    CollidedAbove = 1u << 1,
    CollidedBelow = 1u << 2,
};

// An upright capsule moved by sweeps: it slides along walls, climbs steps up to the step
// offset and slopes up to the slope limit, and is not pushed by bodies. Setting the
// transform's position is a teleport.
class CharacterController : public CapsuleCollider {
public:
    explicit CharacterController(float radius = 0.5f, float height = 2.0f,
                                 glm::vec3 center = glm::vec3(0.0f))
        : CapsuleCollider(radius, height, center) {}

    float slopeLimit() const { return slopeLimit_; }  // degrees
    void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset) { stepOffset_ = offset; }
    // Gap kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width) { skinWidth_ = width; }

    // Moves by delta with collisions; returns the collision flags. Hit callbacks reach the
    // object's components once the move is done.
    unsigned move(glm::vec3 delta);
    bool isGrounded() const { return (flags_ & CollidedBelow) != 0; }
    unsigned collisionFlags() const { return flags_; }
    // Displacement of the last move per second of game time.
    glm::vec3 velocity() const { return velocity_; }

protected:
    bool upright() const override { return true; }

private:
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.01f;
    unsigned flags_ = CollidedNone;
    glm::vec3 velocity_{0.0f};
};

}  // namespace eng
