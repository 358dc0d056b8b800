/*
 * Plays an endless cycle while enabled: items pop in one by one, the cross pops in and shrinks
 * away, then all items vanish and it starts over. Enabling sets every scale to zero first so that
 * nothing shows before its turn. Disabling must stop both the routine and the tweens it started.
 */
#include "menu/PopupPanelLoop.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/kits/tween/tweens.h"

namespace {
void setScale(eng::ui::Image* image, float s) {
    if (image) image->transform().setLocalScale(glm::vec3(s));
}
}  // namespace

void PopupPanelLoop::onEnable() {
    if (panel) panel->setActive(true);
    for (const auto& item : itemImages) setScale(item.get(), 0.0f);
    setScale(crossImage.get(), 0.0f);
    running_ = startRoutine(loop());
}

void PopupPanelLoop::onDisable() {
    // Stopped before the tweens are killed, so the loop cannot start another one afterwards.
    stopRoutine(running_);
    auto& tweens = engine().service<kit::Tweens>();
    for (const auto& item : itemImages)
        if (item) tweens.killTarget(item->gameObject());
    if (crossImage) tweens.killTarget(crossImage->gameObject());
}

void PopupPanelLoop::popTo(eng::ui::Image& image, float scale, float seconds) {
    engine().service<kit::Tweens>().scale(image.gameObject(), glm::vec3(scale), seconds,
                                          kit::TweenEase::BackIn);
}

eng::Routine PopupPanelLoop::loop() {
    for (;;) {
        for (const auto& item : itemImages) {
            if (item) {
                setScale(item.get(), 0.0f);
                if (play) play->play();
                popTo(*item, 1.0f, itemScaleDuration);
            }
            // Covers the pop and the pause after it. An empty slot waits just as long, which keeps
            // the rhythm.
            co_await eng::WaitSeconds{itemScaleDuration + delayBetweenItems};
        }
        co_await eng::WaitSeconds{2.0};
        if (crossImage) {
            setScale(crossImage.get(), 0.0f);
            if (play) play->play();
            popTo(*crossImage, 1.0f, crossScaleDuration);
        }
        // Counted from the start of the pop, so the cross's growth is part of its stay.
        co_await eng::WaitSeconds{crossStayTime};
        if (crossImage) popTo(*crossImage, 0.0f, crossScaleDuration);
        co_await eng::WaitSeconds{crossScaleDuration};
        for (const auto& item : itemImages) setScale(item.get(), 0.0f);
    }
}
