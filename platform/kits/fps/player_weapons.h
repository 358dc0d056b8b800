#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"
#include "platform/engine/signal.h"

namespace kit {

class Grenade;
class WeaponBehavior;

// The player's weapons in a fixed order (weaponOrder: objects under the view, each with a
// WeaponBehavior; an index may be empty). Only weapons with haveWeapon can be held, and only
// the held weapon's object is active.
//
// Input, read each frame in game time (nothing at time scale 0): "Fire" held fires the held
// weapon (a non-automatic one on the press only), "Reload" reloads, "Next" cycles, "Grenade"
// throws. "Zoom" is the game's. With autoFire set (or autoFireWhen answering true) the held
// weapon also fires whenever the view ray meets an enemy within its range.
//
// The cycle visits the owned weapons in steps of cycleDirection (1 up the order, -1 down),
// wrapping round.
class PlayerWeapons : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> weaponOrder;
    int firstWeapon = 0;
    int currentWeapon = -1;     // -1 while nothing is held
    int nextGun = -1;           // nextWeapon() goes here once when set and owned
    int cycleDirection = 1;     // 1 or -1
    int grenades = 3;
    float throwSpeed = 15.0f;   // along the view, plus throwLift upwards
    float throwLift = 3.0f;
    eng::Template grenadeTemplate;  // kit::grenadeTemplate() unless set
    bool autoFire = false;
    // Asked each frame when set, in place of autoFire: the game keeps the switch.
    std::function<bool()> autoFireWhen;
    eng::Ref<eng::GameObject> view;  // the first child unless set

    // After every change of the held weapon, with its index.
    eng::Signal<int> onWeaponChanged;
    eng::Signal<Grenade&> onGrenadeThrown;
    // After cycleWeapon() or nextWeapon() changed the held weapon (after onWeaponChanged).
    eng::Signal<int> onWeaponCycled;
    // With automatic fire: the enemy the view ray meets, each frame it meets one.
    eng::Signal<eng::GameObject&> onAimedEnemy;
    // With automatic fire: the enemy met changed (null once the ray meets none).
    eng::Signal<eng::GameObject*> onAimChanged;

    // Holds weapon i; false (nothing changes) for a missing or unowned weapon.
    bool selectWeapon(int i);
    // firstWeapon if owned, else the first owned weapon in order.
    bool selectFirstWeapon();
    // The next owned weapon after the held one, wrapping round.
    bool cycleWeapon();
    // nextGun when it is set and owned (used up), else cycleWeapon().
    bool nextWeapon();
    // The weapon nextWeapon() would hold now; -1 when it would hold nothing new.
    int nextWeaponIndex() const;
    // Puts weapon i into the cycle or takes it out (haveWeapon); false for a missing one.
    // The held weapon stays held until something else is selected.
    bool setInCycle(int i, bool in);
    bool autoFireOn() const { return autoFireWhen ? autoFireWhen() : autoFire; }
    // With automatic fire on: whether this frame's view ray met an enemy (the crosshair shows it).
    bool aimingAtEnemy() const { return aiming_ && aimed_; }
    WeaponBehavior* heldWeapon() const;
    WeaponBehavior* weapon(int i) const;
    int weaponCount() const { return static_cast<int>(weaponOrder.size()); }

    // The death drop: the held weapon is put away and remembered.
    void dropWeapon();
    bool dropped() const { return dropped_; }
    // Undoes the death drop: holds again the weapon held at death.
    bool restoreDroppedWeapon();

    // Throws one grenade from the view; null when none are left.
    Grenade* throwGrenade();

protected:
    void start() override;
    void update() override;

private:
    eng::GameObject* viewObject() const;
    void show(int i);
    void autoFireStep(WeaponBehavior& held);
    void aimAt(eng::GameObject* enemy);
    int cycleTarget() const;

    int droppedWeapon_ = -1;
    bool dropped_ = false;
    eng::Ref<eng::GameObject> aimed_;
    bool aiming_ = false;
};

}  // namespace kit
