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

// What the mission's result screens write.
namespace airkeys {

// This mission's coins and score, saved as each result screen opens.
inline constexpr std::string_view CollectedCoins = "CollectedCoins";
inline constexpr std::string_view InGameScore = "InGameScore";
inline constexpr std::string_view BestScore = "BestScore";
// The scene the loading panel opens next: a name, or a build index as text.
inline constexpr std::string_view LoadLevel = "LoadLevel";
// Mission starts that showed the tutorial card.
inline constexpr std::string_view Infocount = "Infocount";
// A level's stars are stored under its scene name followed by this.
inline constexpr std::string_view StarsSuffix = "_stars";

}  // namespace airkeys
