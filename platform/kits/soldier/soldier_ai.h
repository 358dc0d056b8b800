#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"
#include "platform/engine/template.h"
#include "platform/kits/damage.h"
#include "platform/kits/soldier/ai_target.h"
#include "platform/kits/soldier/battle.h"

namespace eng {
class Collider;
class NavAgent;
struct NavPath;
}  // namespace eng

namespace kit {

class Grenade;
class SoldierHealth;

// Idle: nothing to fight. Chase: walking at the target. TakeCover: walking to a cover point.
// InCover: crouched behind it. Peek: up (or a step aside) to fire a burst. Attack: in the open,
// strafing and firing. Flank: off to another cover point or round the target's side. FallBack:
// hurt, off to cover farther away. Dead: for good.
enum class AiState { Idle, Chase, TakeCover, InCover, Peek, Attack, Flank, FallBack, Dead };

const char* aiStateName(AiState state);

// One hit-scan bullet as fired.
struct Shot {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 end{0.0f};            // where the ray stopped (hit point or full range)
    eng::GameObject* hit = nullptr;  // object of the collider hit, if any
    bool hitTarget = false;          // the bullet reached the target
    bool damaged = false;            // something hurtable took it
};

// A soldier that fights from cover. It perceives enemies in its view cone and range when no
// geometry is in the way, hears shots fired nearby and notices who hit it; it waits its
// reaction time before the first shot. With a target it knows of it takes the nearest cover
// point that shields it, peeks out to fire bursts, changes cover or flanks when the target
// stays hidden, lobs a grenade at a target that stays in cover, and falls back once when hurt.
// Without cover it fights in the open, strafing. It thinks a few times a second (sight, hearing,
// choices); aim, fire and walking run every frame. Game time only.
class SoldierAI : public eng::Component {
public:
    float sightRange = 60.0f;
    float attackRange = 25.0f;
    float viewAngle = 140.0f;       // full cone, degrees
    float hearingRadius = 30.0f;    // a shot fired this close is heard
    float stoppingDistance = 3.0f;  // a chase never walks closer than this
    float fireRate = 2.0f;          // shots per second within a burst
    int burstShots = 4;
    float burstPause = 0.8f;        // game seconds between bursts
    float spread = 4.0f;            // full cone angle, degrees
    float damage = 5.0f;            // per bullet
    float reactionTime = 0.5f;      // from first sight to first shot
    float aimError = 1.0f;          // degrees, drawn anew each time the target is sighted
    // 0 waits long in cover and rarely flanks; 1 peeks often and flanks soon.
    float aggression = 0.5f;
    float eyeHeight = 1.6f;         // above the object's origin
    float crouchedChest = 0.9f;     // what cover must hide, above the origin
    // Aim point above the origin of a target without colliders; others are aimed at 60% up
    // their collider bounds.
    float targetChestHeight = 1.2f;
    float turnSpeed = 360.0f;       // degrees per second while fighting
    float repathInterval = 0.25f;   // game seconds between chase destination updates
    float thinkInterval = 0.2f;     // game seconds between looks round
    float shotRange = 100.0f;
    float coverSearchRadius = 25.0f;
    float strafeWidth = 2.5f;
    float fallBackHealth = 0.35f;   // share of the hit points left that sends it back, once
    int grenades = 0;
    float grenadeRange = 22.0f;
    float grenadeDamage = 60.0f;
    std::optional<eng::Template> grenade;  // what it throws; none throws nothing
    std::uint32_t layerMask = 0xFFFFFFFFu;  // what sight and bullets can meet

    // Fired after every shot (sound, muzzle flash, tracers).
    eng::Signal<SoldierAI&, const Shot&> onShot;
    eng::Signal<SoldierAI&, Grenade&> onGrenadeThrown;

    // A chosen opponent; without one the soldier fights the nearest enemy: the object tagged
    // "Player" when it is of another team, or a soldier of another team.
    // The soldier is told where it is.
    void setTarget(eng::Ref<eng::GameObject> target);
    void clearTarget() { target_.reset(); }
    eng::GameObject* target() const;

