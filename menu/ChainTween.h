#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class ZorvTweener;

// A banner that slides in from the right, stays, slides out to the left over a fading
// backdrop, and then hides its parent.
class ChainTween : public eng::Component {
public:
    eng::Ref<ZorvTweener> tween;
    eng::Ref<ZorvTweener> Scaletween;  // configured in the scenes, not played
    float delayToRight = 0.0f;
    eng::Ref<eng::GameObject> blackBg;

    // The exit half: out to the left, the backdrop fades, the parent goes 1.2 s later.
    void goToRightTween();

protected:
    void awake() override;
    void start() override;
};
