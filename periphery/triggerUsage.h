#pragma once
#include <string>

#include "platform/engine/component.h"

// A receiver of TriggerNotifer's messages, to copy from.
class triggerUsage : public eng::Component {
public:
    void listener(const std::string& tag);

protected:
    void awake() override;
};
