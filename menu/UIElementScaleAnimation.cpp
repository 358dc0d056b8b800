/*
 * Alternates between two scale legs without an outside trigger: update() starts the next leg
 * whenever routineCheck is false, and status picks which one. leg() clears routineCheck at its
 * end, which is what lets the pulse go on. awake() must record the original scale before the first
 * leg changes it.
 */
#include "menu/UIElementScaleAnimation.h"

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect.h"

void UIElementScaleAnimation::awake() {
    if (!myRectTransform) myRectTransform = gameObject().getComponent<eng::ui::Rect>();
    originalScale = transform().localScale();
    operation("startAnimation", [this] { startAnimation(); });
    operation("returnAnimation", [this] { returnAnimation(); });
}

void UIElementScaleAnimation::startAnimation() {
    animateUI(targetScale);
    status = true;
}

void UIElementScaleAnimation::returnAnimation() {
    animateUI(originalScale);
    status = false;
}

void UIElementScaleAnimation::animateUI(glm::vec3 target) {
    stopAllRoutines();
    routineCheck = false;
    if (!isActiveAndEnabled()) return;
    routineCheck = true;
    startRoutine(leg(target));
}

void UIElementScaleAnimation::update() {
    if (routineCheck) return;
    if (status)
        returnAnimation();
    else
        startAnimation();
}

// A stopped leg can't clear routineCheck itself, so it is cleared here or update() would wait
// forever after the next enable. status stays: an element disabled on its way to targetScale
// starts again with the return leg.
void UIElementScaleAnimation::onDisable() {
    stopAllRoutines();
    routineCheck = false;
}

eng::Routine UIElementScaleAnimation::leg(glm::vec3 target) {
    float t = 0.0f;
    for (;;) {
        const glm::vec3 c = transform().localScale();
        const glm::vec3 d = target - c;
        if (glm::dot(d, d) < 1e-10f) break;
        t += engine().time().deltaTime() * animationSpeed;
        transform().setLocalScale(t >= 1.0f ? target : c + d * t);
        co_await eng::NextFrame{};
    }
    routineCheck = false;
}
