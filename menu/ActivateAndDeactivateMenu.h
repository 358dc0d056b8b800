#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

// One step back for the back key: the menu to hide and the one to show instead.
struct ActivateAndDeactivateMenu {
    eng::Ref<eng::GameObject> DeactivateMenu;
    eng::Ref<eng::GameObject> ActivateMenu;
    bool isDisable = false;
};
