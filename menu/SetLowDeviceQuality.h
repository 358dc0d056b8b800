#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

// Details that phones below the fourth memory class go without.
class SetLowDeviceQuality : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> detailsToTurnOff;

protected:
    void awake() override;
};
