/*
 * Fires one ray per shot and manages the clip and its reload. fire() asks canFire(), books the
 * time of the next shot, spends a bullet, casts a ray within the spread cone and damages an enemy
 * it meets; recoil, an automatic reload and onFired follow. reloadLeft_ holds the time left of a
 * reload: reload() sets it, update() counts it down, and finishReload() or putting the weapon away
 * clears it.
 */
#include "platform/kits/fps/weapon_behavior.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/random.h"
#include "platform/kits/fps/fps_look.h"
#include "platform/kits/fps/fps_player.h"

namespace kit {

namespace {
// Shots due within this much of now count as due: frame times are not exact in float.
constexpr double kRateSlack = 1e-4;
// Used by a melee weapon whose range is 0 or less.
constexpr float kDefaultMeleeRange = 2.5f;
}  // namespace

eng::GameObject* WeaponBehavior::viewObject() const {
    if (auto* v = view.get()) return v;
    auto* parent = transform().parent();
    return parent ? &parent->gameObject() : &gameObject();
}

float WeaponBehavior::currentSpread() const {
    const auto* player = gameObject().getComponentInParent<FPSPlayer>();
    return player && player->zoomed ? zoomSpread : spread;
}

bool WeaponBehavior::canFire() const {
    if (!haveWeapon || reloading()) return false;
    if (!melee && bulletsLeft <= 0) return false;
    // At 10 shots a second, a frame 0.09995 s after the last shot may fire. nextShot_ is an
    // absolute time, so the wait also runs while the weapon is put away.
    return engine().time().exactTime() + kRateSlack >= nextShot_;
}

bool WeaponBehavior::reload() {
    if (melee || reloading() || ammo <= 0 || bulletsLeft >= bulletsPerClip) return false;
    // Finished on the spot, because a reloadLeft_ of 0 is also the value for no reload at all.
    if (reloadTime <= 0.0f) {
        finishReload();
        return true;
    }
    reloadLeft_ = reloadTime;
    return true;
}

void WeaponBehavior::finishReload() {
    reloadLeft_ = 0.0f;
    // Moves only the missing rounds, and no more than the reserve has: clip 30 with 12 left and 10
    // in reserve moves 10, leaving 22 and 0.
    const int moved = std::min(bulletsPerClip - bulletsLeft, ammo);
    if (moved <= 0) return;
    bulletsLeft += moved;
    ammo -= moved;
    onReloaded.emit(*this);
}

void WeaponBehavior::update() {
    if (!reloading()) return;
    reloadLeft_ -= engine().time().deltaTime();
    if (reloadLeft_ <= 0.0f) finishReload();
}

void WeaponBehavior::onDisable() {
    // Putting the weapon away drops a reload in progress.
    reloadLeft_ = 0.0f;
}

glm::vec3 WeaponBehavior::spreadDirection(glm::vec3 forward, glm::vec3 right, glm::vec3 up) {
    // The cone is a full angle in degrees, so a spread of 2 keeps shots within 1 degree of the
    // view.
    const float cone = currentSpread();
    if (cone <= 0.0f) return forward;
    auto& random = engine().random();
    // Uniform over the cone's disc, so the centre is not favoured.
    const float off = glm::radians(cone * 0.5f) * std::sqrt(random.value());
    const float around = glm::radians(random.range(0.0f, 360.0f));
    const glm::vec3 side = right * std::cos(around) + up * std::sin(around);
    // At unit distance tan(off) is the sideways offset that tilts the ray by exactly off, given
    // that forward, right and up are perpendicular unit vectors.
    return glm::normalize(forward + side * std::tan(off));
}

GunShot WeaponBehavior::fire() {
    GunShot shot;
    if (!canFire()) {
        // Firing on an empty clip starts a reload instead, while a shot refused only for coming
        // too soon leaves the clip alone.
        if (!melee && !reloading() && haveWeapon && bulletsLeft <= 0) reload();
        return shot;
    }
    auto& e = engine();
    const double now = e.time().exactTime();
    const double interval = fireRate > 0.0f ? 1.0 / fireRate : 0.0;
    // Counted from now, not from when the shot fell due, so idle time is never saved up for a
    // burst. A fireRate of 0 or less sets no wait.
    nextShot_ = now + interval;
    if (!melee) --bulletsLeft;
    ++shots_;

    const eng::Transform& eye = viewObject()->transform();
    const float reach = melee && range <= 0.0f ? kDefaultMeleeRange : range;
    shot.fired = true;
    shot.time = now;
    shot.origin = eye.position();
    shot.direction = spreadDirection(eye.forward(), eye.right(), eye.up());
    shot.distance = reach;
    shot.end = shot.origin + shot.direction * reach;

    auto hit = e.service<eng::Physics>().raycast(shot.origin, shot.direction, reach, layerMask);
    if (hit) {
        shot.end = hit->point;
        shot.distance = hit->distance;
        shot.hit = eng::Ref<eng::GameObject>(hit->gameObject);
        auto* target = hit->gameObject->getComponentInParent<Damageable>();
        if (target) {
            shot.hitDamageable = true;
            // Counts a hit on the player's own team too, although only other teams take damage.
            ++hits_;
            if (target->team() != Team::Player) {
                Damage d;
                d.amount = damage;
                d.point = hit->point;
                d.direction = shot.direction;
                d.melee = melee;
                d.fromTeam = Team::Player;
                if (auto* player = gameObject().getComponentInParent<FPSPlayer>())
                    d.source = eng::Ref<eng::GameObject>(player->gameObject());
                target->applyDamage(d);
                shot.damaged = true;
            }
        }
    }
    lastBullet = shot;

    if (kickUp && recoil > 0.0f)
        if (auto* look = gameObject().getComponentInParent<FPSLook>()) look->addRecoil(recoil);
    // With a reloadTime of 0 this refills at once, so onReloaded runs before onFired and the
    // onFired handler already sees the new clip.
    if (!melee && bulletsLeft <= 0) reload();
    onFired.emit(*this, shot);
    return shot;
}

}  // namespace kit
