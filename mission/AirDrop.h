#pragma once
#include <cstdint>

#include "platform/engine/component.h"

// The air drop's aircraft: flies straight on along one of its own axes.
class AirDrop : public eng::Component {
public:
    std::int32_t selectAxis = 2;  // 0 x, 1 y, other z
    float speed = 20.0f;          // units per second

protected:
    void update() override;
};
