#pragma once
#include <array>
#include <string_view>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng
class UIManager;

namespace scenes {

// What a panel builder of the menu scene is handed: the scene's canvas, its controller and the
// panel table's objects, created (hidden, empty) by the menu scene and filled by the builders.
struct MenuBuild {
    eng::Engine& engine;
    eng::GameObject& canvas;  // "Canvas"
    UIManager& ui;
    std::array<eng::GameObject*, 20> panels{};
};

// The object names of the panel table, under "Canvas/Menu": index i is "Canvas/Menu/" + name.
inline constexpr std::array<std::string_view, 20> kMenuPanelNames = {
    "Main",           "LevelSelection", "Panel2",        "Armoury",       "Settings",
    "MapSelection",   "Panel6",         "RateUs",        "Store",         "DeathmatchSelection",
    "Congratulation", "NotEnoughCash",  "ArmouryInfo",   "DeathmatchReturn", "Profile",
    "Panel15",        "DailyReward",    "NotEnoughCrystals", "RewardNotice", "GunUnlocked",
};

// Each fills its panels of the table and adds its controllers to the scene.
void buildArmouryPanel(MenuBuild& build);      // 3, 12, 11, 17, 19 contents; the gun display
void buildProfilePanel(MenuBuild& build);      // 14, and the name and avatar on panel 0
void buildDailyRewardPanel(MenuBuild& build);  // 16, and the calendar
void buildSettingsPanel(MenuBuild& build);     // 4
// The menu's interface animations, over what the builders above made.
void addMenuAnimations(MenuBuild& build);

}  // namespace scenes
