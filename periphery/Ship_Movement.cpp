/*
 * Steps toward the target each frame, then faces along what distance is left.
 */
#include "periphery/Ship_Movement.h"

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

void Ship_Movement::update() {
    if (!target) return;
    eng::Transform& t = transform();
    const glm::vec3 goal = target->transform().position();
    glm::vec3 to = goal - t.position();
    if (glm::dot(to, to) >= 1e-10f) {
        t.setPosition(eng::math::moveTowards(t.position(), goal, speed * engine().time().deltaTime()));
        // Measured again, since the step may land on the goal and leave no direction.
        to = goal - t.position();
    }
    // Arrived: keep the heading rather than snap to the world's.
    if (glm::dot(to, to) > 0.0f) t.setRotation(eng::math::lookRotation(to));
}
