#pragma once
#include "platform/engine/component.h"

// A pooled object that goes back to the pool when it hits the aircraft.
class poolingtest : public eng::Component {
protected:
    void onCollisionEnter(const eng::Contact& contact) override;
};
