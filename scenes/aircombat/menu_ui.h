#pragma once
#include <array>
#include <string_view>

// Object paths of the air-combat "MainMenu" that scripts and the automatic player tap and read.
namespace scenes::aircombat::menu_ui {

inline constexpr std::string_view Coins = "Canvas/Coins";

// The daily bonus, shown first; day n's button holds its lock as "Lock".
inline constexpr std::string_view DailyBonus = "Canvas/DailyBonus";
inline constexpr std::array<std::string_view, 4> Days = {
    "Canvas/DailyBonus/Day1", "Canvas/DailyBonus/Day2", "Canvas/DailyBonus/Day3",
    "Canvas/DailyBonus/Day4"};

inline constexpr std::string_view MainMenu = "Canvas/MainMenu";
inline constexpr std::string_view Play = "Canvas/MainMenu/Play";
inline constexpr std::string_view Store = "Canvas/MainMenu/Store";

// The aircraft shop.
inline constexpr std::string_view Selection = "Canvas/Selection";
inline constexpr std::string_view SelectionMenu = "Canvas/Selection/Menu";
inline constexpr std::string_view Select = "Canvas/Selection/Menu/Select";
inline constexpr std::string_view SelectLabel = "Canvas/Selection/Menu/Select/Label";
inline constexpr std::string_view Next = "Canvas/Selection/Menu/Next";
inline constexpr std::string_view Previous = "Canvas/Selection/Menu/Previous";
inline constexpr std::string_view Price = "Canvas/Selection/Menu/Price";
inline constexpr std::string_view ShopBack = "Canvas/Selection/ShopBack";
inline constexpr std::string_view PurchasePopUp = "Canvas/Selection/PurchasePopUp";
inline constexpr std::string_view Yes = "Canvas/Selection/PurchasePopUp/Yes";
inline constexpr std::string_view No = "Canvas/Selection/PurchasePopUp/No";
inline constexpr std::string_view InsufficientFunds = "Canvas/Selection/InsufficientFunds";
inline constexpr std::string_view Ok = "Canvas/Selection/InsufficientFunds/Ok";

// The missions, after an aircraft is selected: "Canvas/Missions/Level01".."Level15".
inline constexpr std::string_view Missions = "Canvas/Missions";
inline constexpr std::string_view MissionsBack = "Canvas/Missions/MissionsBack";

// The upgrade rows: under each row, "Fill", "Price", "Status" and its buy button.
inline constexpr std::string_view Upgrades = "Canvas/Upgrades";
inline constexpr std::string_view UpgradeRows = "Canvas/Upgrades/Rows";
inline constexpr std::string_view UpgradesBack = "Canvas/Upgrades/UpgradesBack";
inline constexpr std::string_view NoCoins = "Canvas/Upgrades/NoCoins";
inline constexpr std::string_view NoCoinsClose = "Canvas/Upgrades/NoCoins/Close";
inline constexpr std::array<std::string_view, 3> UpgradeRowPaths = {
    "Canvas/Upgrades/Rows/ArmourUpgrade", "Canvas/Upgrades/Rows/EngineUpgrade",
    "Canvas/Upgrades/Rows/MissileUpgrade"};
inline constexpr std::array<std::string_view, 3> UpgradeBuyButtons = {
    "Canvas/Upgrades/Rows/ArmourUpgrade/BuyArmour", "Canvas/Upgrades/Rows/EngineUpgrade/BuyEngine",
    "Canvas/Upgrades/Rows/MissileUpgrade/BuyMissiles"};

}  // namespace scenes::aircombat::menu_ui
