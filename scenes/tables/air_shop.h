#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The air-combat shop's aircraft, in the order every mission scene lists them, and its
// upgrade rows.
namespace tables {

struct Aircraft {
    std::string_view name;
    std::int32_t price;
    std::array<std::string_view, 3> info;
};

inline constexpr std::array<Aircraft, 4> kAircraft = {{
    {"Falcon", 0, {"Speed: 60", "Armour: 40", "Missiles: 60"}},
    {"Viper", 500, {"Speed: 70", "Armour: 50", "Missiles: 60"}},
    {"Raptor", 1500, {"Speed: 80", "Armour: 60", "Missiles: 60"}},
    {"Phantom", 3000, {"Speed: 90", "Armour: 80", "Missiles: 60"}},
}};

struct UpgradeRow {
    std::string_view key;      // the row's object name, under which its level is stored
    std::string_view buyName;  // its buy button; no other button name may contain it
    std::string_view title;
    std::array<std::int32_t, 4> prices;
    std::array<float, 5> fills;  // by level; the last is full
};

inline constexpr std::array<UpgradeRow, 3> kUpgradeRows = {{
    {"ArmourUpgrade", "BuyArmour", "Armour", {100, 200, 400, 800}, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {"EngineUpgrade", "BuyEngine", "Engine", {150, 300, 600, 1200}, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {"MissileUpgrade", "BuyMissiles", "Missiles", {120, 250, 500, 1000},
     {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
}};

}  // namespace tables
