#pragma once
#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/kits/damage.h"
#include "platform/engine/signal.h"

namespace kit {

// Layer of the player's own colliders; player weapons do not see it.
inline constexpr int kPlayerLayer = 8;
inline constexpr std::uint32_t kPlayerShotMask = ~(1u << kPlayerLayer);

// One hit-scan shot as the player's gun fired it.
struct GunShot {
    bool fired = false;
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 end{0.0f};              // hit point, or the end of the range
    float distance = 0.0f;
    eng::Ref<eng::GameObject> hit;    // the object of the collider met, if any
    bool hitDamageable = false;       // it (or a parent) can be hurt
    bool damaged = false;             // and it was an enemy, so it took the damage
    double time = 0.0;                // game time of the shot
};

// A gun (or a melee weapon) on an object under the view. Fires rays from the view (its parent
// unless `view` is set) along the view's forward, turned by a random angle inside the spread
// cone (full angle, degrees; zoomSpread while the player is zoomed). The ray skips the
// layers outside layerMask (by default the player's own) and damages the nearest
// kit::Damageable of the other team found in the hit collider's object or its parents.
//
// Rate: a shot at most every 1 / fireRate seconds of game time. A shot takes one bullet of the
// clip; an empty clip starts a reload by itself. A reload takes reloadTime of game time, moves
// bullets from `ammo` into the clip, and blocks firing; it is dropped if the weapon is put
// away. Melee weapons use no bullets.
class WeaponBehavior : public eng::Component {
public:
    bool haveWeapon = false;
    int ammo = 0;                 // in reserve
    int bulletsPerClip = 30;
    int bulletsLeft = 30;         // in the clip
    float damage = 10.0f;
    float fireRate = 10.0f;       // shots per second
    float range = 100.0f;
    float spread = 2.0f;          // degrees, from the hip
    float zoomSpread = 0.5f;      // degrees, scoped
    float reloadTime = 1.5f;      // seconds of game time
    bool melee = false;
    bool automatic = true;        // holding "Fire" keeps firing
    bool scope = false;
    float headShotMultiplier = 2.0f;  // read by the hit boxes, not here
    float recoil = 0.5f;          // view kick per shot, degrees
    bool kickUp = true;           // apply the kick to the player's look
    std::uint32_t layerMask = kPlayerShotMask;
    eng::Ref<eng::GameObject> view;

    GunShot lastBullet;
    // After every shot (sound, flash, bullet cam, damage direction).
    eng::Signal<WeaponBehavior&, const GunShot&> onFired;
    eng::Signal<WeaponBehavior&> onReloaded;

    // Fires one shot if the weapon may: returns it (fired false when it could not).
    GunShot fire();
    bool canFire() const;
    // Starts a reload; false when full, out of ammo or already reloading.
    bool reload();
    bool reloading() const { return reloadLeft_ > 0.0f; }
    float currentSpread() const;

    int shotsFired() const { return shots_; }
    int hits() const { return hits_; }
    void resetCounters() { shots_ = hits_ = 0; }

protected:
    void update() override;
    void onDisable() override;

private:
    eng::GameObject* viewObject() const;
    glm::vec3 spreadDirection(glm::vec3 forward, glm::vec3 right, glm::vec3 up);
    void finishReload();

    double nextShot_ = -1.0;
    float reloadLeft_ = 0.0f;
    int shots_ = 0;
    int hits_ = 0;
};

}  // namespace kit
