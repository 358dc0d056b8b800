#pragma once
#include "platform/engine/component.h"

// A splash without panels: the next scene of the build list loads 1.5 s after it comes up, or
// at once on a touch.
class SplashScreen : public eng::Component {
public:
    bool isLoaded = false;

    void loadNextScene();

protected:
    void awake() override;
    void update() override;
};
