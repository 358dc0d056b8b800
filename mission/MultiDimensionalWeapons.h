#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class Renderer;
}

// The pieces of one gun the weapon kit animates: the gun in hand, its second model, the one
// slung on the back, and where the flash, smoke and shells come out.
class MultiDimensionalWeapons : public eng::Component {
public:
    eng::Ref<eng::GameObject> weaponObject;
    eng::Ref<eng::GameObject> weaponObject2;
    eng::Ref<eng::GameObject> weaponObjectBack;
    eng::Ref<eng::Renderer> muzzleFlashRenderer;
    eng::Ref<eng::GameObject> muzzleSmokePos;
    eng::Ref<eng::GameObject> shellEjectPos;
};
