/*
 * Builds a soldier as one root object with three children, all on the soldier layer, and copies
 * the definition's numbers into the components. Shots can land on two colliders, the root's
 * capsule and the head's sphere, each with its own Hitbox. The agent is left disabled, so a
 * freshly built soldier does not walk until something else enables it. The HUD marker is made last
 * and handed back to the health component, which must exist by then.
 */
#include "platform/kits/soldier/soldier_template.h"

#include "platform/engine/anim/animator.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/physics/collider.h"
#include "platform/kits/fps/grenade.h"
#include "platform/kits/hud/hud_marker.h"
#include "platform/kits/soldier/hitbox.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_health.h"

namespace kit {

namespace {
// The body capsule stops below the head, so a shot at head height meets the head box first.
constexpr float kHeight = 1.45f;
constexpr float kRadius = 0.35f;
// Centred at 1.6 with radius 0.22, the head sphere reaches from 1.38 to 1.82.
constexpr float kHeadY = 1.6f;
constexpr float kHeadRadius = 0.22f;
}  // namespace

eng::GameObject& buildSoldier(eng::Engine& engine, const SoldierDef& def) {
    auto batch = engine.batch();
    eng::GameObject& root = engine.create("Soldier");
    // The tag is "Enemy" whatever def.team says; the side a soldier fights on is in health.team.
    root.setTag("Enemy");
    root.setLayer(kSoldierLayer);
    // The capsule is the body hit box.
    root.addComponent<eng::CapsuleCollider>(kRadius, kHeight,
                                            glm::vec3(0.0f, kHeight * 0.5f, 0.0f));
    root.addComponent<Hitbox>(BodyPart::Body);

    auto& health = root.addComponent<SoldierHealth>();
    health.hitPoints = def.hitPoints;
    health.maxHitPoints = def.hitPoints;
    health.team = def.team;
    health.displayName = def.name;

    auto& agent = root.addComponent<eng::NavAgent>();
    agent.speed = def.speed;
    agent.setEnabled(false);  // the spawner enables it once the soldier is placed and shown

    auto& ai = root.addComponent<SoldierAI>();
    ai.sightRange = def.sightRange;
    ai.attackRange = def.attackRange;
    ai.fireRate = def.fireRate;
    ai.spread = def.spread;
    ai.damage = def.damage;
    ai.reactionTime = def.reactionTime;
    ai.aimError = def.aimError;
    ai.aggression = def.aggression;
    ai.grenades = def.grenades;
    ai.grenadeDamage = def.grenadeDamage;
    // Without grenades the AI's grenade reference keeps its default and the template is not asked
    // for.
    if (def.grenades > 0) ai.grenade = grenadeTemplate();
    // The distance comes from the AI component, not from the definition, so this line must follow
    // the creation of both components.
    agent.stoppingDistance = ai.stoppingDistance;

    root.addComponent<eng::Animator>().play("Idle");

    eng::GameObject& head = engine.create("Head", root);
    head.setLayer(kSoldierLayer);
    head.setTag("Enemy");
    head.transform().setLocalPosition({0.0f, kHeadY, 0.0f});
    head.addComponent<eng::SphereCollider>(kHeadRadius);
    head.addComponent<Hitbox>(BodyPart::Head, def.headShotMultiplier);

    eng::GameObject& body = engine.create("Body", root);
    body.setLayer(kSoldierLayer);
    // The order is the slot number: gear is slot 0, uniform slot 1.
    body.addComponent<eng::Renderer>(std::vector<eng::Material>{
        eng::Material("soldier_gear"), eng::Material("soldier_uniform")});

    eng::GameObject& markerObject = engine.create("HUDMarker", root);
    markerObject.setLayer(kSoldierLayer);
    auto& marker = markerObject.addComponent<HudMarker>();
    marker.label = def.name;
    health.hudMarker = eng::Ref<HudMarker>(marker);
    return root;
}

}  // namespace kit
