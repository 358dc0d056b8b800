#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// Jolts the camera along this object's forward and flashes the damage overlay when the
// aircraft is hit: briefly for a bullet, twice as long for a missile.
class CameraShake : public eng::Component {
public:
    eng::Transform* camTransform = nullptr;
    eng::Ref<eng::GameObject> DamageEffect;
    bool canShake = false;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;  // seconds
    glm::vec3 originalPos{0.0f};

    void CamerashakeSmall();
    void CamerashakeBig();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void begin();
    eng::ConnectionId small_ = 0;
    eng::ConnectionId big_ = 0;
};
