#pragma once
#include "platform/engine/component.h"

// Left on the debris of broken props; its one operation does nothing, so the animation events
// that call it find a receiver.
class brokenChuncksDrag : public eng::Component {
public:
    void disabled() {}

protected:
    void awake() override;
};
