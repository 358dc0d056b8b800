#pragma once
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace kit {

// Mouse look on the player: yaw turns the player's own object about world up, pitch tilts the
// view (the first child unless `view` is set) and is clamped to minPitch..maxPitch.
//
// Response, in game time (nothing at time scale 0):
//   yaw   += axis("Mouse X") * sensitivity * 60 * dt   (positive turns right)
//   pitch += axis("Mouse Y") * sensitivity * 60 * dt   (positive looks up)
// so an axis of 1 at sensitivity 3 turns 180 degrees per second.
//
// Recoil: addRecoil kicks the view up on top of the pitch; the kick recovers towards 0 at
// recoilRecovery degrees per second of game time.
//
// With turnsView cleared another component turns the view: this one keeps the recoil (for
// that component to read) and reports the view's own heading and pitch, recoil left out.
class FPSLook : public eng::Component {
public:
    static constexpr float kAxisScale = 60.0f;

    float sensitivity = 3.0f;
    float minPitch = -80.0f;
    float maxPitch = 80.0f;
    float recoilRecovery = 20.0f;
    float maxRecoil = 20.0f;
    eng::Ref<eng::GameObject> view;
    bool turnsView = true;

    void addRecoil(float pitchDegrees);
    float recoil() const { return recoil_; }
    // Degrees; positive pitch looks up.
    float pitch() const;
    void setPitch(float degrees);
    // Heading of the player's object about world up, degrees in (-180, 180].
    float yaw() const;

protected:
    void start() override;
    void update() override;

private:
    eng::GameObject* viewObject() const;
    void applyPitch();

    float pitch_ = 0.0f;
    float recoil_ = 0.0f;
};

}  // namespace kit
