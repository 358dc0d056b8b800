#pragma once
#include "platform/engine/component.h"

// A level button's caption, two levels below the button: "LEVEL 01" .. "LEVEL 20" from the
// button's own name.
class LevelText : public eng::Component {
protected:
    void awake() override;
};
