#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"
#include "platform/kits/damage.h"
#include "platform/engine/signal.h"

namespace kit {

// A thrown grenade (on an object with a Rigidbody and a SphereCollider). After `fuse` seconds
// of game time it explodes: every kit::Damageable within `radius` of it, of any team but the
// thrower's, takes damage falling off linearly from `damage` at the centre to 0 at the edge,
// marked grenade = true. A body made of several hit boxes is hurt once, through its collider
// nearest the blast. Solid colliders that cannot be hurt (walls) shield what is behind them.
// The grenade's object is destroyed after the blast.
class Grenade : public eng::Component {
public:
    float fuse = 2.5f;
    float radius = 6.0f;
    float damage = 100.0f;
    std::uint32_t layerMask = 0xFFFFFFFFu;
    Team fromTeam = Team::Player;
    eng::Ref<eng::GameObject> thrower;

    // After the blast, with the objects hurt (effects, sound).
    eng::Signal<Grenade&, const std::vector<eng::GameObject*>& /*hurt*/> onExploded;

    // Places it and sets its body moving.
    void launch(glm::vec3 position, glm::vec3 velocity);
    // Explodes now (once); returns how many bodies took damage.
    int explode();
    bool exploded() const { return exploded_; }
    int damagedCount() const { return damaged_; }

protected:
    void update() override;

private:
    float elapsed_ = 0.0f;
    bool exploded_ = false;
    int damaged_ = 0;
};

// A grenade object: Rigidbody, small SphereCollider, Grenade.
eng::Template grenadeTemplate();

}  // namespace kit
