#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
}

// A simple enemy aircraft that chases the player and fires at a steady rate.
class AirCraft : public eng::Component {
public:
    eng::Ref<eng::GameObject> playerTransform;
    float moveSpeed = 5.0f;
    float rotationSpeed = 2.0f;
    float fireRate = 1.0f;
    eng::Template bulletTemplate;
    eng::Ref<eng::GameObject> bulletSpawnPoint;
    float nextFireTime = 0.0f;

    bool CanFire() const;

protected:
    void start() override;
    void update() override;
};
