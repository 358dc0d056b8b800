/*
 * Moves or scales an object over time between two values taken from its own layout. awake()
 * derives them, startSetUp() puts the object at its beginning, beginTween() stamps the start time,
 * and update() applies the eased value until complete() decides on a repeat, the completion
 * actions or switching off. enabledCount tells the first enabling, which leaves the setup to
 * start(), from later ones. PlayTweenOnStart doubles as the playing flag, since beginTween() sets
 * it.
 */
#include "aircombat/ZorvTweener.h"

#include "aircombat/ZorvEvents.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/rect.h"

float ZorvTweener::clock() const { return engine().time().unscaledTime(); }

void ZorvTweener::awake() {
    operation("beginTween", [this] { beginTween(); });
    derive();
}

void ZorvTweener::derive() {
    eng::Transform& t = transform();
    if (selectedType == TweenerType::Position && !rect)
        if (auto* r = gameObject().getComponent<eng::ui::Rect>()) rect = r;
    // The resting place is read only before the first enabling, while the element still stands
    // where the scene put it. A coordinate of 0 counts as 100, because 0 times OutX would give no
    // travel: x = 0 with OutX = -1 begins at -100 and finishes at 0.
    if (rect && enabledCount == 0 && PlayTweenOnStart) {
        const glm::vec2 a = rect->anchoredPosition();
        tweenFinish = {a.x, a.y, 0.0f};
        ZeroX = a.x == 0.0f ? 100.0f : a.x;
        ZeroY = a.y == 0.0f ? 100.0f : a.y;
        tweenBegin = {ZeroX * OutX, ZeroY * OutY, t.localPosition().z};
    }
    if (selectedType == TweenerType::Scale) {
        // The present scale is the finish: a scale of 2 with ScaleAmount 0.5 grows from 1 to 2.
        tweenBegin = t.localScale() * ScaleAmount;
        tweenFinish = t.localScale();
        rect = nullptr;
    }
}

void ZorvTweener::onEnable() {
    // The countdown is refilled and the tag connected before the early return below, so the first
    // enabling gets both as well.
    tweenRepeat = tweenRepeatCount;
    thisTransfrom = &transform();
    tweenCall_ = ZorvEvents::ZorvTweenCall.connect(*this, [this](const std::string& tag) {
        PlayTween(tag);
    });
    if (enabledCount == 0) {
        enabledCount = 1;
        return;
    }
    // start() does not run again, so later enablings set up here. The count goes up afterwards, so
    // the second enabling still meets the enabledCount == 1 tests.
    startSetUp();
    ++enabledCount;
}

void ZorvTweener::onDisable() {
    ZorvEvents::ZorvTweenCall.disconnect(tweenCall_);
    tweenCall_ = 0;
}

void ZorvTweener::start() { startSetUp(); }

void ZorvTweener::startSetUp() {
    eng::Transform& t = transform();
    if (selectedType == TweenerType::Position && UseSlidersForPosition && !rect) {
        // The current world position becomes the finish and the object jumps to the beginning at
        // once: x = 10 with OutX = 2 starts at 20.
        const glm::vec3 p = t.position();
        tweenFinish = p;
        tweenBegin = {p.x * OutX, p.y * OutY, p.z};
        t.setPosition(tweenBegin);
    } else if (useScaleAmount && selectedType == TweenerType::Scale && enabledCount == 1 && !rect) {
        tweenBegin = t.localScale() * ScaleAmount;
        tweenFinish = t.localScale();
        if (PlayTweenOnStart) t.setLocalScale(tweenBegin);
    } else if (rect && enabledCount == 1) {
        derive();
        // Tested again because derive() clears rect for a Scale tween.
        if (rect) rect->setAnchoredPosition({tweenBegin.x, tweenBegin.y});
    }
    if (PlayTweenOnStart) beginTween();
}

void ZorvTweener::beginTween() {
    const float now = clock();
    // The delay keeps apart two accepted starts; the first one has none before it.
    if (everStarted_ && now - lastTime < TweenRepeatDelay) return;
    everStarted_ = true;
    PlayTweenOnStart = true;
    lastTime = now;
    canSendMessageOnComplete = true;
    startTime = now;
}

void ZorvTweener::PlayTween(const std::string& tag) {
    if (tag == ScriptName) beginTween();
}

void ZorvTweener::apply(glm::vec3 value) {
    eng::Transform& t = transform();
    switch (selectedType) {
        case TweenerType::Scale: t.setLocalScale(value); break;
        case TweenerType::Position:
            if (rect)
                rect->setAnchoredPosition({value.x, value.y});
            else
                t.setPosition(value);
            break;
        case TweenerType::UIPosition: break;
    }
}

void ZorvTweener::update() {
    if (!PlayTweenOnStart) return;
    // No length: the finish at once, in what this player moves.
    if (timetoFinishTween == 0.0f) {
        // This path skips delayTime and complete(), so no completion action runs.
        apply(tweenFinish);
        return;
    }
    const float now = clock();
    // With a start at 10, a delay of 0.5 and a length of 1, the value moves between 10.5 and 11.5;
    // before that the object is left alone.
    const float s = startTime + delayTime;
    if (now > s + timetoFinishTween) {
        apply(tweenFinish);
        complete();
    } else if (now > s) {
        apply(Equations::ChangeVector(now - s, tweenBegin, tweenFinish - tweenBegin,
                                      timetoFinishTween, ease));
    }
}

void ZorvTweener::complete() {
    if (loopTween) {
        beginTween();
    } else if (tweenRepeat != 0) {
        beginTween();
        --tweenRepeat;
    }
    // update() keeps coming here after the end, since nothing clears PlayTweenOnStart. This flag
    // stops the actions from running again until beginTween() accepts another start.
    if (canSendMessageOnComplete && tweenRepeat == 0) {
        canSendMessageOnComplete = false;
        // A copy: an action may change the list.
        const auto actions = CompletionActions;
        for (const auto& action : actions)
            if (action) action();
    }
    // Disabling also drops the tag connection, so a tag cannot start the tween until it is enabled
    // again.
    if (canDisableScript && tweenRepeatCount == 0) setEnabled(false);
}
