/*
 * Fades pictures and labels together after an optional delay. onEnable() hides them and schedules
 * BeginAlpha(), which calls changeImageNText() for each fade. Images run their own cross-fade,
 * while labels are queued in labelFades_ and stepped by update().
 */
#include "aircombat/ZorvUIFadeOutNIn.h"

#include <algorithm>

#include "aircombat/ZorvHelper.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

void ZorvUIFadeOutNIn::onEnable() {
    if (SetAlphaToZeroOnEnable) SetAlphaToZero();
    // Delay counts in game time, unlike the fades, so it stands still while the time scale is 0.
    startRoutine(ZorvHelper::waitThenCallback(Delay, [this] { BeginAlpha(); }));
}

void ZorvUIFadeOutNIn::SetAlphaToZero() {
    // A label fade still under way would overwrite the hidden alpha on the next update.
    labelFades_.clear();
    for (auto* image : gameObject().getComponentsInChildren<eng::ui::Image>(true))
        image->crossFadeAlpha(0.001f, 0.0f, true);
    for (auto* label : gameObject().getComponentsInChildren<eng::ui::Text>(true)) {
        glm::vec4 c = label->color();
        c.a = 0.001f;
        label->setColor(c);
    }
}

void ZorvUIFadeOutNIn::changeImageNText(float alpha, float duration) {
    for (auto* image : gameObject().getComponentsInChildren<eng::ui::Image>(true))
        image->crossFadeAlpha(alpha, duration, true);
    // Old fades go first so that two never write to one label; the new one starts from the label's
    // present alpha.
    labelFades_.clear();
    for (auto* label : gameObject().getComponentsInChildren<eng::ui::Text>(true))
        labelFades_.push_back({label, label->color().a, alpha, duration, 0.0f});
}

void ZorvUIFadeOutNIn::update() {
    const float dt = engine().time().unscaledDeltaTime();
    for (LabelFade& f : labelFades_) {
        if (!f.label) continue;
        f.elapsed += dt;
        // A fade from 1 to 0 over 4 seconds is at 0.75 after 1 second. A duration of 0 finishes on
        // the first update without dividing by it.
        const float p = f.duration > 0.0f ? std::min(f.elapsed / f.duration, 1.0f) : 1.0f;
        glm::vec4 c = f.label->color();
        c.a = f.from + (f.to - f.from) * p;
        f.label->setColor(c);
    }
    std::erase_if(labelFades_, [](const LabelFade& f) {
        return !f.label || f.elapsed >= f.duration;
    });
}

void ZorvUIFadeOutNIn::BeginAlpha() {
    switch (fadeType) {
        case FadeType::FadeIn:
            SetAlphaToZero();
            changeImageNText(1.0f, TimeDuration);
            break;
        case FadeType::FadeOut: changeImageNText(0.0f, TimeDuration); break;
        // With TimeDuration 4 and TimeStayAt1 6, full alpha lasts 2 seconds; with 4 and 4 the
        // fade-out begins just as the fade-in ends.
        case FadeType::Fade0To1to0:
            SetAlphaToZero();
            changeImageNText(1.0f, TimeDuration);
            // Counted from the start of the fade-in, not its end.
            startRoutine(ZorvHelper::waitThenCallback(
                TimeStayAt1, [this] { changeImageNText(0.0f, TimeDuration); }, true));
            break;
    }
}
