#include "aircombat/weapons/PlayerBullet.h"

#include <string>

#include "aircombat/health/HealthController.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/transform.h"

namespace {
bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}
}  // namespace

void PlayerBullet::awake() {
    if (!thisTrans) thisTrans = &transform();
    if (!ChildParticle && transform().childCount() > 0)
        ChildParticle = transform().child(0)->gameObject();
    operation("ResetBullet", [this] { ResetBullet(); });
}

void PlayerBullet::FireBullet(glm::vec3 target) {
    targetPos = target;
    const glm::vec3 to = target - thisTrans->position();
    if (glm::dot(to, to) > 0.0f) thisTrans->setRotation(eng::math::lookRotation(to));
    if (ChildParticle) ChildParticle->setActive(true);
    // A round handed out again must not be cut short by its last flight's timer.
    cancelInvoke("ResetBullet");
    invoke("ResetBullet", 1.5f);
    canUpdate = true;
}

void PlayerBullet::update() {
    if (!canUpdate) return;
    const float step = BulletSpeed * 60.0f * engine().time().deltaTime();
    const glm::vec3 at = eng::math::moveTowards(thisTrans->position(), targetPos, step);
    thisTrans->setPosition(at);
    if (at == targetPos) arrive();
}

void PlayerBullet::arrive() {
    canUpdate = false;
    const glm::vec3 at = thisTrans->position();
    OnReachPoint.emit(at);
    auto& physics = engine().service<eng::Physics>();
    const glm::vec3 forward = thisTrans->forward();
    // A sphere sweep misses what it starts in, so back up by the radius first: the target
    // point usually lies on the surface of what the cross-hair was on.
    if (auto hit = physics.sphereCast(at - forward * radius, radius, forward, radius * 2.0f,
                                      mask)) {
        eng::GameObject* other = hit->gameObject;
        if (other && (contains(other->tag(), "Enemy") ||
                      contains(other->tag(), "DestructibleObjects"))) {
            // A tagged collider without health of its own (a child part) hurts its owner.
            if (auto* health = other->getComponentInParent<HealthController>())
                health->DecreaseHealthForPlayerBullet();
            OnCollisionBullet.emit(hit->point);
            ZorvEvents::AddScore.emit(std::int32_t{1});
            ZorvEvents::AddCoins.emit(std::int32_t{1});
            ZorvEvents::ZorvActionCall.emit("HitCount");
        }
    }
    ResetBullet();
}

void PlayerBullet::ResetBullet() {
    cancelInvoke("ResetBullet");
    canUpdate = false;
    gameObject().setActive(false);
}
