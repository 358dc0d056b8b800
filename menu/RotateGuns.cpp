/*
 * Spins the model about the vertical axis unless weaponRotate is set, and adds the pointer's drag
 * on top while it is held.
 */
#include "menu/RotateGuns.h"

#include "menu/WeaponUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace {
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}

void RotateGuns::update() {
    eng::Transform& t = transform();
    if (!WeaponUIManager::weaponRotate) {
        const float spin = kSpinDegreesPerSecond * engine().time().deltaTime();
        t.setRotation(eng::math::angleAxis(rotateleft ? spin : -spin, kUp) * t.rotation());
    }
    const eng::Input& input = engine().input();
    if (!input.pointerHeld()) return;
    // A reading of 0.2 gives about 0.12, enough to flip the idle direction; 0.1 gives 0.06, which
    // only turns the model.
    const float x = input.axis("Mouse X") * kSpinDegreesPerSecond * 0.017453292f;
    if (x > 0.1f) rotateleft = false;
    if (x < -0.1f) rotateleft = true;
    t.setRotation(eng::math::angleAxis(-x, kUp) * t.rotation());
}
