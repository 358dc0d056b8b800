#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// Sails straight at its target and keeps its bow on it.
class Ship_Movement : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    float speed = 5.0f;

protected:
    void update() override;
};
