/*
 * Scales a hit by body part and forwards it to the soldier's health found up the hierarchy.
 */
#include "platform/kits/soldier/hitbox.h"

#include "platform/engine/game_object.h"
#include "platform/kits/soldier/soldier_health.h"

namespace kit {

// Any negative multiplier picks the part's default; zero is kept as given.
Hitbox::Hitbox(BodyPart p, float m)
    : part(p), multiplier(m >= 0.0f ? m : (p == BodyPart::Head ? 2.0f : 1.0f)) {}

SoldierHealth* Hitbox::health() const {
    return gameObject().getComponentInParent<SoldierHealth>();
}

void Hitbox::applyDamage(const Damage& damage) {
    SoldierHealth* h = health();
    if (!h) return;
    // Blasts and blades hit the whole body the same.
    const bool area = damage.grenade || damage.melee;
    Damage taken = damage;
    // With multiplier 2, a bullet of 10 becomes 20, while a blast stays 10.
    if (!area) taken.amount *= multiplier;
    h->takeDamage(taken, part == BodyPart::Head && !area);
}

Team Hitbox::team() const {
    const SoldierHealth* h = health();
    return h ? h->team : Team::Enemy;
}

}  // namespace kit
