#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace kit {
class FPSPlayer;
}

// Ray assist on the view: a ray along the view that meets an enemy's aim-assist bound turns
// the crosshair red and slerps the view onto that enemy's aim point, until the thumb moves.
class AimAssist : public eng::Component {
public:
    eng::Transform* myTransform = nullptr;  // its own, taken when it starts
    std::uint32_t layer_mask = 0xffffffffu;
    eng::RoutineHandle routineCheck;
    float slerpTime = 1.0f;
    eng::Ref<kit::FPSPlayer> player;
    glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Ref<eng::GameObject> currentTarget;

    static constexpr float kRange = 100.0f;

    void aimAssist();
    static bool approximately(glm::quat a, glm::quat b, float range);
    static bool nullCheck(const eng::GameObject* object) { return object != nullptr; }
    bool checkInputSmooth() const;
    bool checkInputRaw() const;
    bool slerping() const { return running_; }

protected:
    void start() override;
    void lateUpdate() override;

private:
    eng::Routine slerpTo(glm::quat from, glm::quat to);
    void stopSlerp();

    bool running_ = false;
};
