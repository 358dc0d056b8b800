/*
 * Logs, each frame, the colliders a sphere query finds.
 */
#include "periphery/sphereTest.h"

#include "platform/engine/engine.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"

void sphereTest::update() {
    const float r = static_cast<float>(radius);
    // One radius ahead, so the sphere's edge just touches the object's own position.
    const glm::vec3 centre = transform().position() + transform().forward() * r;
    for (eng::Collider* c : engine().service<eng::Physics>().overlapSphere(centre, r))
        engine().log().line("we got " + c->gameObject().name());
}
