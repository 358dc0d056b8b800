#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/component.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The player's pooled gun round: flies to the point under the cross-hair, hurts what it
// finds there and goes back to its pool; 1.5 s after firing it goes back anyway.
class PlayerBullet : public eng::Component {
public:
    // Sender: the boxed position of an impact, of an arrival.
    static inline ZorvEvent OnCollisionBullet;
    static inline ZorvEvent OnReachPoint;

    std::uint32_t mask = eng::kAllLayers;
    bool canUpdate = false;
    glm::vec3 targetPos{0.0f};
    float BulletSpeed = 2.0f;  // world units a frame, at 60 frames a second
    eng::Transform* thisTrans = nullptr;
    float radius = 1.0f;
    eng::Ref<eng::GameObject> ChildParticle;

    void FireBullet(glm::vec3 target);
    void ResetBullet();

    static void reset() {
        OnCollisionBullet.disconnectAll();
        OnReachPoint.disconnectAll();
    }

protected:
    void awake() override;
    void update() override;

private:
    void arrive();
};
