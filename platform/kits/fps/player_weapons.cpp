/*
 * Tracks the held weapon and turns input into shots, reloads, weapon changes and grenade throws.
 * Cycling and restoring first settle on an index and then go through selectWeapon, which checks
 * ownership, ends a drop, switches the objects and signals the change. While dropped_ is set,
 * currentWeapon keeps its old value, so heldWeapon() is the one to ask about what is in hand. The
 * enemy under automatic aim is held in aimed_ and aiming_, which aimAt changes together.
 */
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

// A bad index, an empty place and an object without the component all answer null, so callers can
// pass -1 without checking first.
WeaponBehavior* PlayerWeapons::weapon(int i) const {
    if (i < 0 || i >= weaponCount()) return nullptr;
    auto* object = weaponOrder[static_cast<std::size_t>(i)].get();
    return object ? object->getComponent<WeaponBehavior>() : nullptr;
}

WeaponBehavior* PlayerWeapons::heldWeapon() const {
    return dropped_ ? nullptr : weapon(currentWeapon);
}

// Passing -1 matches no index and so puts every weapon away. A weapon deactivated here also loses
// its reload in progress, through WeaponBehavior::onDisable.
void PlayerWeapons::show(int held) {
    for (int i = 0; i < weaponCount(); ++i)
        if (auto* object = weaponOrder[static_cast<std::size_t>(i)].get())
            object->setActive(i == held);
}

