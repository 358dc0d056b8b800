#pragma once
#include "platform/engine/component.h"

// A standing billboard: turns round its vertical to face the main camera, never tilting.
class CameraFacing : public eng::Component {
protected:
    void update() override;
};
