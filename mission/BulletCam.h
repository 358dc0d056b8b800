#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class GameObject;
}
namespace kit {
class BulletTime;
class FPSPlayer;
class PlayerWeapons;
}  // namespace kit

// The bullet-follow camera: sends the held gun's bullet object out from where the gun fired,
// twice as far along its local z, while the game runs in bullet time.
class BulletCam : public eng::Component {
public:
    static constexpr float kFlightSeconds = 2.0f;      // game time
    static constexpr float kBulletTimeSeconds = 3.0f;  // real time
    static constexpr float kArrivedSq = 1e-10f;

    eng::Ref<kit::FPSPlayer> fpsPlayer;
    eng::Ref<kit::PlayerWeapons> playerWeapons;
    // The kit's bullet time; the one on fpsPlayer's object unless set.
    eng::Ref<kit::BulletTime> bulletTime;

    // Bound in the scene as "activateBulletCam". Starts the flight again when one runs.
    void activateBulletCam();
    bool flying() const;

protected:
    void awake() override;

private:
    eng::Routine moveBullet(eng::Ref<eng::GameObject> bullet);
    kit::BulletTime* slowMotion() const;

    eng::RoutineHandle flight_;
};
