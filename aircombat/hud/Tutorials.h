#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// The controls card at the first six mission starts; its button starts the mission.
class Tutorials : public eng::Component {
public:
    eng::Ref<eng::GameObject> Hud;
    eng::Ref<eng::GameObject> tutorial_info;

    void Show_Info();

protected:
    void awake() override;
    void start() override;
};
