/*
 * Assembles the player as a tree: the root carries the body, walking, look and weapon components,
 * the camera hangs under the root, and the guns hang under the camera. The order of the
 * addComponent calls matters, because what is added earlier updates first: the input hook comes
 * before the walker and the weapons, and both look steps come before the weapons.
 * makePlayerTemplate wraps the same build so that it can be repeated.
 */
#include "platform/kits/fps/player_builder.h"

#include <algorithm>

#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/character_controller.h"
#include "platform/kits/fps/fps_look.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/fps_walker.h"
#include "platform/kits/fps/grenade.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"

namespace kit {

namespace {

void configure(WeaponBehavior& w, const GunDef& def) {
    w.haveWeapon = def.have;
    w.ammo = def.ammo;
    w.bulletsPerClip = def.clip;
    // The first clip is full and is not taken from the reserve: clip 30 with ammo 90 gives 120
    // rounds in all.
    w.bulletsLeft = def.clip;
    w.damage = def.damage;
    w.fireRate = def.fireRate;
    w.range = def.range;
    w.spread = def.spread;
    w.zoomSpread = def.zoomSpread;
    w.reloadTime = def.reloadTime;
    w.scope = def.scope;
    w.melee = def.melee;
    w.automatic = def.automatic;
    w.headShotMultiplier = def.headShotMultiplier;
    w.recoil = def.recoil;
}

}  // namespace

eng::GameObject& buildPlayer(eng::Engine& engine, const PlayerSetup& setup) {
    auto batch = engine.batch();
    eng::GameObject& root = engine.create("Player");
    root.setTag("Player");
    root.setLayer(kPlayerLayer);
    root.transform().setPositionAndRotation(
        setup.position, eng::math::angleAxis(setup.yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    // The origin is at the feet.
    root.addComponent<eng::CharacterController>(setup.radius, setup.height,
                                                glm::vec3(0.0f, setup.height * 0.5f, 0.0f));

    if (setup.addInput) setup.addInput(root);

    eng::GameObject& eye = engine.create("MainCamera", root);
    eye.setTag("MainCamera");
    eye.setLayer(kPlayerLayer);
    eye.transform().setLocalPosition({0.0f, setup.eyeHeight, 0.0f});
    eye.addComponent<eng::Camera>();

    auto& player = root.addComponent<FPSPlayer>();
    // The view is named outright because addInput has already run: a child it added to the root
    // would come first and be taken for the view.
    root.addComponent<FPSWalker>().view = eng::Ref<eng::GameObject>(eye);
    auto& look = root.addComponent<FPSLook>();
    look.view = eng::Ref<eng::GameObject>(eye);
    player.mouseLook = eng::Ref<FPSLook>(look);
    if (setup.addLook) setup.addLook(root, eye);

    auto& weapons = root.addComponent<PlayerWeapons>();
    weapons.view = eng::Ref<eng::GameObject>(eye);
    weapons.firstWeapon = setup.firstWeapon;
    weapons.grenades = setup.grenades;
    weapons.grenadeTemplate = setup.grenade ? setup.grenade : grenadeTemplate();

    int next = 0;
    for (const GunDef& def : setup.guns) {
        const int at = def.index >= 0 ? def.index : next;
        // Stays one past the highest place used so far, so an automatic place never lands on a
        // taken one. Indices 2, -1, 0, -1 give places 2, 3, 0 and 4.
        next = std::max(next, at + 1);
        // The order only grows, and the places skipped hold empty references.
        // PlayerWeapons::weapon() answers null for those, so the cycle steps over them.
        if (weapons.weaponCount() <= at)
            weapons.weaponOrder.resize(static_cast<std::size_t>(at) + 1);
        eng::GameObject& gun = engine.create(def.name, eye);
        gun.setLayer(kPlayerLayer);
        auto& w = gun.addComponent<WeaponBehavior>();
        configure(w, def);
        w.view = eng::Ref<eng::GameObject>(eye);
        // PlayerWeapons activates the one to hold in its start().
        gun.setActive(false);
        weapons.weaponOrder[static_cast<std::size_t>(at)] = eng::Ref<eng::GameObject>(gun);
    }
    return root;
}

// The setup is moved into the lambda, so the template owns its data and does not depend on the
// caller's copy. Each run builds from the same unchanged setup.
eng::Template makePlayerTemplate(PlayerSetup setup) {
    return eng::Template{"Player", [setup = std::move(setup)](eng::Engine& engine)
                                       -> eng::GameObject& { return buildPlayer(engine, setup); }};
}

}  // namespace kit
