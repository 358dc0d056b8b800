#pragma once

// Build indices and game modes: scene = mode + 2; modes 0..3 are the mission maps 1..4,
// modes 4..7 the deathmatch maps.
namespace modes {

inline constexpr int SplashScene = 0;
inline constexpr int MenuScene = 1;
inline constexpr int MissionMaps = 4;
inline constexpr int LevelsPerMap = 20;
inline constexpr int LastMode = 7;
inline constexpr int FirstDeathmatchScene = 6;
inline constexpr int LastDeathmatchScene = 9;

inline constexpr int sceneOf(int mode) { return mode + 2; }
inline constexpr int modeOf(int scene) { return scene - 2; }
inline constexpr bool isMission(int mode) { return mode <= 3; }
// Map number 1..4 of a mission mode.
inline constexpr int mapOf(int mode) { return mode + 1; }

}  // namespace modes
