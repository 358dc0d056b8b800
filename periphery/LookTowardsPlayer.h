#pragma once
#include "platform/engine/component.h"

// A billboard: faces the way the main camera faces, so it reads flat on screen.
class LookTowardsPlayer : public eng::Component {
protected:
    void update() override;
};
