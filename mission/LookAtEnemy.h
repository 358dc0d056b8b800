#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class SmoothMouseLook;
namespace kit {
class FPSPlayer;
class WeaponBehavior;
}  // namespace kit

// Turns its rig towards the enemy the selector picked while the player is not swiping fast,
// and tells the look controller when a target sits inside the capture cone.
class LookAtEnemy : public eng::Component {
public:
    eng::Ref<kit::FPSPlayer> fPSPlayer;
    eng::Ref<SmoothMouseLook> sml;
    eng::Ref<eng::GameObject> enemy;
    eng::Ref<eng::GameObject> fovStartPoint;
    float lookSpeed = 200.0f;
    float maxAngle = 45.0f;
    float maxAngleReset = 90.0f;
    bool canLean = false;
    bool leftArm = false;
    bool rightArm = false;
    bool canShootLeft = false;
    bool canShootRight = false;
    glm::quat lookAt{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool horizontalAssist = false;
    eng::Ref<eng::GameObject> gunSwayComponent;
    float minimumAngleToDisableKickup = 1.0f;

    static inline bool AimAssist_ = true;
    static inline bool canShoot = false;
    static inline bool enemyCaptured = false;
    static inline eng::Ref<LookAtEnemy> instance;
    static void reset() {
        AimAssist_ = true;
        canShoot = false;
        enemyCaptured = false;
        instance.reset();
    }

    // The pull cone; switches the held weapon's kick-up off close to a head.
    bool EnemyInFieldOfView(const eng::GameObject& looker);
    // The capture cone.
    bool EnemyInFieldOfViewNoResetPoint(const eng::GameObject& looker) const;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    // Degrees off the looker's forward; negative when either direction is degenerate.
    float angleToEnemy(const eng::GameObject& looker) const;
    void setKickUp(bool on);
    bool swiping() const;
    void release();

    eng::Ref<kit::WeaponBehavior> kickedOff_;  // the gun whose kick-up this switched off
};
