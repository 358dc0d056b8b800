#pragma once
#include <string>

#include "platform/engine/component.h"

// Marks one object of a hidden area: its going away tells the area.
class AreaObj : public eng::Component {
public:
    std::string AreaName;

protected:
    void onDisable() override;
};
