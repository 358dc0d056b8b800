#pragma once
#include "platform/engine/component.h"

// On a panel: each time the panel comes up it asks for the mediation interstitial.
class ShowIntersitial : public eng::Component {
protected:
    void onEnable() override;
};
