#pragma once
#include "platform/engine/component.h"
#include "platform/kits/damage.h"

namespace kit {

class SoldierHealth;

enum class BodyPart { Head, Body };

// Sits next to a collider of a soldier and passes hits on to the soldier's health (in its
// parents). Bullets on the head count as head shots and take the multiplier; blasts and melee
// never do.
class Hitbox : public eng::Component, public Damageable {
public:
    explicit Hitbox(BodyPart part = BodyPart::Body, float multiplier = -1.0f);

    BodyPart part;
    float multiplier;  // head 2, body 1 unless set

    void applyDamage(const Damage& damage) override;
    Team team() const override;
    // Null when the hit box is not under a soldier.
    SoldierHealth* health() const;
};

}  // namespace kit
