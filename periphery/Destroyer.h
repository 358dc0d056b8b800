#pragma once
#include "platform/engine/component.h"

// Clears away what no camera sees any more (chunks, wreckage): its parent, or itself.
class Destroyer : public eng::Component {
protected:
    void onBecameInvisible() override;
};
