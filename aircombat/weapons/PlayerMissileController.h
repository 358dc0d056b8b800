#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/component.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace eng

// The player's homing missile: pushed off the rail, it looks for an enemy ahead once its
// fuse has run and turns after it; with none it flies on and blows itself up at the end of
// its life.
class PlayerMissileController : public eng::Component {
public:
    // Sender: the boxed position of the hit or of the self-explosion.
    static inline ZorvEvent OnPlayerMissileHit;
    static inline ZorvEvent OnPlayerMissileSelfExplode;

    float missileVelocity = 100.0f;
    float turn = 20.0f;  // degrees a physics step
    eng::Ref<eng::Rigidbody> homingMissile;
    float fuseDelay = 0.0f;
    float startForce = 100.0f;
    eng::Ref<eng::GameObject> target;
    std::string TargetTagName = "Enemy";
    std::string SecondTargetName = "DestructibleObjects";
    float lifeTime = 5.0f;
    eng::Transform* thisTransform = nullptr;
    bool autoTarget = true;
    std::uint32_t mask = eng::kAllLayers;
    float radius = 45.0f;
    std::vector<eng::Transform*> children;
    std::optional<eng::Contact> infoCollision;

    void StartMissile();
    void ResetMissile();

    static void reset() {
        OnPlayerMissileHit.disconnectAll();
        OnPlayerMissileSelfExplode.disconnectAll();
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
