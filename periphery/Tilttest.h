#pragma once
#include <string>

#include "platform/engine/component.h"

// Mirrors two touch axes into fields, to watch them while tuning.
class Tilttest : public eng::Component {
public:
    float horizontal = 0.0f;
    float Vertical = 0.0f;
    std::string str1;  // read into Vertical
    std::string str2;  // read into horizontal

protected:
    void update() override;
};
