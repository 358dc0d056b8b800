#pragma once
#include "platform/engine/component.h"

// Logs what a sphere of `radius` just ahead of the object overlaps.
class sphereTest : public eng::Component {
public:
    int radius = 45;

protected:
    void update() override;
};
