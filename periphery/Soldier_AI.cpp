/*
 * Walks to a random goal near the starting point, and on arrival draws a new speed and a new goal.
 * Turning to the mark and the fire timer run every frame beside the walk, so it can move one way
 * while facing another. The starting point must be stored before the first goal is picked, since
 * goals are measured from it.
 */
#include "periphery/Soldier_AI.h"

#include "platform/engine/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"

void Soldier_AI::awake() {
    currentSpeed = walkSpeed;
    initialPosition = transform().position();
    pickGoal();
}

void Soldier_AI::pickGoal() {
    eng::Random& draw = random ? *random : engine().random();
    glm::vec3 p;
    do {
        // Points of the cube outside the unit ball are drawn again, so no direction is favoured
        // and no goal lies beyond movementRadius.
        p = {draw.range(-1.0f, 1.0f), draw.range(-1.0f, 1.0f), draw.range(-1.0f, 1.0f)};
    } while (glm::dot(p, p) > 1.0f);
    goal_ = initialPosition + glm::vec3(p.x, 0.0f, p.z) * movementRadius;
    goal_.y = transform().position().y;
}

void Soldier_AI::update() {
    const float dt = engine().time().deltaTime();
    eng::Transform& t = transform();
    // The goal is kept until reached: a fresh one every frame only shakes it on the spot.
    goal_.y = t.position().y;
    t.setPosition(eng::math::moveTowards(t.position(), goal_, currentSpeed * dt));
    if (glm::distance(t.position(), goal_) < 0.1f) {
        // With walk 2 and run 5, a draw above 3.5 sprints.
        currentSpeed = (random ? *random : engine().random()).range(walkSpeed, runSpeed);
        // A drawn speed practically never equals the top one: the faster half runs.
        if (animator) animator->setBool("Sprinting", currentSpeed > 0.5f * (walkSpeed + runSpeed));
        pickGoal();
    }
    if (aimTarget) {
        const glm::vec3 to = aimTarget->transform().position() - t.position();
        if (glm::dot(to, to) > 0.0f)
            t.setRotation(eng::math::slerp(t.rotation(), eng::math::lookRotation(to),
                                           rotationSpeed * dt));
    }
    fireTimer += dt;
    if (fireTimer >= fireRate) {
        fireTimer = 0.0f;
        if (animator) animator->setTrigger("Fire");
        if (currentSpeed != walkSpeed) engine().log().line(gameObject().name() + " fires on the move");
    }
}
