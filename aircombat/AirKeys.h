#pragma once
#include <string_view>

// The air-combat game's stored keys, in its own store; never the shooter's.
namespace airkeys {

// The chosen aircraft, an index into the mission scene's aircraft list.
inline constexpr std::string_view PlayerIndex = "PlayerIndex";

}  // namespace airkeys