    AiState state() const { return state_; }
    bool seesTarget() const { return sees_; }
    bool crouched() const { return state_ == AiState::InCover; }
    // The cover point held, -1 none.
    int coverPoint() const { return cover_; }
    int shotsFired() const { return shots_; }
    Team team() const;
    const SoldierRecord& record() const { return record_; }
    bool paused() const;
    // Holds the soldier still and silent for that much game time (the stagger).
    void pause(float seconds);
    // For good: the soldier died.
    void stop();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    enum class CoverWish { Near, Flank, Away };

    eng::NavAgent* agent() const;
    bool fightable(const eng::GameObject* target) const;
    eng::GameObject* pickTarget();
    glm::vec3 aimPoint(const eng::GameObject& target) const;
    bool lineOfSight(const eng::GameObject& target) const;
    bool inView(glm::vec3 point) const;
    void sense(const eng::GameObject& target);
    void decide(const eng::GameObject& target);
    bool seekCover(const eng::GameObject& target, CoverWish wish);
    std::optional<glm::vec3> peekFrom(glm::vec3 point, glm::vec3 facing,
                                      const eng::GameObject& target) const;
    bool shielded(glm::vec3 point, const eng::GameObject& target) const;
    int exposure(const eng::NavPath& path, const eng::GameObject& target) const;
    glm::vec3 approach(glm::vec3 goal);
    void enter(AiState s);
    void walkTo(glm::vec3 goal, bool faceWay, bool counts);
    void endMove();
    void chase(const eng::GameObject& target);
    void strafe();
    void face(glm::vec3 point, float dt);
    void fight(const eng::GameObject& target, float dt);
    void fire(const eng::GameObject& target);
    bool throwGrenade(glm::vec3 at);
    void releaseCover();
    void halt();
    void hitBy(const Damage& damage);
    void noteShot();
    float now() const;

    eng::Ref<eng::GameObject> target_;
    eng::Ref<eng::GameObject> picked_;
    AiState state_ = AiState::Idle;
    bool sees_ = false;
    bool aware_ = false;        // knows where the target was
    glm::vec3 lastKnown_{0.0f};
    float lastSeen_ = -1.0f;    // game time
    float lastHit_ = -1.0f;     // game time a round last reached the target
    int fruitlessFlanks_ = 0;
    bool approachDone_ = false;  // came in from the side, or close from the start
    float approachSide_ = 1.0f;
    std::optional<glm::vec3> approachSpot_;
    glm::vec3 approachFor_{0.0f};   // moves to other cover since a round last reached it
    float knownAt_ = -1.0f;     // of the last news of the target: seen, heard, hit by, told
    float lastHeard_ = -1.0f;   // newest noise taken
    float sightedAt_ = 0.0f;    // game time the reaction counts from
    float thinkIn_ = 0.0f;
    float cooldown_ = 0.0f;     // until the next shot may go
    int burstLeft_ = 0;
    float pausedUntil_ = -1.0f;
    float repathIn_ = 0.0f;
    float stateSince_ = 0.0f;
    float nextCoverSearch_ = 0.0f;
    float coverSince_ = 0.0f;   // reached the cover point held
    float nextGrenade_ = 0.0f;
    int cover_ = -1;
    glm::vec3 coverSpot_{0.0f};
    glm::vec3 coverFacing_{0.0f, 0.0f, 1.0f};
    glm::vec3 peekSpot_{0.0f};
    float strafeSide_ = 1.0f;
    float strafeIn_ = 0.0f;
    bool fellBack_ = false;
    bool moving_ = false;       // a walk that counts in the record
    glm::vec3 moveFrom_{0.0f};
    glm::vec3 lastPosition_{0.0f};
    float walked_ = 0.0f;
    glm::vec2 aimOffset_{0.0f};  // yaw, pitch error of this sighting
    int shots_ = 0;
    SoldierRecord record_;
    // Looked up every frame, resolved once.
    mutable eng::Ref<eng::GameObject> player_;
    mutable eng::KeptComponent<eng::NavAgent> agent_;
    mutable eng::KeptComponent<SoldierHealth> targetHealth_;
    mutable eng::KeptComponent<AiTarget> targetMarker_;
    mutable eng::KeptComponentsInChildren<eng::Collider> targetColliders_;
};

}  // namespace kit
