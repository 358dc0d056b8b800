#pragma once
#include <string_view>

// The air-combat game's stored keys, in its own store; never the shooter's.
namespace airkeys {

// The chosen aircraft, an index into the mission scene's aircraft list.
inline constexpr std::string_view PlayerIndex = "PlayerIndex";

}  // namespace airkeys

// What the mission's result screens write.
namespace airkeys {

// This mission's coins and score, saved as each result screen opens.
inline constexpr std::string_view CollectedCoins = "CollectedCoins";
inline constexpr std::string_view InGameScore = "InGameScore";
inline constexpr std::string_view BestScore = "BestScore";
// The coin wallet the score card credits.
inline constexpr std::string_view TotalCurrency = "TotalCurrency";
// The scene the loading panel opens next: a name, or a build index as text.
inline constexpr std::string_view LoadLevel = "LoadLevel";
// Mission starts that showed the tutorial card.
inline constexpr std::string_view Infocount = "Infocount";
// A level's stars are stored under its scene name followed by this.
inline constexpr std::string_view StarsSuffix = "_stars";

}  // namespace airkeys
