#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/template.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace kit {

// One weapon of the game's armoury, as the kit builds it.
struct GunDef {
    std::string name;           // the weapon object's name
    int index = -1;             // place in the weapon order; -1 takes the next free place
    float damage = 10.0f;
    float fireRate = 10.0f;     // shots per second
    int clip = 30;
    float range = 100.0f;
    float spread = 2.0f;        // degrees
    float zoomSpread = 0.5f;
    float reloadTime = 1.5f;
    bool scope = false;
    bool melee = false;
    bool automatic = true;
    float headShotMultiplier = 2.0f;
    float recoil = 0.5f;
    bool have = false;          // owned from the start
    int ammo = 0;               // in reserve
};

struct PlayerSetup {
    glm::vec3 position{0.0f};   // the feet
    float yaw = 0.0f;           // degrees, positive turns right
    float height = 1.8f;
    float radius = 0.4f;
    float eyeHeight = 1.6f;
    std::vector<GunDef> guns;
    int firstWeapon = 0;
    int grenades = 3;
    eng::Template grenade;      // kit::grenadeTemplate() when empty
    // Adds the game's own look components to the player (root) and its view, right after the
    // kit's look, so they run before the weapons in every phase as the kit's look does.
    std::function<void(eng::GameObject& root, eng::GameObject& view)> addLook;
    // Called before the player's own components are added, so what it adds updates first
    // (an input sampler the walker and the weapons read in the same frame).
    std::function<void(eng::GameObject& root)> addInput;
};

// Builds the player: root "Player" (tag "Player", layer kPlayerLayer) with a
// CharacterController, FPSPlayer, FPSWalker, FPSLook and PlayerWeapons; child "MainCamera"
// (tag "MainCamera", an eng::Camera) at eye height; under it one object per gun, in the weapon
// order, all inactive until one is held. Gaps in the order stay empty.
eng::GameObject& buildPlayer(eng::Engine& engine, const PlayerSetup& setup);
eng::Template makePlayerTemplate(PlayerSetup setup);

}  // namespace kit
