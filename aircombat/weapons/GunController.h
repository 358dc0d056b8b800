#pragma once
#include <vector>

#include "aircombat/weapons/PlayerGunController.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}
class PoolManager;

// A turret's gun mount: one to four barrels firing bullets, or missiles, from the enemy
// pools when the turret says so.
class GunController : public eng::Component {
public:
    eng::Ref<PoolManager> BulletPool;
    eng::Ref<PoolManager> MissilePool;
    std::vector<eng::Ref<eng::GameObject>> singleGunlocation;
    std::vector<eng::Ref<eng::GameObject>> DoubleGunlocation;
    std::vector<eng::Ref<eng::GameObject>> TripleGunlocation;
    std::vector<eng::Ref<eng::GameObject>> QuadrapleGunlocation;
    float timeBetweenEachFiring = 0.5f;
    GunType currentGunType = GunType::single;
    float bulletSpeed = 90.0f;
    std::vector<eng::Ref<eng::GameObject>> currentGunLocations;
    float timeBetweenEachFiringMissile = 3.0f;
    float currentMissileTime = 0.0f;
    float currentFireTime = 0.0f;
    eng::Ref<eng::GameObject> PlayerTransfrom;  // what the bullets look at

    void FireBullets();
    void FireMissile();
    void ChangeBulletPosition();

protected:
    void onEnable() override;
};
