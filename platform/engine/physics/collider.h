#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/physics/contact.h"

namespace eng {

class Physics;
namespace phys {
struct Entry;
struct World;
}  // namespace phys

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's shape with its object's pose and lossy scale applied.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float halfHeight = 1.0f;      // capsule, caps included, along its local Y
};

// Base of the shapes. Registered with the physics service while enabled and active; a collider
// on an object under a Rigidbody is part of that body.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's space.
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 center);

    Rigidbody* attachedRigidbody() const;
    Bounds bounds() const;
    WorldShape worldShape() const;
    bool registered() const { return entry_ != nullptr; }

protected:
    explicit Collider(glm::vec3 center) : center_(center) {}
    void onEnable() final;
    void onDisable() final;
    // Call after any change to the shape.
    void changed();
    virtual WorldShape localShape() const = 0;  // unscaled, at the origin
    // Controllers stay upright whatever the object's rotation.
    virtual bool upright() const { return false; }

private:
    friend class Physics;
    friend struct phys::World;
    friend class CharacterController;

    glm::vec3 center_{0.0f};
    std::uint64_t shapeChanges_ = 0;
    bool trigger_ = false;
    Physics* physics_ = nullptr;
    phys::Entry* entry_ = nullptr;
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(glm::vec3 size = glm::vec3(1.0f), glm::vec3 center = glm::vec3(0.0f))
        : Collider(center), size_(size) {}
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 size);

protected:
    WorldShape localShape() const override;

private:
    glm::vec3 size_;
};

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, glm::vec3 center = glm::vec3(0.0f))
        : Collider(center), radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    WorldShape localShape() const override;

private:
    float radius_;
};

// Along the object's Y axis; the height includes both caps.
class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f,
                             glm::vec3 center = glm::vec3(0.0f))
        : Collider(center), radius_(radius), height_(height) {}
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);

protected:
    WorldShape localShape() const override;

private:
    float radius_;
    float height_;
};

}  // namespace eng
