#pragma once
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"

namespace eng {

class Physics;
namespace phys {
struct Body;
struct World;
}  // namespace phys

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axis locks, combined as bits.
enum Freeze : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// A simulated body. Its solid colliders (on its object and on children without a body of
// their own) form its shape; the body turns about its object's origin.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear and angular drag: velocity shrinks by 1 / (1 + dt * drag) each step.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned freeze);

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(glm::vec3 w);
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    // Moves the body in the next step: a kinematic body sweeps there (pushing what it meets),
    // a dynamic one is placed there.
    void movePosition(glm::vec3 position);
    void moveRotation(glm::quat rotation);

protected:
    void onEnable() final;
    void onDisable() final;

private:
    friend class Physics;
    friend struct phys::World;

    void changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    unsigned constraints_ = FreezeNone;
    // Held while the body is not simulated.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;

    Physics* physics_ = nullptr;
    phys::Body* body_ = nullptr;
};

}  // namespace eng
