#pragma once
#include "platform/engine/component.h"

// Puts its object on the level's head-shot icons, cleared when the level ends.
class AddToList : public eng::Component {
protected:
    void start() override;
};
