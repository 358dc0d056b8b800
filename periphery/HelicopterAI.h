#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
}

// A gunship that closes on the player and fires straight ahead once in range.
class HelicopterAI : public eng::Component {
public:
    eng::Ref<eng::GameObject> player;
    float moveSpeed = 5.0f;
    float rotationSpeed = 2.0f;
    eng::Template bulletPrefab;  // carries a rigid body
    eng::Ref<eng::GameObject> firePoint;
    float distanceToFire = 10.0f;
    float bulletSpeed = 10.0f;
    float FireRate = 0.0f;  // seconds between shots
    float fireTimer = 0.0f;
    float maxHealth = 100.0f;
    float distanceToStop = 0.0f;
    float distance = 0.0f;
    float currentHealth = 0.0f;

    void TakeDamage(float amount);

protected:
    void awake() override;
    void update() override;

private:
    void fire(float dt);
};
