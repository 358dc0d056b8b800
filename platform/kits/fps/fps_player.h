#pragma once
#include <functional>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"
#include "platform/kits/damage.h"
#include "platform/kits/fps/fps_look.h"
#include "platform/engine/signal.h"

namespace kit {

// The player's body: hit points, death, zoom and the screen overlays.
//
// A hit (applyDamage): an invulnerable or dead player takes nothing. Otherwise damageRule
// turns (hit points, damage) into the new hit points (by default max(0, hp - damage)), the
// result is clamped to 0..maximumHitPoints, and onDamaged(hit, new hit points) runs. If the
// hit points are still 0 after that (onDamaged may heal), the player dies once: `dead` is set,
// a PlayerWeapons on the same object drops its weapon, then onDeath runs.
class FPSPlayer : public eng::Component, public Damageable {
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    bool invulnerable = false;
    bool dead = false;
    bool zoomed = false;      // scope view; the game sets it, weapons read it for their spread
    bool restarting = false;  // set by the game while a level restarts
    eng::Ref<eng::ui::Image> crosshair;
    eng::Ref<eng::ui::Image> fadeImage;
    eng::Ref<FPSLook> mouseLook;

    std::function<float(float hitPoints, float damage)> damageRule;
    eng::Signal<const Damage& /*hit*/, float /*newHitPoints*/> onDamaged;
    eng::Signal<> onDeath;

    void applyDamage(const Damage& damage) override;
    Team team() const override { return Team::Player; }

    // Clamped to 0..maximumHitPoints; never kills or revives by itself.
    void setHitPoints(float hp);
    // Adds hit points up to the maximum; nothing while dead.
    void heal(float amount);
    int hitsTaken() const { return hits_; }

    // The level-load fade: fadeImage takes the colour at full alpha, then its alpha falls to 0
    // over the seconds, in real time (it runs while the game is paused).
    void fade(glm::vec4 colour, float seconds);

private:
    int hits_ = 0;
};

}  // namespace kit
