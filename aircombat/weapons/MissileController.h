#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "aircombat/ZorvEvents.h"
#include "aircombat/weapons/BulletController.h"
#include "platform/engine/component.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/routine.h"

namespace eng {
class Transform;
}

// A lobbed missile: an enemy one arcs onto the marked target, a player one flies at the
// point under its aiming ray. No launcher of the missions uses it yet.
class MissileController : public eng::Component {
public:
    // Sender: the collision (a ZorvCollision).
    static inline ZorvEvent OnCollisionForMissile;
    static inline ZorvEvent OnCollisionPlayerMissile;

    glm::vec3 Target{0.0f};
    float firingAngle = 45.0f;
    float gravity = 9.8f;
    bool isPlayer = false;
    eng::Transform* myTransform = nullptr;
    BulletStates currentBulletState = BulletStates::none;
    std::uint32_t mask = eng::kAllLayers;
    glm::vec3 rayOrigin{0.0f};
    glm::vec3 rayDirection{0.0f, 0.0f, 1.0f};
    bool isNearToPlayer = false;
    glm::vec3 MyTrnasPosition{0.0f};
    float elapse_time = 0.0f;
    float target_Distance = 0.0f;

    void GoEnemyMissile(glm::vec3 position, glm::quat rotation);
    void GoPlayerMissile(glm::vec3 position, glm::quat rotation, glm::vec3 origin,
                         glm::vec3 direction);
    void ResetBullet();

    static void reset() {
        OnCollisionForMissile.disconnectAll();
        OnCollisionPlayerMissile.disconnectAll();
    }

protected:
    void awake() override;
    void update() override;
    void onCollisionEnter(const eng::Contact& contact) override;

private:
    eng::Routine flight();
    void launch(glm::vec3 position, glm::quat rotation);
    eng::RoutineHandle flight_{};
};
