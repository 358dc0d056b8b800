#pragma once
#include <string_view>

// Object paths of the mission's tilt-calibration screen and flight controls, for the
// automatic pilot and scripts.
namespace scenes::aircombat::flight_ui {

inline constexpr std::string_view Calibration = "CalibrationCanvas";
inline constexpr std::string_view Mode30 = "CalibrationCanvas/Panel/30";
inline constexpr std::string_view Mode70 = "CalibrationCanvas/Panel/70";
inline constexpr std::string_view Start = "CalibrationCanvas/Panel/Start";

// Under the HUD panel, so they show with it.
inline constexpr std::string_view Stick = "HudCanvas/Hud/Controls/Stick";
inline constexpr std::string_view FireButton = "HudCanvas/Hud/Controls/Firebutton";
inline constexpr std::string_view MissileButton = "HudCanvas/Hud/Controls/MissileFireButton";
// "Hit + N" while hits come, blank again 1.5 s after the last.
inline constexpr std::string_view HitCount = "HudCanvas/Hud/HitCount";

}  // namespace scenes::aircombat::flight_ui
