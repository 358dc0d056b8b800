#pragma once
#include "platform/engine/component.h"

// A diagnostic: says the time scale every frame, and can freeze time or hide itself.
class TestScriptForLoading : public eng::Component {
public:
    void showAd0987654321();
    void disableIt0987654321();

protected:
    void awake() override;
    void update() override;
};
