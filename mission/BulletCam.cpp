/*
 * Launches the held weapon's "Bullet" child on a timed flight and starts bullet time alongside it.
 * The scene operation leads to activateBulletCam, which places the bullet and then hands it to the
 * moveBullet routine. flight_ holds the one running flight, so a new activation replaces the old
 * one.
 */
#include "mission/BulletCam.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/kits/fps/bullet_time.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"

void BulletCam::awake() {
    operation("activateBulletCam", [this] { activateBulletCam(); });
}

// An explicitly set bulletTime wins; otherwise the component is looked up on the player's object,
// and null means the flight runs without slow motion.
kit::BulletTime* BulletCam::slowMotion() const {
    if (auto* set = bulletTime.get()) return set;
    return fpsPlayer ? fpsPlayer->gameObject().getComponent<kit::BulletTime>() : nullptr;
}

bool BulletCam::flying() const { return engine().routines().running(flight_); }

void BulletCam::activateBulletCam() {
    eng::Log& log = engine().log();
    log.line("BULLET CAM HAS BEEN ACTIVATED");
    kit::WeaponBehavior* held = playerWeapons ? playerWeapons->heldWeapon() : nullptr;
    if (!held) return;
    eng::Transform& gun = held->transform();
    eng::Transform* found = gun.find("Bullet");
    if (!found || found->gameObject().destroyed()) return;
    eng::GameObject& bullet = found->gameObject();
    log.line("CURRENT WEAPON BULLET IS: " + bullet.name());

    // Placed before the flight starts, because moveBullet takes the resulting local position as
    // its starting point. Before any shot there is no recorded origin, so the gun's own position
    // serves.
    bullet.transform().setPosition(held->lastBullet.fired ? held->lastBullet.origin
                                                          : gun.position());
    // Two flights at once would both write the bullet's position each frame.
    stopRoutine(flight_);
    flight_ = startRoutine(moveBullet(eng::Ref<eng::GameObject>(bullet)));
    if (kit::BulletTime* slow = slowMotion()) slow->run(kBulletTimeSeconds);
}

eng::Routine BulletCam::moveBullet(eng::Ref<eng::GameObject> bullet) {
    const glm::vec3 from = bullet->transform().localPosition();
    // Only z changes: from a local z of 0.5 the bullet heads for 1.0 and, halfway through at 1 s,
    // is at 0.75. A z of 0 makes both ends equal, so the flight ends on its first pass.
    const glm::vec3 to{from.x, from.y, 2.0f * from.z};
    float elapsed = 0.0f;
    // The reference is tested again after each frame, so a bullet destroyed in flight ends the
    // routine.
    while (bullet) {
        const float t = std::clamp(elapsed / kFlightSeconds, 0.0f, 1.0f);
        eng::Transform& at = bullet->transform();
        at.setLocalPosition(glm::mix(from, to, t));
        engine().log().line("Still in bullet movement corotuine");
        const glm::vec3 left = at.localPosition() - to;
        // The clamp on t puts the bullet on the target once the flight time is up, which is what
        // lets this test end the loop.
        if (glm::dot(left, left) < kArrivedSq) break;
        co_await eng::NextFrame{};
        elapsed += engine().time().deltaTime();
    }
}
