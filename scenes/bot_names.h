#pragma once
#include <string_view>

namespace scenes {

// The game's "bot_names" text: soldier and bot names, comma-separated. Handed to
// NamesManager::setResource when the game boots.
inline constexpr std::string_view kBotNames =
    "Ace,Blade,Bolt,Brick,Cobra,Dagger,Diesel,Echo,Falcon,Flint,Ghost,Granite,Hawk,Hunter,"
    "Iron,Jackal,Jester,Kodiak,Lynx,Maverick,Nomad,Onyx,Phantom,Raven,Razor,Rook,Sarge,"
    "Shadow,Sniper,Spike,Stone,Storm,Tank,Talon,Thunder,Titan,Viper,Vulture,Wolf,Zulu";

}  // namespace scenes
