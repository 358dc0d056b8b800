#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// Holds the scene's player aircraft for the enemies that look for it.
class Gameplay_Manager : public eng::Component {
public:
    eng::Ref<eng::GameObject> playerObject;
    static inline eng::Ref<Gameplay_Manager> instance;

    static void reset() { instance = nullptr; }

protected:
    void awake() override { instance = *this; }
};
