/*
 * Runs a banner's entry and exit on one tweener: start() plays the entry and schedules
 * goToRightTween(), which plays the exit and later hides the parent.
 */
#include "menu/ChainTween.h"

#include "aircombat/ZorvHelper.h"
#include "aircombat/ZorvTweener.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"

void ChainTween::awake() { operation("goToRightTween", [this] { goToRightTween(); }); }

void ChainTween::start() {
    const float width = static_cast<float>(engine().service<eng::Device>().screenWidth());
    if (tween) {
        tween->tweenBegin.x = width / 2.0f;
        tween->tweenBegin.y = 0.0f;
        tween->tweenFinish = glm::vec3(0.0f);
        tween->beginTween();
    }
    // The waits add up: with delayToRight at 2, the exit begins 3 s after the start.
    startRoutine(ZorvHelper::waitThenCallback(1.0f, [this] {
        startRoutine(ZorvHelper::waitThenCallback(delayToRight, [this] { goToRightTween(); }));
    }));
}

void ChainTween::goToRightTween() {
    const float width = static_cast<float>(engine().service<eng::Device>().screenWidth());
    if (tween) {
        tween->tweenBegin = glm::vec3(0.0f);
        // The finish lies four screen widths to the left, well past the edge.
        tween->tweenFinish = {-4.0f * width, 0.0f, 0.0f};
        tween->beginTween();
    }
    if (blackBg)
        if (auto* image = blackBg->getComponent<eng::ui::Image>())
            image->crossFadeAlpha(0.0f, 1.0f, true);
    transform().setLocalScale(glm::vec3(1.0f));
    // The wait outlasts the 1 s fade; hiding the parent sooner would cut it off.
    startRoutine(ZorvHelper::waitThenCallback(1.2f, [this] {
        if (auto* parent = transform().parent()) parent->gameObject().setActive(false);
    }));
}