bool PlayerWeapons::selectWeapon(int i) {
    const auto* w = weapon(i);
    if (!w || !w->haveWeapon) return false;
    // All state is set before the signal, so a handler already sees the new weapon through
    // heldWeapon(). Selecting the weapon already in hand signals again.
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

int PlayerWeapons::cycleTarget() const {
    const int n = weaponCount();
    if (n == 0) return -1;
    // With 4 places and direction -1 the step is 3, so from place 1 the walk visits 0, 3, 2 and
    // then 1.
    const int step = cycleDirection < 0 ? n - 1 : 1;  // -1, kept non-negative for the modulo
    // With nothing held, the start is chosen so that the first step lands on an end of the order:
    // 0 going up, n - 1 going down.
    const int from = currentWeapon < 0 ? (cycleDirection < 0 ? 0 : n - 1) : currentWeapon;
    for (int k = 1; k <= n; ++k) {
        // Widened because step * k can approach n squared when going down.
        const int i = static_cast<int>((static_cast<long long>(from) + static_cast<long long>(step) * k) % n);
        // The walk runs all n steps and so ends where it began. After a drop that last place may
        // be chosen again, since its weapon is no longer in hand.
        if (i == currentWeapon && !dropped_) return -1;  // nothing else is owned
        const auto* w = weapon(i);
        if (w && w->haveWeapon) return i;
    }
    return -1;
}

bool PlayerWeapons::cycleWeapon() {
    const int i = cycleTarget();
    if (i < 0 || !selectWeapon(i)) return false;
    onWeaponCycled.emit(i);
    return true;
}

int PlayerWeapons::nextWeaponIndex() const {
    const auto* w = weapon(nextGun);
    if (nextGun != currentWeapon && w && w->haveWeapon) return nextGun;
    return cycleTarget();
}

bool PlayerWeapons::nextWeapon() {
    const int i = nextWeaponIndex();
    // Cleared after the target is worked out but before the selection signals, so a request is
    // used up even if it fails, and a handler can set a new one.
    nextGun = -1;
    if (i < 0 || !selectWeapon(i)) return false;
    onWeaponCycled.emit(i);
    return true;
}

bool PlayerWeapons::setInCycle(int i, bool in) {
    auto* w = weapon(i);
    if (!w) return false;
    w->haveWeapon = in;
    return true;
}

void PlayerWeapons::dropWeapon() {
    if (dropped_) return;
    droppedWeapon_ = currentWeapon;
    dropped_ = true;
    show(-1);
}

// Selecting a weapon is what clears dropped_. If nothing is owned, the drop stays in force and the
// result is false.
bool PlayerWeapons::restoreDroppedWeapon() {
    if (!dropped_) return false;
    if (selectWeapon(droppedWeapon_)) return true;
    // The weapon held at death is gone from the inventory: hold what there is.
    return selectFirstWeapon();
}

Grenade* PlayerWeapons::throwGrenade() {
    if (grenades <= 0) return nullptr;
    auto& e = engine();
    // Kept in the field, so later throws reuse the same template.
    if (!grenadeTemplate) grenadeTemplate = kit::grenadeTemplate();
    const eng::Transform& eye = viewObject()->transform();
    const glm::vec3 from = eye.position() + eye.forward() * kThrowOffset;
    eng::GameObject& object = e.instantiate(grenadeTemplate, from, eye.rotation());
    auto* grenade = object.getComponent<Grenade>();
    if (!grenade) {
        e.destroy(object);
        return nullptr;
    }
    // Paid only once the new object proves to have a Grenade, so a template without one costs
    // nothing.
    --grenades;
    grenade->thrower = eng::Ref<eng::GameObject>(gameObject());
    grenade->fromTeam = Team::Player;
    // At the defaults a level throw leaves at 15 forward and 3 up, a speed of about 15.3.
    grenade->launch(from, eye.forward() * throwSpeed + glm::vec3(0.0f, throwLift, 0.0f));
    onGrenadeThrown.emit(*grenade);
    return grenade;
}

// A currentWeapon set beforehand is tried first, then firstWeapon, then the rest of the order.
void PlayerWeapons::start() {
    // Nothing is shown until a weapon is held.
    if (currentWeapon < 0 || !selectWeapon(currentWeapon))
        if (!selectFirstWeapon()) show(-1);
}

void PlayerWeapons::aimAt(eng::GameObject* enemy) {
    // A target destroyed under the crosshair reads absent, yet was never reported lost.
    if (enemy ? aimed_.get() == enemy : !aiming_) return;
    // Both fields change before the signal, so aimingAtEnemy() agrees with what the handler is
    // told.
    aimed_ = enemy ? eng::Ref<eng::GameObject>(*enemy) : eng::Ref<eng::GameObject>();
    aiming_ = enemy != nullptr;
    onAimChanged.emit(enemy);
}

// This ray follows the view exactly, while fire() casts its own ray with spread, so a shot can
// still miss the enemy aimed at.
void PlayerWeapons::autoFireStep(WeaponBehavior& held) {
    const eng::Transform& eye = viewObject()->transform();
    auto hit = engine().service<eng::Physics>().raycast(eye.position(), eye.forward(), held.range,
                                                         held.layerMask);
    auto* target = hit ? hit->gameObject->getComponentInParent<Damageable>() : nullptr;
    if (!target || target->team() == Team::Player) {
        aimAt(nullptr);
        return;
    }
    // The object the ray met is passed, not the owner of the Damageable, so moving between two hit
    // boxes of one enemy counts as a change of aim.
    aimAt(hit->gameObject);
    onAimedEnemy.emit(*hit->gameObject);
    held.fire();
}

void PlayerWeapons::update() {
    auto& e = engine();
    if (e.time().deltaTime() <= 0.0f) return;
    const auto& input = e.input();
    if (input.buttonDown("Next")) cycleWeapon();
    if (input.buttonDown("Grenade")) throwGrenade();

    // Read after the cycling above, so reload and fire act on the weapon selected in this same
    // frame.
    auto* held = heldWeapon();
    const bool automaticFire = autoFireOn();
    if (!held || !automaticFire) aimAt(nullptr);
    if (!held) return;
    if (input.buttonDown("Reload")) held->reload();
    const bool trigger = held->automatic ? input.button("Fire") : input.buttonDown("Fire");
    if (trigger)
        held->fire();
    else if (automaticFire)
        autoFireStep(*held);
}

}  // namespace kit
