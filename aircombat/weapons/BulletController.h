#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/component.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace eng

enum class BulletStates : std::int32_t { Reset = 0, start = 1, movement = 2, Ready = 3, End = 4, none = 5 };

// An enemy gun round: flies straight until it meets the ground, the water or the player,
// then waits parked for its pool.
class BulletController : public eng::Component {
public:
    // Sender: the boxed position of the impact.
    static inline ZorvEvent OnCollisionBullet;
    static inline ZorvEvent OnCollisionWater;

    eng::Ref<eng::Rigidbody> rigidBody;
    eng::Transform* thisTransform = nullptr;
    float Speed = 90.0f;
    float startingSpeed = 90.0f;
    BulletStates currentBulletState = BulletStates::none;
    bool isPlayer = false;
    std::uint32_t mask = eng::kAllLayers;

    void GoBullet(glm::vec3 position, glm::quat rotation, BulletStates state, float speed);
    void ResetBullet();

    static void reset() {
        OnCollisionBullet.disconnectAll();
        OnCollisionWater.disconnectAll();
    }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;
    void onCollisionEnter(const eng::Contact& contact) override;

private:
    void impact(BulletStates next);
};
