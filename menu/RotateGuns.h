#pragma once
#include "platform/engine/component.h"

// The idle spin of a gun model in the armoury, which a finger's drag turns the other way.
class RotateGuns : public eng::Component {
public:
    bool rotateleft = true;

    static constexpr float kSpinDegreesPerSecond = 35.0f;

protected:
    void update() override;
};
