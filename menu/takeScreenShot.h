#pragma once
#include <string>

#include "platform/engine/component.h"

// Development aid: key G saves a numbered capture of the screen.
class takeScreenShot : public eng::Component {
public:
    std::string key = "G";
    std::string resolution;

protected:
    void update() override;
};
