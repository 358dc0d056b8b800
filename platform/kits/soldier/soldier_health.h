#pragma once
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/kits/damage.h"
#include "platform/engine/signal.h"

namespace kit {

class HudMarker;

// A soldier's hit points and death. Hit boxes forward their hits here; the game hears about
// them through the hooks.
//
// On a damaging hit: onHit(health, damage, headShot). When the hit points reach 0, once:
// `dead` and `damageByGrenade` are set, the AI and the agent stop and the body drops
// (colliders off; the object stays until the game destroys it), then onKilled(health, damage)
// runs and finally "OnAIDeath" is sent to the soldier's components, so a loot dropper
// registered under that operation runs after the game's kill handler. Hits on a dead soldier
// do nothing.
class SoldierHealth : public eng::Component {
public:
    using HitSignal = eng::Signal<SoldierHealth&, const Damage&, bool /*headShot*/>;
    using KilledSignal = eng::Signal<SoldierHealth&, const Damage&>;
    // Amount a hit really takes; given the hit after the hit box multiplier.
    using DamageRule = std::function<float(const SoldierHealth&, const Damage&, bool headShot)>;

    SoldierHealth();

    float hitPoints = 100.0f;
    float maxHitPoints = 100.0f;
    bool dead = false;               // set once, by the kit
    Team team = Team::Enemy;
    // Set by the game on the second-to-last soldier of a level: it drops no loot.
    bool actionCam = false;
    bool damageByGrenade = false;    // the killing blow was a grenade
    bool lastHitWasHeadShot = false;
    // Hits from the soldier's own team do nothing unless this is set.
    bool friendlyFire = false;
    std::string displayName;
    eng::Ref<HudMarker> hudMarker;
    // Length of the stagger pause, game time.
    float staggerTime = 0.3f;

    HitSignal onHit;
    KilledSignal onKilled;
    DamageRule damageRule;

    // The hit as the hit box passes it on (multiplier applied). Ignored once dead.
    void takeDamage(const Damage& damage, bool headShot);
    // Kills at once as if by this hit, whatever the hit points (no onHit).
    void kill(const Damage& damage = {});
    // Restarts the hit reaction: a short pause of the AI and a fresh animator state.
    // Also reachable as the operation "resetEnemyAnimation".
    void stagger();

protected:
    void awake() override;

private:
    void die(const Damage& damage);
};

}  // namespace kit
