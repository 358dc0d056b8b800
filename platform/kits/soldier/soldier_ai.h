#pragma once
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/kits/damage.h"
#include "platform/engine/signal.h"

namespace eng {
class Collider;
class NavAgent;
}  // namespace eng

namespace kit {

class SoldierHealth;

enum class AiState { Idle, Chase, Attack, Dead };

// One hit-scan bullet as fired.
struct Shot {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 end{0.0f};            // where the ray stopped (hit point or full range)
    eng::GameObject* hit = nullptr;  // object of the collider hit, if any
    bool hitTarget = false;          // the bullet reached the target
    bool damaged = false;            // something hurtable took it
};

// Walks its object's NavAgent towards the target, looks for it with ray tests and, within
// attack range and in sight, turns to it and fires hit-scan bullets with spread. Game time
// only: it stands still while hidden and at time scale 0.
class SoldierAI : public eng::Component {
public:
    float sightRange = 60.0f;
    float attackRange = 25.0f;
    float stoppingDistance = 3.0f;  // the agent never walks closer than this
    float fireRate = 2.0f;          // shots per second
    float spread = 4.0f;            // full cone angle, degrees
    float damage = 5.0f;            // per bullet
    float reactionTime = 0.5f;      // from first sight to first shot
    float aimError = 1.0f;          // degrees, drawn anew each time the target is sighted
    float eyeHeight = 1.6f;         // above the object's origin
    // Aim point above the origin of a target without colliders; others are aimed at 60% up
    // their collider bounds.
    float targetChestHeight = 1.2f;
    float turnSpeed = 360.0f;       // degrees per second while attacking
    float repathInterval = 0.25f;   // game seconds between destination updates
    float shotRange = 100.0f;
    std::uint32_t layerMask = 0xFFFFFFFFu;  // what sight and bullets can meet

    // Fired after every shot (sound, muzzle flash, tracers).
    eng::Signal<SoldierAI&, const Shot&> onShot;

    // A chosen opponent; without one the soldier goes for the object tagged "Player".
    void setTarget(eng::Ref<eng::GameObject> target) { target_ = std::move(target); }
    void clearTarget() { target_.reset(); }
    eng::GameObject* target() const;

    AiState state() const { return state_; }
    bool seesTarget() const { return sees_; }
    int shotsFired() const { return shots_; }
    bool paused() const;
    // Holds the soldier still and silent for that much game time (the stagger).
    void pause(float seconds);
    // For good: the soldier died.
    void stop();

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    eng::NavAgent* agent() const;
    bool fightable(const eng::GameObject* target) const;
    glm::vec3 aimPoint(const eng::GameObject& target) const;
    bool lineOfSight(const eng::GameObject& target) const;
    void chase(const eng::GameObject& target);
    void attack(const eng::GameObject& target, float dt);
    void fire(const eng::GameObject& target);
    void halt();

    eng::Ref<eng::GameObject> target_;
    AiState state_ = AiState::Idle;
    bool sees_ = false;
    float seenFor_ = 0.0f;      // game time in sight
    float cooldown_ = 0.0f;     // until the next shot may go
    float pausedUntil_ = -1.0f;
    float repathIn_ = 0.0f;
    glm::vec2 aimOffset_{0.0f};  // yaw, pitch error of this sighting
    int shots_ = 0;
    // Looked up every frame, resolved once.
    mutable eng::Ref<eng::GameObject> player_;
    mutable eng::KeptComponent<eng::NavAgent> agent_;
    mutable eng::KeptComponent<SoldierHealth> targetHealth_;
    mutable eng::KeptComponentsInChildren<eng::Collider> targetColliders_;
};

}  // namespace kit
