#pragma once
#include <string>
#include <string_view>

// The air-combat game's stored keys, in its own store; never the shooter's.
namespace airkeys {

// The chosen aircraft, an index into the mission scene's aircraft list.
inline constexpr std::string_view PlayerIndex = "PlayerIndex";

// The coin balance: missions credit it, the shop, the upgrades and the daily bonus move it.
inline constexpr std::string_view TotalCurrency = "TotalCurrency";
// 1 once that aircraft is bought (aircraft 0 is written 1 whenever the shop opens).
inline std::string purchaseStatus(int aircraft) {
    return "Player_Pucharse_status_of_" + std::to_string(aircraft);
}

// Daily bonuses claimed so far.
inline constexpr std::string_view AlreadyGivenDayCount = "AlreadyGivenDayCount";
// "Awarded" once that day of the year (1..366) was paid; the bare number is safe here, as
// this store holds no other numbered keys.
inline std::string bonusDay(int dayOfYear) { return std::to_string(dayOfYear); }
inline constexpr std::string_view Awarded = "Awarded";

// An upgrade row keeps its level under its own object name; the menu's rows are these.
inline constexpr std::string_view ArmourUpgrade = "ArmourUpgrade";
inline constexpr std::string_view EngineUpgrade = "EngineUpgrade";
inline constexpr std::string_view MissileUpgrade = "MissileUpgrade";

}  // namespace airkeys
