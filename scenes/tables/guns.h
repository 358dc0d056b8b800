#pragma once
#include <vector>

#include "platform/kits/fps/player_builder.h"

namespace scenes {

// The twelve guns of the armoury, in armoury order (0 pistol .. 11 AMRifle), each at its place
// 29 - i of the kit's weapon order.
std::vector<kit::GunDef> armouryGuns();

}  // namespace scenes
