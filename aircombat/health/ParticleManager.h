#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
}
class PoolManager;

// Puts a pooled impact, splash or explosion where a projectile lands or a body goes up.
class ParticleManager : public eng::Component {
public:
    eng::Ref<PoolManager> BulletPool;
    eng::Ref<PoolManager> MisiilePool;
    eng::Ref<PoolManager> MissileSelfExplode;
    eng::Ref<PoolManager> WaterPool;
    eng::Ref<PoolManager> DestructableFire;
    eng::Ref<eng::GameObject> expEffect;
    float lastDestructExplosion = -1.0f;

    // Each takes the boxed world position; a collision is placed at its contact point.
    void OnBulletCollision(const ZorvPayload& sender);
    void OnReachPoint(const ZorvPayload& sender);
    void OnMisiileCollision(const ZorvPayload& sender);
    void OnMisiileCollisionSelfExplode(const ZorvPayload& sender);
    void OnWaterCollision(const ZorvPayload& sender);
    void OnDestructableExplosion(const ZorvPayload& sender);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::GameObject* place(PoolManager* pool, const ZorvPayload& sender, bool keepRotation,
                           bool restart);

    std::vector<std::pair<ZorvEvent*, eng::ConnectionId>> links_;
};
