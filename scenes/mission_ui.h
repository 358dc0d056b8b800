/*
 * Spells out, as compile-time strings, the full slash-separated path of each object in a mission's
 * interface that other code has to reach. Panels gives whole panels by position, while the single
 * constants name controls, many of them inside one of those panels, so a panel's path is written
 * again in each of its children. Nothing checks one spelling against another: after a rename on
 * one side the code still compiles and the path just stops matching. The settings paths must also
 * end in the names addSettingsControls gives its controls.
 */
#pragma once
#include <array>
#include <string_view>

// Object paths of a mission scene's interface: the scene builder creates them, scripts and the
// automatic player tap them.
namespace scenes::ui {

// The controller's panels by index.
inline constexpr std::array<std::string_view, 13> Panels = {
    "Canvas/Pause",        "Canvas/LevelComplete", "Canvas/LevelFailed", "Canvas/Controls",
    "Canvas/Revive",       "Canvas/RatePrompt",    "Canvas/Gift",        "Canvas/Intro",
    "Canvas/Effects",      "Canvas/HealthKitOffer", "Weather/Rain",      "Weather/Fog",
    "Canvas/GiftProgress"};

// The paths under Canvas/Controls lie inside Panels[3], so renaming that panel means changing its
// entry and each of these.
inline constexpr std::string_view PauseButton = "Canvas/Controls/Pause";
inline constexpr std::string_view BulletCamButton = "Canvas/Controls/BulletCam";
inline constexpr std::string_view HealthKitButton = "Canvas/Controls/HealthKit";
// The count is a child of the health kit button, so this path has to begin with the whole of
// HealthKitButton.
inline constexpr std::string_view KitsLabel = "Canvas/Controls/HealthKit/Count";
inline constexpr std::string_view HealthSlider = "Canvas/Controls/Health";
inline constexpr std::string_view LevelLabel = "Canvas/Controls/Level";
// The thumbs' pieces and the weapon bar.
inline constexpr std::string_view MoveStick = "Canvas/Controls/Move";
inline constexpr std::string_view LookArea = "Canvas/Controls/Aim";
inline constexpr std::string_view FireButton = "Canvas/Controls/FireRight";
inline constexpr std::string_view MeleeStrike = "Canvas/Controls/Melee/Strike";
// Its parent is MeleeButtons, not the Melee object that holds the strike button.
inline constexpr std::string_view KnifeButton = "Canvas/Controls/MeleeButtons/KnifeUp";
inline constexpr std::string_view WeaponChange = "Canvas/Controls/WeaponBar/Change";
// Belongs to Canvas/GiftProgress, which is Panels[12], and not to Canvas/Gift, which is Panels[6].
inline constexpr std::string_view GiftClaim = "Canvas/GiftProgress/Claim";
inline constexpr std::string_view ReloadButton = "Canvas/Controls/Reload";
inline constexpr std::string_view DamageArrow = "Canvas/Controls/DamageDirection/Arrow";
inline constexpr std::string_view ResumeButton = "Canvas/Pause/Resume";
// The pause panel's ways out of the level (a match has no level selection to go to).
inline constexpr std::string_view PauseHome = "Canvas/Pause/Home";
inline constexpr std::string_view PauseLevels = "Canvas/Pause/Levels";
inline constexpr std::string_view PauseArmoury = "Canvas/Pause/Armoury";
inline constexpr std::string_view ReviveAccept = "Canvas/Revive/Accept";
inline constexpr std::string_view ReviveDecline = "Canvas/Revive/Decline";
inline constexpr std::string_view ReviveCount = "Canvas/Revive/Count";
// The win and fail panels share the last names Menu, Levels and Armoury, so only the full path
// tells WinToMenu from FailToMenu.
inline constexpr std::string_view NextLevel = "Canvas/LevelComplete/Next";
inline constexpr std::string_view RestartAfterWin = "Canvas/LevelComplete/Restart";
inline constexpr std::string_view WinToMenu = "Canvas/LevelComplete/Menu";
inline constexpr std::string_view WinToLevels = "Canvas/LevelComplete/Levels";
inline constexpr std::string_view WinToArmoury = "Canvas/LevelComplete/Armoury";
inline constexpr std::string_view Retry = "Canvas/LevelFailed/Retry";
inline constexpr std::string_view Skip = "Canvas/LevelFailed/Skip";
inline constexpr std::string_view FailToMenu = "Canvas/LevelFailed/Menu";
inline constexpr std::string_view FailToLevels = "Canvas/LevelFailed/Levels";
inline constexpr std::string_view FailToArmoury = "Canvas/LevelFailed/Armoury";
inline constexpr std::string_view RateNow = "Canvas/RatePrompt/Now";
inline constexpr std::string_view RateLater = "Canvas/RatePrompt/Later";
// The object's own name is Watch, whereas ReviveAccept's is Accept.
inline constexpr std::string_view KitOfferAccept = "Canvas/HealthKitOffer/Watch";
inline constexpr std::string_view KitOfferClose = "Canvas/HealthKitOffer/Close";
// Victory, Defeat and LoadingScreen hang directly under Canvas and have no entry in Panels, so no
// panel index leads to them.
inline constexpr std::string_view Victory = "Canvas/Victory";
inline constexpr std::string_view Defeat = "Canvas/Defeat";
inline constexpr std::string_view LoadingScreen = "Canvas/AdBreak";

// The settings, opened from the pause menu. Each pair's buttons choose on and off; the
// automatic-fire faces show the current choice and a tap on one switches to the other.
inline constexpr std::string_view SettingsButton = "Canvas/Pause/Settings";
// Nested in the pause panel and absent from Panels. The controls below repeat this prefix, and
// what follows it is the child's name.
inline constexpr std::string_view SettingsPanel = "Canvas/Pause/SettingsPanel";
inline constexpr std::string_view SettingsBack = "Canvas/Pause/SettingsPanel/Back";
inline constexpr std::string_view MusicOn = "Canvas/Pause/SettingsPanel/MusicOn";
inline constexpr std::string_view MusicOff = "Canvas/Pause/SettingsPanel/MusicOff";
inline constexpr std::string_view SoundOn = "Canvas/Pause/SettingsPanel/SoundOn";
inline constexpr std::string_view SoundOff = "Canvas/Pause/SettingsPanel/SoundOff";
inline constexpr std::string_view AimAssistOn = "Canvas/Pause/SettingsPanel/AimAssistOn";
inline constexpr std::string_view AimAssistOff = "Canvas/Pause/SettingsPanel/AimAssistOff";
// Face is part of the constant's name only; the object is plain AutoFireOn.
inline constexpr std::string_view AutoFireOnFace = "Canvas/Pause/SettingsPanel/AutoFireOn";
inline constexpr std::string_view AutoFireOffFace = "Canvas/Pause/SettingsPanel/AutoFireOff";
// The position is the quality number: QualityButtons[2] is QualityHigh, whose button passes 2 to
// onClickQuality. Reordering this list alone would make an index tap the wrong button.
inline constexpr std::array<std::string_view, 3> QualityButtons = {
    "Canvas/Pause/SettingsPanel/QualityLow", "Canvas/Pause/SettingsPanel/QualityMedium",
    "Canvas/Pause/SettingsPanel/QualityHigh"};
inline constexpr std::string_view SensitivitySlider = "Canvas/Pause/SettingsPanel/Sensitivity";

}  // namespace scenes::ui
