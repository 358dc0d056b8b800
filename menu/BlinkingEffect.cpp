#include "menu/BlinkingEffect.h"

#include <cmath>

#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"

void BlinkingEffect::awake() {
    if (!ren) ren = gameObject().getComponent<eng::Renderer>();
}

void BlinkingEffect::update() {
    if (!ren) return;
    // A triangle wave: 0 -> 1 -> 0 over two units of time x speed.
    const double x = std::fmod(engine().time().exactTime() * speed, 2.0);
    const auto p = static_cast<float>(x <= 1.0 ? x : 2.0 - x);
    ren->setColor(startColor + (endColor - startColor) * p);
}
