#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/physics/character_controller.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/service.h"

namespace eng {

class Engine;
namespace phys {
struct World;
}

// Collision world of the run (kept across scene loads; each collider leaves it with its
// object). Steps rigid bodies, delivers contacts after each step and answers queries.
//
// Bullet is brought in line with the transforms at each step and at the first query after a
// step, a frame's end or a change of colliders; syncTransforms() picks up moves made since.
// The layer matrix governs collisions and contacts; queries go by their layer mask alone.
class Physics : public Service {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(glm::vec3 g);

    // The layer-pair switches; every pair collides until switched off.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // The nearest collider on the ray, skipping those on `ignore` and below (a shooter's own).
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore,
                                      const Transform* ignore = nullptr);
    // Every collider on the ray, nearest first.
    std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction,
                                       float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    // Sweeps a sphere; colliders it starts in are not reported.
    std::optional<RaycastHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                         float maxDistance = kInfinity,
                                         std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders touching or inside the sphere, in the order they were enabled.
    std::vector<Collider*> overlapSphere(glm::vec3 center, float radius,
                                         std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    bool checkSphere(glm::vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Ignore);

    void syncTransforms();
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    // Colliders whose pose was read again to bring Bullet in line, over the run; one that
    // has not moved since costs nothing and does not count.
    std::uint64_t poseSyncs() const;
    // Still colliders of their own that no sync looks at until their transform, layer or
    // shape changes.
    std::size_t restingColliders() const;
    // Bodies the last step let sleep through it: at rest, without gravity or forces, and near
    // nothing they could touch.
    std::size_t sleptBodies() const;

    void physicsStep(float dt) override;
    void afterLateUpdate() override { stale_ = true; }
    void frameEnd() override { stale_ = true; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend struct phys::World;

    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);
    void touch() { stale_ = true; }
    void sync();
    void deliver();

    Engine& engine_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> matrix_;
    std::uint64_t matrixChanges_ = 0;
    bool stale_ = true;
    std::unique_ptr<phys::World> world_;
};

}  // namespace eng
