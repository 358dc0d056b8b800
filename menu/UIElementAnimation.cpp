/*
 * Moves one coordinate of a rectangle towards a target, frame by frame, in a single routine. The
 * public calls just choose the axis and the end point; they meet in slide(), which cancels the
 * running routine before it starts slideRoutine(). awake() must run first, because it finds the
 * rectangle and records the position that the return moves use.
 */
#include "menu/UIElementAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect.h"

namespace {

// Close enough to count as there, relative to the size of the numbers.
bool approximately(float a, float b) {
    return std::fabs(b - a) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

// Returns a reference into the caller's own copy of the position, so writing through it leaves the
// other coordinate as it was read.
float& coordinate(glm::vec2& p, UIElementAnimation::Axis axis) {
    return axis == UIElementAnimation::Axis::X ? p.x : p.y;
}

}  // namespace

void UIElementAnimation::awake() {
    if (!myRectTransform) myRectTransform = gameObject().getComponent<eng::ui::Rect>();
    if (myRectTransform) {
        glm::vec2 p = myRectTransform->anchoredPosition();
        originalPosition = coordinate(p, axis);
    }
    operation("startAnimation", [this] { startAnimation(); });
    operation("returnAnimation", [this] { returnAnimation(); });
    operation("OnClickSomething", [this] { OnClickSomething(); });
}

void UIElementAnimation::startAnimation() { animateUI(targetPosition); }

void UIElementAnimation::returnAnimation() { animateUI(originalPosition); }

void UIElementAnimation::animateUI(float target) { slide(axis, target); }

void UIElementAnimation::OnClickSomething() {
    if (!finished) {
        slide(Axis::X, targetPosition);
    } else {
        finished = false;
        slide(Axis::X, originalPosition);
    }
}

void UIElementAnimation::slide(Axis along, float target) {
    // Two routines on one rectangle would pull it to different ends, so the old one goes first.
    stopAllRoutines();
    sliding_ = false;
    if (!myRectTransform) {
        engine().log().line("Exception " + gameObject().path() + " has no rectangle to slide");
        return;
    }
    if (!isActiveAndEnabled()) return;  // a hidden element keeps its place
    sliding_ = true;
    startRoutine(slideRoutine(along, target));
}

eng::Routine UIElementAnimation::slideRoutine(Axis along, float target) {
    float t = 0.0f;
    while (myRectTransform) {
        glm::vec2 p = myRectTransform->anchoredPosition();
        float& c = coordinate(p, along);
        if (approximately(c, target)) {
            c = target;  // near enough counts as there, so end on it
            myRectTransform->setAnchoredPosition(p);
            finished = true;
            break;
        }
        // t is a growing share of the distance still left, not of the whole way: from 0 to 100
        // with t rising by 0.1 a frame, c goes 10, 28, 49.6.
        t += engine().time().deltaTime() * animationSpeed;
        // Exactly onto the target at the end: c + (target - c) need not round to it.
        c = t >= 1.0f ? target : c + (target - c) * t;
        myRectTransform->setAnchoredPosition(p);
        co_await eng::NextFrame{};
    }
    sliding_ = false;
}
