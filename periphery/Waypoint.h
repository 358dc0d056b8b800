#pragma once
#include "platform/engine/component.h"

// A path point: placed in the editor's view, invisible in play.
class Waypoint : public eng::Component {
protected:
    void awake() override;
};

// Marks where a spawner may place things; it does nothing itself.
class ObjectSpawner : public eng::Component {};
