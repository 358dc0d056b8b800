#pragma once
#include "platform/engine/component.h"

// A pause button for test scenes: all but stops the game, or starts it again.
class PauseTesting : public eng::Component {
public:
    int x = 0;

    void onClickPauseTesting();

protected:
    void awake() override;
};
