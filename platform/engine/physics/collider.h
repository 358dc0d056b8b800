#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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

enum class ShapeKind { Box, Sphere, Capsule, HeightField };

// Terrain heights on a square grid: `columns` points along +x and `rows` along +z, `cellSize`
// apart, x fastest. Each cell is two triangles split along the diagonal from its (+x, 0) corner
// to its (0, +z) corner, the split the colliders and every query use.
struct HeightGrid {
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f;
    std::vector<float> heights;

    bool valid() const;
    float at(int column, int row) const { return heights[static_cast<std::size_t>(row) * columns + column]; }
    float lowest() const;
    float highest() const;
    glm::vec2 extent() const { return glm::vec2(columns - 1, rows - 1) * cellSize; }
    // At a point in grid space (metres from the first point), clamped to the grid's edges.
    float heightAt(float x, float z) const;
};

// A collider's shape with its object's pose and lossy scale applied.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float halfHeight = 1.0f;      // capsule, caps included, along its local Y
    // Height field: its heights; position is the centre of its box and halfExtents its half size.
    std::shared_ptr<const HeightGrid> grid;
    float gridLowest = 0.0f;  // the grid's lowest and highest heights, found once
    float gridHighest = 0.0f;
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

// Terrain: the grid's first point stands at the object's position plus the centre offset. The
// ground stays level and unscaled whatever the object's rotation and scale, and is never part of
// a rigid body: only still terrain is supported.
class HeightFieldCollider : public Collider {
public:
    explicit HeightFieldCollider(HeightGrid grid, glm::vec3 center = glm::vec3(0.0f));
    const HeightGrid& grid() const { return *grid_; }
    void setGrid(HeightGrid grid);
    // The ground's height under a world point, or nothing off the grid.
    std::optional<float> heightAt(float x, float z) const;

protected:
    WorldShape localShape() const override;
    bool upright() const override { return true; }

private:
    std::shared_ptr<const HeightGrid> grid_;
    float lowest_ = 0.0f;  // the grid's extremes: rays ask for them on every cast
    float highest_ = 0.0f;
};

}  // namespace eng
