#pragma once
#include "platform/engine/component.h"

// Prints the move stick's two axes every frame: for a developer chasing stick trouble, never in
// a normal build of the level (it floods the log).
class JoysticInputs : public eng::Component {
protected:
    void update() override;
};
