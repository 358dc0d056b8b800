#pragma once
#include <vector>

#include "platform/kits/fps/player_builder.h"

namespace scenes {

// The twelve guns of the armoury, in armoury order (0 pistol .. 11 AMRifle), each at its place
// 29 - i of the kit's weapon order.
std::vector<kit::GunDef> armouryGuns();
// The knife (30) and the pan (6), not carried until their buttons put them in.
std::vector<kit::GunDef> meleeWeapons();

}  // namespace scenes
