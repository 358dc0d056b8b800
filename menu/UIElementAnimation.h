#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Rect;
}

// Slides an interface element along one axis of its anchored position, quickly at first and
// onto the target once its time runs out (1 / animationSpeed seconds).
class UIElementAnimation : public eng::Component {
public:
    enum class Axis { X = 0, Y = 1 };

    Axis axis = Axis::X;
    float targetPosition = 0.0f;
    float animationSpeed = 1.0f;
    float originalPosition = 0.0f;  // where the element stood when it came up
    eng::Ref<eng::ui::Rect> myRectTransform;
    bool finished = false;

    void startAnimation();
    void returnAnimation();
    void animateUI(float target);
    // Toggles along X between the target and where it started.
    void OnClickSomething();

    bool sliding() const { return sliding_; }

protected:
    void awake() override;
    void onDisable() override { sliding_ = false; }

private:
    void slide(Axis along, float target);
    eng::Routine slideRoutine(Axis along, float target);
    bool sliding_ = false;
};
