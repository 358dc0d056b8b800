#pragma once
#include "platform/engine/component.h"

// Puts its object on the level's clean-up list, so the level's end destroys it with the soldiers.
class HandleObjectsToDestroy : public eng::Component {
protected:
    void start() override;
};
