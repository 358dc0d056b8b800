/*
 * Each frame moves the soldier by the input axes, turns it toward the aim target, and fires
 * whenever the timer is up, without asking for a button. The run key is read after the move, so a
 * change of speed shows in the next frame's step.
 */
#include "periphery/Soldier_Controller.h"

#include "platform/engine/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

void Soldier_Controller::awake() { animator = gameObject().getComponent<eng::Animator>(); }

void Soldier_Controller::update() {
    const float dt = engine().time().deltaTime();
    const eng::Input& input = engine().input();
    eng::Transform& t = transform();
    const glm::vec3 step =
        glm::vec3(input.axis("Horizontal"), 0.0f, input.axis("Vertical")) * currentSpeed * dt;
    // Rotated first, so forward on the stick follows where the soldier faces.
    t.translate(t.rotation() * step);
    if (animator) animator->setFloat("MoveSpeed", glm::length(step));
    currentSpeed = input.key("LeftShift") ? runSpeed : walkSpeed;
    if (aimTarget) {
        const glm::vec3 to = aimTarget->transform().position() - t.position();
        if (glm::dot(to, to) > 0.0f)
            t.setRotation(eng::math::slerp(t.rotation(), eng::math::lookRotation(to),
                                           rotationSpeed * dt));
    }
    fireTimer += dt;
    if (fireTimer >= fireRate) {
        // Time past fireRate is dropped, so a long frame gives one shot, not several.
        fireTimer = 0.0f;
        if (bulletPrefab && firePoint) {
            const eng::Transform& from = firePoint->transform();
            engine().instantiate(bulletPrefab, from.position(), from.rotation());
        }
        if (animator) animator->setTrigger("Fire");
    }
}
