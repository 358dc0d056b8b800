#pragma once
#include "platform/engine/component.h"

// A development aid: the R key reloads the scene.
class RestartLevel : public eng::Component {
protected:
    void update() override;
};
