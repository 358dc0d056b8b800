#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "menu/UIWeapon.h"

namespace scenes {

// One gun of the armoury's catalogue. A level pays about 1,000 to 3,000 cash and a first
// run starts with 500 cash and 5 crystals, so the SMG comes after the first win and the
// rifle at the end after a dozen levels; the two sniper rifles are also sold for crystals.
struct ArmouryEntry {
    std::string_view model;  // the model's object name: its unlock and loadout keys
    std::string_view name;   // shown on the screen; name + "Ads" counts its videos
    WeaponCategory category;
    bool owned;              // from the first run
    std::int32_t cash;
    std::int32_t crystals;   // 0: not sold for crystals
    std::int32_t videos;     // videos that unlock it
    std::array<float, 4> stats;  // damage, fire rate, range, accuracy, 0..1
};

inline constexpr std::array<std::string_view, 4> kArmouryStatNames = {"Damage", "FireRate", "Range", "Accuracy"};

// The twelve guns in armoury order, the order "SelectedGun" indexes.
const std::array<ArmouryEntry, 12>& armouryCatalogue();

}  // namespace scenes
