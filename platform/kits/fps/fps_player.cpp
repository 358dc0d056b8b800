/*
 * Each change to the hit points made here goes through the clamp in setHitPoints, while death is
 * decided in applyDamage alone, so setting the points to 0 elsewhere does not kill.
 */
#include "platform/kits/fps/fps_player.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/screen_fade.h"

namespace kit {

void FPSPlayer::applyDamage(const Damage& damage) {
    if (invulnerable || dead) return;
    // Counted before the rule runs, so a hit reduced to nothing still raises hitsTaken().
    ++hits_;
    const float next = damageRule ? damageRule(hitPoints, damage.amount)
                                  : std::max(0.0f, hitPoints - damage.amount);
    setHitPoints(next);
    onDamaged.emit(damage, hitPoints);
    // The hook may have healed or revived; only a player still at 0 dies.
    if (hitPoints > 0.0f || dead) return;
    // Set before the drop and the signal, so a hit dealt from an onDeath handler returns at the
    // top instead of killing twice.
    dead = true;
    if (auto* weapons = gameObject().getComponent<PlayerWeapons>()) weapons->dropWeapon();
    onDeath.emit();
}

void FPSPlayer::setHitPoints(float hp) {
    hitPoints = std::clamp(hp, 0.0f, maximumHitPoints);
}

void FPSPlayer::heal(float amount) {
    if (dead) return;
    setHitPoints(hitPoints + amount);
}

void FPSPlayer::fade(glm::vec4 colour, float seconds) {
    fadeOverlay(fadeImage.get(), colour, seconds);
}

}  // namespace kit
