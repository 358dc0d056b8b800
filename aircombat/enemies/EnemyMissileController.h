#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class GameObject;
class Rigidbody;
}  // namespace eng

// A turret's homing missile: after its fuse it picks the nearest visible target ahead and
// steers onto it, or flies straight on under thrust; it bursts on what it meets or when its
// life runs out, then goes back to its pool.
class EnemyMissileController : public eng::Component {
public:
    // Sender: the boxed world position of the burst.
    static inline ZorvEvent OnEnemyMissileHit;
    static inline ZorvEvent OnEnemyMissileSelfExplode;

    float missileVelocity = 100.0f;
    float turn = 20.0f;  // degrees per physics step
    eng::Ref<eng::Rigidbody> homingMissile;
    float fuseDelay = 0.0f;
    float startForce = 100.0f;
    eng::Ref<eng::GameObject> target;
    std::string TargetTagName = "Player";
    float lifeTime = 5.0f;
    glm::vec3 offset{0.0f};
    float distance = 0.0f;
    bool autoTarget = true;
    bool isParticlePalyed = false;
    std::vector<eng::Ref<eng::GameObject>> children;
    std::optional<ZorvCollision> infoCollision;

    void StartMissile();
    void ResetMissile();

    // Whether a camera can see the object: one of its renderers says so, or it stands in the
    // main camera's view.
    static bool seenByCamera(const eng::GameObject& object);

    static void reset() {
        OnEnemyMissileHit.disconnectAll();
        OnEnemyMissileSelfExplode.disconnectAll();
    }

protected:
    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;
    void onCollisionEnter(const eng::Contact& contact) override;

private:
    eng::Routine searchTarget();
    eng::RoutineHandle search_{};
};
