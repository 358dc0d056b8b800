#pragma once

namespace eng {
class Engine;
class GameObject;
}  // namespace eng
class SettingsManager;

namespace scenes {

// The settings' switches, quality buttons and sensitivity slider, the same in the menu and in a
// level's pause menu, wired to the controller: "MusicOn"/"MusicOff", "SoundOn"/"SoundOff",
// "AimAssistOn"/"AimAssistOff", the automatic-fire faces "AutoFireOn"/"AutoFireOff",
// "QualityLow"/"QualityMedium"/"QualityHigh" and "Sensitivity".
void addSettingsControls(eng::Engine& e, eng::GameObject& panel, SettingsManager& settings);

}  // namespace scenes
