#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Rect;
}

// Pulses an interface element between its own scale and a target scale for as long as it is
// enabled; each leg closes in quickly at first, onto the end once 1 / animationSpeed s pass.
class UIElementScaleAnimation : public eng::Component {
public:
    glm::vec3 targetScale{1.1f};
    float animationSpeed = 1.0f;
    glm::vec3 originalScale{1.0f};  // the element's scale when it came up
    eng::Ref<eng::ui::Rect> myRectTransform;
    bool status = false;        // the last leg went to the target
    bool routineCheck = false;  // a leg is running

    void startAnimation();
    void returnAnimation();
    void animateUI(glm::vec3 target);

protected:
    void awake() override;
    void update() override;
    void onDisable() override;

private:
    eng::Routine leg(glm::vec3 target);
};
