/*
 * Counts down a fuse and then deals one blast. The blast collects the colliders in a sphere, keeps
 * the nearest one per body, checks each body for team and cover, and applies damage scaled by
 * distance. explode() can also be called before the fuse ends, and exploded_ lets only the first
 * call act. Handlers of onExploded run before the object is handed over for destruction, so they
 * can still read the grenade.
 */
#include "platform/kits/fps/grenade.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/kits/fps/weapon_behavior.h"

namespace kit {

namespace {

// The outermost object of the chain that can be hurt: a soldier's root for any of its hit
// boxes, so a blast counts each body once.
eng::GameObject* bodyOf(const eng::GameObject& object) {
    // Overwritten on each match while climbing, so the topmost Damageable wins; null means nothing
    // in the chain can be hurt.
    eng::GameObject* body = nullptr;
    for (const eng::Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().getComponent<Damageable>()) body = &t->gameObject();
    return body;
}

glm::vec3 closestPoint(const eng::Bounds& b, glm::vec3 p) {
    // A point inside the box is returned unchanged, so a blast within a collider's bounds has
    // distance 0 and deals full damage.
    return glm::clamp(p, b.min, b.max);
}

}  // namespace

void Grenade::launch(glm::vec3 position, glm::vec3 velocity) {
    transform().setPosition(position);
    // Without a Rigidbody the grenade is only placed, and its fuse still runs.
    if (auto* rb = gameObject().getComponent<eng::Rigidbody>()) rb->setVelocity(velocity);
}

void Grenade::update() {
    if (exploded_) return;
    elapsed_ += engine().time().deltaTime();
    if (elapsed_ >= fuse) explode();
}

int Grenade::explode() {
    if (exploded_) return 0;
    // Set before any damage is dealt, so a damage or blast handler that calls explode() again gets
    // 0 instead of a second blast.
    exploded_ = true;
    auto& e = engine();
    auto& physics = e.service<eng::Physics>();
    physics.syncTransforms();
    const glm::vec3 centre = transform().position();

    struct Candidate {
        eng::Collider* collider = nullptr;
        float distance = 0.0f;
    };
    std::unordered_map<eng::GameObject*, Candidate> nearest;
    std::vector<eng::GameObject*> order;  // first seen, so the damage order is stable
    for (auto* c : physics.overlapSphere(centre, radius, layerMask, eng::QueryTriggers::Collide)) {
        if (c->gameObject().transform().isChildOf(transform())) continue;
        auto* body = bodyOf(c->gameObject());
        if (!body) continue;
        const float d = glm::length(closestPoint(c->bounds(), centre) - centre);
        // Inserts only for a body not seen yet; otherwise the stored collider gives way to a
        // nearer one. Hit boxes at 3 and then 2 units leave the one at 2.
        auto [it, fresh] = nearest.try_emplace(body, Candidate{c, d});
        if (fresh)
            order.push_back(body);
        else if (d < it->second.distance)
            it->second = Candidate{c, d};
    }

    std::vector<eng::GameObject*> hurt;
    for (auto* body : order) {
        const Candidate& cand = nearest[body];
        // Looked up from the chosen collider rather than from the body, so the component that
        // takes the damage may sit below the body's root.
        auto* target = cand.collider->gameObject().getComponentInParent<Damageable>();
        if (!target || target->team() == fromTeam) continue;

        // Shielded when a solid that cannot be hurt lies between the blast and the body.
        const glm::vec3 aim = cand.collider->bounds().center() - centre;
        // Close to 0 when the blast sits at the collider's centre. There is then no direction to
        // cast along, so the cover test is skipped and the damage direction falls back to straight
        // up.
        const float reach = glm::length(aim);
        bool blocked = false;
        if (reach > 1e-4f) {
            // The first hit that settles the question ends the loop, so the test relies on hits
            // coming nearest first. Reaching the body itself means it is exposed, a solid that
            // cannot be hurt means cover, and another body in between is passed over.
            for (const auto& hit : physics.raycastAll(centre, aim / reach, reach, layerMask)) {
                if (hit.gameObject->transform().isChildOf(transform())) continue;
                if (bodyOf(*hit.gameObject) == body) break;
                if (!bodyOf(*hit.gameObject)) {
                    blocked = true;
                    break;
                }
            }
        }
        if (blocked) continue;

        Damage d;
        // With damage 100 and radius 6, a collider 3 units away takes 50 and one 6 or more away
        // takes 0.
        d.amount = damage * std::max(0.0f, 1.0f - cand.distance / radius);
        d.point = centre + (reach > 1e-4f ? aim / reach * cand.distance : glm::vec3(0.0f));
        d.direction = reach > 1e-4f ? aim / reach : glm::vec3(0.0f, 1.0f, 0.0f);
        d.grenade = true;
        d.fromTeam = fromTeam;
        d.source = thrower;
        // A body whose share comes to 0 is neither hit nor listed in hurt, which keeps
        // damagedCount() to real damage.
        if (d.amount <= 0.0f) continue;
        target->applyDamage(d);
        hurt.push_back(body);
    }
    damaged_ = static_cast<int>(hurt.size());
    onExploded.emit(*this, hurt);
    e.destroy(gameObject());
    return damaged_;
}

eng::Template grenadeTemplate() {
    // Only the recipe is stored here; the object is made when the engine runs it.
    return eng::Template{"Grenade", [](eng::Engine& engine) -> eng::GameObject& {
                             auto batch = engine.batch();
                             eng::GameObject& g = engine.create("Grenade");
                             // Own bullets pass through it.
                             g.setLayer(kPlayerLayer);
                             g.addComponent<eng::Rigidbody>().setMass(0.4f);
                             g.addComponent<eng::SphereCollider>(0.08f);
                             g.addComponent<Grenade>();
                             return g;
                         }};
}

}  // namespace kit
