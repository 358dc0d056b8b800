/*
 * Clamps the fill and drives the alpha fade, which crossFadeAlpha() arms and update() advances
 * frame by frame.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace eng::ui {

void Image::setFillAmount(float fill) {
    fill_ = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
}

void Image::crossFadeAlpha(float target, float seconds, bool ignoreTimeScale) {
    // Negated so that a NaN duration also takes the immediate path.
    if (!(seconds > 0.0f)) {
        fade_.active = false;
        color_.a = target;
        return;
    }
    fade_ = {true, ignoreTimeScale, color_.a, target, seconds, 0.0f};
}

void Image::update() {
    if (!fade_.active) return;
    const Time& t = engine().time();
    fade_.elapsed += fade_.realTime ? t.unscaledDeltaTime() : t.deltaTime();
    const float k = std::min(fade_.elapsed / fade_.duration, 1.0f);
    color_.a = fade_.from + (fade_.to - fade_.from) * k;
    if (k >= 1.0f) {
        // Lands on the exact target, free of rounding in the blend.
        color_.a = fade_.to;
        fade_.active = false;
    }
}

}  // namespace eng::ui
