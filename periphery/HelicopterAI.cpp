/*
 * Steers a helicopter at the player and lets it shoot. Each update measures the distance, moves,
 * turns, and calls fire() when in range. Damage arrives through a named operation and destroys the
 * object once health is down to 0.
 */
#include "periphery/HelicopterAI.h"

#include <any>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/rigidbody.h"

void HelicopterAI::awake() {
    currentHealth = maxHealth;
    operation("TakeDamage", [this](const std::any& a) {
        if (const float* amount = std::any_cast<float>(&a)) TakeDamage(*amount);
    });
}

void HelicopterAI::update() {
    // The result routines destroy the player; the helicopter then hovers where it is.
    if (!player) return;
    const float dt = engine().time().deltaTime();
    eng::Transform& t = transform();
    const glm::vec3 target = player->transform().position();
    // Measured before the move, and this one value decides both the approach and the firing of the
    // frame.
    distance = glm::distance(t.position(), target);
    if (distance > distanceToStop)
        t.setPosition(eng::math::moveTowards(t.position(), target, moveSpeed * dt));
    const glm::vec3 to = target - t.position();
    // Turns by a share of the remaining angle: at rotationSpeed 2 and a frame of 0.02 s, 4%.
    if (glm::dot(to, to) > 0.0f)
        t.setRotation(eng::math::slerp(t.rotation(), eng::math::lookRotation(to),
                                       rotationSpeed * dt));
    if (distance <= distanceToFire) fire(dt);
}

void HelicopterAI::fire(float dt) {
    // Runs only while in range, and a part-filled timer is kept when the player gets away.
    fireTimer += dt;
    if (fireTimer < FireRate || !bulletPrefab || !firePoint) return;
    const eng::Transform& from = firePoint->transform();
    eng::GameObject& bullet =
        engine().instantiate(bulletPrefab, from.position(), from.rotation());
    fireTimer = 0.0f;
    if (auto* body = bullet.getComponent<eng::Rigidbody>())
        body->setVelocity(transform().forward() * bulletSpeed);
    engine().destroy(&bullet, 3.0f);
}

void HelicopterAI::TakeDamage(float amount) {
    currentHealth -= amount;
    if (currentHealth <= 0.0f) engine().destroy(&gameObject());
}
