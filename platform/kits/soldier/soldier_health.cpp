/*
 * Turns hits on a soldier into lost hit points, a stagger or a death. Both takeDamage and kill end
 * in die, which marks the soldier dead, stops its AI, agent and colliders, and only then tells
 * listeners. From then on further damage, kills and staggers return early.
 */
#include "platform/kits/soldier/soldier_health.h"

#include <algorithm>

#include "platform/engine/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/physics/collider.h"
#include "platform/kits/hud/hud_marker.h"
#include "platform/kits/soldier/soldier_ai.h"

namespace kit {

SoldierHealth::SoldierHealth() = default;

void SoldierHealth::awake() {
    operation("resetEnemyAnimation", [this] { stagger(); });
    operation("stagger", [this] { stagger(); });
}

void SoldierHealth::takeDamage(const Damage& damage, bool headShot) {
    if (dead || destroyed()) return;
    if (!friendlyFire && damage.fromTeam == team) return;
    // Without a rule the amount counts as it comes, and headShot adds nothing here.
    const float amount = damageRule ? damageRule(*this, damage, headShot) : damage.amount;
    // Negated so that a NaN from the rule is dropped too, along with zero and negative amounts
    // that would heal.
    if (!(amount > 0.0f)) return;

    Damage taken = damage;
    taken.amount = amount;
    lastHitWasHeadShot = headShot;
    hitPoints -= amount;
    if (auto* animator = gameObject().getComponent<eng::Animator>()) animator->setTrigger("Hit");

    const eng::Ref<SoldierHealth> self(*this);
    onHit.emit(*this, taken, headShot);
    // The hook may have killed or removed the soldier already.
    if (self && !dead && hitPoints <= 0.0f) die(taken);
}

void SoldierHealth::kill(const Damage& damage) {
    if (dead || destroyed()) return;
    die(damage);
}

void SoldierHealth::stagger() {
    if (dead || destroyed()) return;
    if (auto* ai = gameObject().getComponent<SoldierAI>()) ai->pause(staggerTime);
    if (auto* animator = gameObject().getComponent<eng::Animator>()) {
        // A Hit trigger still pending from takeDamage could pull the animator out of Idle again.
        animator->resetTrigger("Hit");
        animator->setSpeed(1.0f);
        animator->play("Idle");
    }
}

void SoldierHealth::die(const Damage& damage) {
    // Set first, so a second lethal hit in the same frame (a blast on every hit box, a bullet
    // on top) finds the soldier dead and the game counts the kill once.
    dead = true;
    damageByGrenade = damage.grenade;
    // A kill at 80 points leaves 0, while a 60-point hit on 10 keeps its -50.
    hitPoints = std::min(hitPoints, 0.0f);

    eng::GameObject& body = gameObject();
    if (auto* ai = body.getComponent<SoldierAI>()) ai->stop();
    if (auto* agent = body.getComponent<eng::NavAgent>()) agent->setEnabled(false);
    for (auto* collider : body.getComponentsInChildren<eng::Collider>(true))
        collider->setEnabled(false);
    if (auto* animator = body.getComponent<eng::Animator>()) {
        animator->setBool("Dead", true);
        animator->play("Dead");
    }
    if (HudMarker* marker = hudMarker.get()) {
        marker->visible = false;
        marker->onRadar = false;
    }

    // A listener may destroy the body, so the message goes out only if it survived onKilled.
    const eng::Ref<eng::GameObject> self(body);
    onKilled.emit(*this, damage);
    if (self) self->sendMessage("OnAIDeath");
}

}  // namespace kit
