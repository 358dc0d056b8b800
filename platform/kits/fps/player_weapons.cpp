#include "platform/kits/fps/player_weapons.h"

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/kits/damage.h"
#include "platform/kits/fps/grenade.h"
#include "platform/kits/fps/weapon_behavior.h"

namespace kit {

namespace {
// Grenades leave from just ahead of the view, clear of the player's own capsule.
constexpr float kThrowOffset = 0.8f;
}  // namespace

eng::GameObject* PlayerWeapons::viewObject() const {
    if (auto* v = view.get()) return v;
    auto* child = transform().child(0);
    return child ? &child->gameObject() : &gameObject();
}

WeaponBehavior* PlayerWeapons::weapon(int i) const {
    if (i < 0 || i >= weaponCount()) return nullptr;
    auto* object = weaponOrder[static_cast<std::size_t>(i)].get();
    return object ? object->getComponent<WeaponBehavior>() : nullptr;
}

WeaponBehavior* PlayerWeapons::heldWeapon() const {
    return dropped_ ? nullptr : weapon(currentWeapon);
}

void PlayerWeapons::show(int held) {
    for (int i = 0; i < weaponCount(); ++i)
        if (auto* object = weaponOrder[static_cast<std::size_t>(i)].get())
            object->setActive(i == held);
}

bool PlayerWeapons::selectWeapon(int i) {
    const auto* w = weapon(i);
    if (!w || !w->haveWeapon) return false;
    dropped_ = false;
    currentWeapon = i;
    show(i);
    onWeaponChanged.emit(i);
    return true;
}

bool PlayerWeapons::selectFirstWeapon() {
    if (selectWeapon(firstWeapon)) return true;
    for (int i = 0; i < weaponCount(); ++i)
        if (selectWeapon(i)) return true;
    return false;
}

bool PlayerWeapons::cycleWeapon() {
    const int n = weaponCount();
    if (n == 0) return false;
    const int from = currentWeapon < 0 ? n - 1 : currentWeapon;
    for (int step = 1; step <= n; ++step) {
        const int i = (from + step) % n;
        if (i == currentWeapon && !dropped_) return false;  // nothing else is owned
        if (selectWeapon(i)) return true;
    }
    return false;
}

bool PlayerWeapons::nextWeapon() {
    if (nextGun >= 0 && nextGun != currentWeapon && selectWeapon(nextGun)) return true;
    return cycleWeapon();
}

void PlayerWeapons::dropWeapon() {
    if (dropped_) return;
    droppedWeapon_ = currentWeapon;
    dropped_ = true;
    show(-1);
}

bool PlayerWeapons::restoreDroppedWeapon() {
    if (!dropped_) return false;
    if (selectWeapon(droppedWeapon_)) return true;
    // The weapon held at death is gone from the inventory: hold what there is.
    return selectFirstWeapon();
}

Grenade* PlayerWeapons::throwGrenade() {
    if (grenades <= 0) return nullptr;
    auto& e = engine();
    if (!grenadeTemplate) grenadeTemplate = kit::grenadeTemplate();
    const eng::Transform& eye = viewObject()->transform();
    const glm::vec3 from = eye.position() + eye.forward() * kThrowOffset;
    eng::GameObject& object = e.instantiate(grenadeTemplate, from, eye.rotation());
    auto* grenade = object.getComponent<Grenade>();
    if (!grenade) {
        e.destroy(object);
        return nullptr;
    }
    --grenades;
    grenade->thrower = eng::Ref<eng::GameObject>(gameObject());
    grenade->fromTeam = Team::Player;
    grenade->launch(from, eye.forward() * throwSpeed + glm::vec3(0.0f, throwLift, 0.0f));
    onGrenadeThrown.emit(*grenade);
    return grenade;
}

void PlayerWeapons::start() {
    // Nothing is shown until a weapon is held.
    if (currentWeapon < 0 || !selectWeapon(currentWeapon))
        if (!selectFirstWeapon()) show(-1);
}

void PlayerWeapons::autoFireStep(WeaponBehavior& held) {
    const eng::Transform& eye = viewObject()->transform();
    auto hit = engine().service<eng::Physics>().raycast(eye.position(), eye.forward(), held.range,
                                                         held.layerMask);
    if (!hit) return;
    auto* target = hit->gameObject->getComponentInParent<Damageable>();
    if (!target || target->team() == Team::Player) return;
    onAimedEnemy.emit(*hit->gameObject);
    held.fire();
}

void PlayerWeapons::update() {
    auto& e = engine();
    if (e.time().deltaTime() <= 0.0f) return;
    const auto& input = e.input();
    if (input.buttonDown("Next")) cycleWeapon();
    if (input.buttonDown("Grenade")) throwGrenade();

    auto* held = heldWeapon();
    if (!held) return;
    if (input.buttonDown("Reload")) held->reload();
    const bool trigger = held->automatic ? input.button("Fire") : input.buttonDown("Fire");
    if (trigger)
        held->fire();
    else if (autoFire)
        autoFireStep(*held);
}

}  // namespace kit
