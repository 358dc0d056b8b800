#pragma once
#include <cstdint>
#include <string>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
}
}  // namespace eng

// What a damageable body is.
enum class HealthStates : std::int32_t {
    player = 0,
    Turret = 1,
    WatchTowers = 2,
    Ships = 3,
    terrorist = 4,
    Tanker = 5,
    Boss = 6,
    DestroyedObjects = 7,
};

// Health of one body, from 1 (full) down to 0 (destroyed), taken by the projectiles that
// hit it by name. The player's aircraft reports its health and ends the game at 0; any other
// body is destroyed, leaves wreckage and maybe a health pickup, and counts for the mission.
class HealthController : public eng::Component {
public:
    // Sender: the boxed position of a destruction.
    static inline ZorvEvent OnDestructableExplosion;
    // When the last pickup was dropped, by any body.
    static inline float lastHealthPickUpTime = 0.0f;

    float HealthCountIncrement = 0.25f;
    float health = 1.0f;
    eng::Template pickUp;
    eng::Template DestroyedObj;
    eng::Ref<eng::ui::Image> healthBar;
    HealthStates presentState = HealthStates::player;
    bool isPlayer = false;
    float PlayerisOutOfMission = 10.0f;
    eng::Ref<eng::GameObject> PickUpobject;
    float lastHitTime = -1.0f;
    std::string HealthPickUps = "HealthPickUp";

    void CaliculateHealthForPlayer();
    void CaliculateHealthForEnimes();
    // Damage in hundredths of full health.
    void ApplyDamageAndUpdateHealth(float damage);
    void DecreaseHealthForPlayerBullet();
    void HealthIncrementForPlayer();
    void SendHitCount();
    void lateGameEnd();
    // A continue: the aircraft flies on at full health.
    void Revive();

    static void reset() {
        OnDestructableExplosion.disconnectAll();
        lastHealthPickUpTime = 0.0f;
    }

protected:
    void onEnable() override;
    void onDisable() override;
    void onCollisionEnter(const eng::Contact& contact) override;
    void onTriggerEnter(eng::Collider& other) override;
    void onControllerColliderHit(const eng::ControllerHit& hit) override;

private:
    void destruction(bool log);
    void fillBar();

    eng::ConnectionId refill_ = 0;
    bool dying_ = false;
    bool counted_ = false;
};
