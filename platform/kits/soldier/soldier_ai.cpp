#include "platform/kits/soldier/soldier_ai.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/random.h"
#include "platform/kits/soldier/soldier_health.h"

namespace kit {

namespace {
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// Shots go only once the soldier roughly faces the target.
constexpr float kFireCone = 15.0f;
// A long frame fires no more than this many rounds.
constexpr int kMaxShotsPerFrame = 4;
// Share of the target's height where its chest is.
constexpr float kChest = 0.6f;
// The target moved this far since the last destination: walk to where it is now.
constexpr float kRepathDistance = 1.0f;

bool within(const eng::GameObject& object, const eng::GameObject& root) {
    return object.transform().isChildOf(root.transform());
}

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

eng::GameObject* SoldierAI::target() const {
    if (eng::GameObject* chosen = target_.get()) return chosen;
    // Tags are matched among active objects only; the one found stays while it qualifies.
    if (eng::GameObject* p = player_.get(); p && p->tag() == "Player" && p->activeInHierarchy())
        return p;
    player_ = engine().findWithTag("Player");
    return player_.get();
}

// Nothing to fight: gone, hidden, or a soldier already down.
bool SoldierAI::fightable(const eng::GameObject* t) const {
    if (!t || !t->activeInHierarchy()) return false;
    const auto* h = targetHealth_.of(*t);
    return !h || !h->dead;
}

bool SoldierAI::paused() const { return engine().time().time() < pausedUntil_; }

void SoldierAI::pause(float seconds) {
    if (state_ == AiState::Dead) return;
    pausedUntil_ = std::max(pausedUntil_, engine().time().time() + std::max(0.0f, seconds));
    seenFor_ = 0.0f;  // the reaction starts over
    halt();
}

void SoldierAI::stop() {
    state_ = AiState::Dead;
    sees_ = false;
    halt();
}

eng::NavAgent* SoldierAI::agent() const {
    auto* a = agent_.of(gameObject());
    return a && a->isActiveAndEnabled() ? a : nullptr;
}

void SoldierAI::onEnable() {
    // Shown again (a respawn): the last sighting is stale.
    sees_ = false;
    seenFor_ = 0.0f;
    repathIn_ = 0.0f;
}

void SoldierAI::onDisable() { sees_ = false; }

void SoldierAI::halt() {
    if (eng::NavAgent* a = agent()) {
        a->isStopped = true;
        a->updateRotation = false;
    }
}

void SoldierAI::update() {
    if (state_ == AiState::Dead) return;
    const float dt = engine().time().deltaTime();
    if (dt <= 0.0f) return;  // frozen world
    if (paused()) {
        halt();
        return;
    }
    eng::GameObject* t = target();
    if (!fightable(t)) {
        state_ = AiState::Idle;
        sees_ = false;
        seenFor_ = 0.0f;
        halt();
        return;
    }

    const float d = glm::distance(transform().position(), t->transform().position());
    const bool sawBefore = sees_;
    sees_ = d <= sightRange && lineOfSight(*t);
    if (sees_ && !sawBefore) {
        eng::Random& r = engine().random();
        aimOffset_ = {r.range(-aimError, aimError), r.range(-aimError, aimError)};
    }
    // Counted from the frame of first sight, so the reaction is never a frame short.
    seenFor_ = sees_ && sawBefore ? seenFor_ + dt : 0.0f;

    if (sees_ && d <= attackRange) {
        attack(*t, dt);
    } else {
        cooldown_ = std::max(0.0f, cooldown_ - dt);
        chase(*t);
    }
}

glm::vec3 SoldierAI::aimPoint(const eng::GameObject& t) const {
    // The chest, from what the target's colliders cover: whatever its origin or size.
    bool any = false;
    eng::Bounds all;
    for (const eng::Ref<eng::Collider>& ref : targetColliders_.of(t)) {
        const eng::Collider* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || c->isTrigger()) continue;
        const eng::Bounds b = c->bounds();
        all.min = any ? glm::min(all.min, b.min) : b.min;
        all.max = any ? glm::max(all.max, b.max) : b.max;
        any = true;
    }
    if (!any) return t.transform().position() + kUp * targetChestHeight;
    const glm::vec3 mid = all.center();
    return {mid.x, glm::mix(all.min.y, all.max.y, kChest), mid.z};
}

bool SoldierAI::lineOfSight(const eng::GameObject& t) const {
    const glm::vec3 eye = transform().position() + kUp * eyeHeight;
    const glm::vec3 chest = aimPoint(t);
    const glm::vec3 to = chest - eye;
    const float length = glm::length(to);
    if (length < 1e-4f) return true;
    auto& physics = engine().service<eng::Physics>();
    const auto hit = physics.raycast(eye, to / length, length, layerMask,
                                     eng::QueryTriggers::Ignore, &transform());
    return !hit || within(*hit->gameObject, t);
}

void SoldierAI::chase(const eng::GameObject& t) {
    state_ = AiState::Chase;
    eng::NavAgent* a = agent();
    if (!a) return;
    a->isStopped = false;
    a->updateRotation = true;
    a->stoppingDistance = stoppingDistance;
    const glm::vec3 goal = t.transform().position();
    repathIn_ -= engine().time().deltaTime();
    if (repathIn_ <= 0.0f || glm::distance(a->destination(), goal) > kRepathDistance) {
        a->setDestination(goal);
        repathIn_ = repathInterval;
    }
}

void SoldierAI::attack(const eng::GameObject& t, float dt) {
    state_ = AiState::Attack;
    halt();

    eng::Transform& self = transform();
    const glm::vec3 to = flat(t.transform().position() - self.position());
    float off = 0.0f;
    if (glm::dot(to, to) > 1e-6f) {
        const glm::quat want = eng::math::lookRotation(to);
        self.setRotation(eng::math::rotateTowards(self.rotation(), want, turnSpeed * dt));
        off = eng::math::angle(self.rotation(), want);
    }

    if (seenFor_ < reactionTime || off > kFireCone || fireRate <= 0.0f) {
        cooldown_ = std::max(0.0f, cooldown_ - dt);
        return;
    }
    cooldown_ -= dt;
    const float interval = 1.0f / fireRate;
    for (int n = 0; cooldown_ <= 0.0f && n < kMaxShotsPerFrame; ++n) {
        fire(t);
        cooldown_ += interval;
        if (state_ == AiState::Dead || destroyed()) return;  // a hook ended it
    }
    cooldown_ = std::max(cooldown_, 0.0f);
}

void SoldierAI::fire(const eng::GameObject& t) {
    const glm::vec3 eye = transform().position() + kUp * eyeHeight;
    glm::vec3 dir = aimPoint(t) - eye;
    if (glm::dot(dir, dir) < 1e-8f) dir = transform().forward();
    dir = glm::normalize(dir);

    // This sighting's aim error, then the spread of the round.
    glm::vec3 right = glm::cross(kUp, dir);
    right = glm::dot(right, right) > 1e-8f ? glm::normalize(right) : transform().right();
    dir = eng::math::angleAxis(-aimOffset_.y, right) * dir;
    dir = eng::math::angleAxis(aimOffset_.x, kUp) * dir;
    eng::Random& r = engine().random();
    const float tilt = 0.5f * spread * std::sqrt(r.value());  // even over the cone's disc
    const float roll = r.range(0.0f, 360.0f);
    const glm::vec3 axis = eng::math::angleAxis(roll, dir) * right;
    dir = glm::normalize(eng::math::angleAxis(tilt, axis) * dir);

    Shot shot;
    shot.origin = eye;
    shot.direction = dir;
    shot.end = eye + dir * shotRange;
    auto& physics = engine().service<eng::Physics>();
    if (const auto hit = physics.raycast(eye, dir, shotRange, layerMask,
                                         eng::QueryTriggers::Ignore, &transform())) {
        shot.end = hit->point;
        shot.hit = hit->gameObject;
        shot.hitTarget = within(*hit->gameObject, t);
        if (auto* victim = hit->gameObject->getComponentInParent<Damageable>()) {
            const auto* health = gameObject().getComponent<SoldierHealth>();
            Damage dmg;
            dmg.amount = damage;
            dmg.point = hit->point;
            dmg.direction = dir;
            dmg.fromTeam = health ? health->team : Team::Enemy;
            dmg.source = eng::Ref<eng::GameObject>(gameObject());
            victim->applyDamage(dmg);
            shot.damaged = true;
        }
    }
    ++shots_;
    onShot.emit(*this, shot);
}

}  // namespace kit
