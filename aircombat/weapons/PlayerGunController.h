#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
}
class PlayerControl;
class PoolManager;
class Zorv_InGameUiController;

enum class GunType : std::int32_t { single = 0, Dual = 1, triple = 2, Quad = 3 };

// The gunship's trigger: the gun fires at whatever the cross-hair is on while fire is held
// and the gun is cool; a missile goes off per press while any are left and loaded.
class PlayerGunController : public eng::Component {
public:
    std::int32_t NumberOfMissiles = 60;
    std::string MissilePoolName = "PlayerMissile0";
    eng::Ref<PoolManager> BulletPool;
    eng::Ref<PoolManager> MissilePool;
    eng::Ref<eng::GameObject> Gun;  // the muzzle
    float timeBetweenEachFiring = 0.1f;
    float timeBetweenEachFiringMissile = 1.0f;
    bool isPlayer = false;
    GunType currentGunType = GunType::single;
    float bulletSpeed = 0.0f;
    float rayOffset = 0.0f;
    eng::Ref<PlayerControl> playerScript;
    float currentFireTime = 0.0f;
    float currentMissileTime = 0.0f;
    bool canFire = false;
    std::uint32_t mask = eng::kAllLayers;

    void FireBullets();
    void FireMissile();
    void OnButtonDown(const std::string& obj);
    void OnButtonUp(const std::string& obj);

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    // The live mission HUD: the one the HUD class names, else this scene's.
    Zorv_InGameUiController* hud() const;
    void showMissileCount();
    bool missileReady() const;
    std::optional<eng::RaycastHit> crossHair() const;

    eng::ConnectionId down_ = 0;
    eng::ConnectionId up_ = 0;
    bool countShown_ = false;
};
