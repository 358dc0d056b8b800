#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// On the armoury panel: the armoury's information panel, a panel of the menu's own, comes and
// goes with it, and stays away while the gun model is being looked at.
class ArmouryInfoFollower : public eng::Component {
public:
    eng::Ref<eng::GameObject> info;

protected:
    void onEnable() override;
    void onDisable() override;
};
