/*
 * Shows the hit indicator, turns it to the bullet's direction and hides it through a timed
 * routine. routineCheck is shared by setDamageDirection and hideLater so that only one hide timer
 * runs at a time.
 */
#include "mission/DamageDirection.h"

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace {
constexpr const char* kError = "Exception caught for damage directions...";
}

// The bullet's travel direction is negated to point back to its source, and y is dropped on both
// vectors so that height difference and view pitch do not affect the angle.
float DamageDirection::getHitAngle(const eng::GameObject& player, glm::vec3 direction) {
    glm::vec3 forward = player.transform().forward();
    forward.y = 0.0f;
    const glm::vec3 from(-direction.x, 0.0f, -direction.z);
    return eng::math::signedAngle(forward, from, glm::vec3(0.0f, 1.0f, 0.0f));
}

void DamageDirection::setDamageDirection(eng::GameObject& bulletObject) {
    if (!damageDirectionObject) {
        engine().log().line(std::string(kError) + "no indicator");
        return;
    }
    // A hit while the timer runs turns the indicator but does not extend it: with hits at 0 s and
    // 0.8 s it still hides at 1 s.
    if (!routineCheck) {
        routineCheck = true;
        startRoutine(hideLater());
    }
    damageDirectionObject->setActive(true);
    const eng::GameObject* player = engine().findWithTag("Player");
    if (!player) {
        engine().log().line(std::string(kError) + "no player");
        return;
    }
    // The angle about world up becomes a turn of opposite sign about the indicator's local z, so
    // 90 degrees gives -90.
    const float a = getHitAngle(*player, bulletObject.transform().forward());
    damageDirectionObject->transform().setLocalRotation(
        eng::math::angleAxis(-a, glm::vec3(0.0f, 0.0f, 1.0f)));
}

eng::Routine DamageDirection::hideLater() {
    co_await eng::WaitSeconds{kShowSeconds};
    if (damageDirectionObject) damageDirectionObject->setActive(false);
    // Cleared even when the indicator is gone; left set, it would keep later hits from starting a
    // timer.
    routineCheck = false;
}
