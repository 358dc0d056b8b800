#pragma once

namespace eng {
class Engine;
}
class Zorv_InGameUiController;

namespace scenes::aircombat {

// How the mission's play begins: the count-down, the tutorial card (the first six starts,
// then at once), or, as every mission does, the tilt calibration screen, which opens the
// tutorial card (HudCanvas/Tutorial), which goes on to the count-down before the HUD shows.
enum class MissionStart { Countdown, Tutorial, Calibration };

// Builds the mission's HUD canvas (paths in mission_ui.h): gauges, targets, pause, the
// mission-complete banner, the score card, the game-over panel, the continue offer and the
// loading panel. The mission scene brings the rules (GameController), the sound player, and
// the main camera with its BlurEffect; it may parent its flight controls under the HUD panel
// (HudMenu) and set AceelMenu to its calibration screen.
Zorv_InGameUiController& buildMissionHud(eng::Engine& e,
                                         MissionStart startWith = MissionStart::Countdown);

}  // namespace scenes::aircombat
