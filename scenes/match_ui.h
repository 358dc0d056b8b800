#pragma once
#include <array>
#include <string>
#include <string_view>

// Object paths of a deathmatch scene's match interface: the scene builder creates them, scripts
// and the automatic player tap them.
namespace scenes::ui {

// The match controller's panels by index.
inline constexpr std::array<std::string_view, 8> MatchPanels = {
    "Canvas/Match/MatchMaking", "Canvas/Match/Scoreboard", "Canvas/Match/Won",
    "Canvas/Match/Lost",        "Canvas/Match/VictoryBanner", "Canvas/Match/DefeatBanner",
    "Canvas/Match/Respawn",     "Canvas/Match/CountIn"};
// On both results panels.
inline constexpr std::string_view MatchRematch = "Rematch";
inline constexpr std::string_view MatchContinue = "Continue";
inline constexpr std::string_view MatchArmoury = "Armoury";

// The last part of a path: the object's own name.
inline std::string leafOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace scenes::ui
