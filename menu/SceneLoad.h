#pragma once
#include "platform/engine/component.h"

// Goes straight to the main menu.
class SceneLoad : public eng::Component {
protected:
    void awake() override;
};
