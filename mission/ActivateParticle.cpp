/*
 * On start, hands the object to the level controller, pushes it once, schedules its removal and
 * leaves two timed routines running beside each other.
 */
#include "mission/ActivateParticle.h"

#include "menu/deviceInfo.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/physics/rigidbody.h"

namespace {
constexpr int kEffectsLevel = 3;
}

void ActivateParticle::start() {
    if (auto* controller = InGameUIManager::instance.get())
        controller->headShotIcons.emplace_back(gameObject());
    // A single push, given in world or body axes as the engine defines, and skipped when the
    // object has no rigid body.
    if (auto* body = gameObject().getComponent<eng::Rigidbody>())
        body->addForce(glm::vec3(0.0f, 50.0f, 200.0f));
    if (deviceInfo::deviceLevel >= kEffectsLevel) startRoutine(particlesLater());
    engine().destroy(&gameObject(), kLifetime);
    startRoutine(agentBlink());
}

eng::Routine ActivateParticle::particlesLater() {
    co_await eng::WaitSeconds{1.0};
    // The first child holds the particles; an object without children simply shows none.
    if (eng::Transform* particles = transform().child(0)) particles->gameObject().setActive(true);
}

// The agent is on from 0.5 s to 0.8 s after the start, and is looked up again after the second
// wait because it may be gone by then.
eng::Routine ActivateParticle::agentBlink() {
    co_await eng::WaitSeconds{0.5};
    if (auto* agent = gameObject().getComponent<eng::NavAgent>()) agent->setEnabled(true);
    co_await eng::WaitSeconds{0.3};
    if (auto* agent = gameObject().getComponent<eng::NavAgent>()) agent->setEnabled(false);
}
