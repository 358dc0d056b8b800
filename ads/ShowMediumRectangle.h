#pragma once
#include "platform/engine/component.h"

// On a panel: the medium rectangle is up while the panel is, and goes with it, also when the
// panel's scene unloads.
class ShowMediumRectangle : public eng::Component {
protected:
    void onEnable() override;
    void onDisable() override;
};
