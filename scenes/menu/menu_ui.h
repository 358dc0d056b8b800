#pragma once
#include <array>
#include <string_view>

// Object paths of the main menu scene that scripts and the automatic player tap and read. The
// panels themselves are "Canvas/Menu/" + kMenuPanelNames[i] (menu_build.h).
namespace scenes::menu_ui {

inline constexpr std::string_view Menu = "Canvas/Menu";
inline constexpr std::string_view CashLabel = "Canvas/Cash";
inline constexpr std::string_view CrystalsLabel = "Canvas/Crystals";

// Main menu (panel 0).
inline constexpr std::string_view MissionButton = "Canvas/Menu/Main/Mission";
inline constexpr std::string_view DeathmatchButton = "Canvas/Menu/Main/Deathmatch";
inline constexpr std::string_view StoreButton = "Canvas/Menu/Main/Store";
inline constexpr std::string_view ProfileButton = "Canvas/Menu/Main/Profile";
inline constexpr std::string_view SettingsButton = "Canvas/Menu/Main/Settings";
inline constexpr std::string_view DailyRewardButton = "Canvas/Menu/Main/DailyReward";
inline constexpr std::string_view RateUsButton = "Canvas/Menu/Main/RateUs";
inline constexpr std::string_view QuitButton = "Canvas/Menu/Main/Quit";

// Mission map selection (panel 5): map n (0..3) is "Maps/<n>", its lock the child "Lock".
inline constexpr std::string_view MapList = "Canvas/Menu/MapSelection/Maps";
inline constexpr std::string_view MapHighlight = "Canvas/Menu/MapSelection/Highlight";
inline constexpr std::string_view MapBack = "Canvas/Menu/MapSelection/Back";

// Level selection (panel 1): level n (0..19) is "Levels/<n>", with the children Frame (its
// caption "Frame/Label"), Lock, Played, Next and Latest.
inline constexpr std::string_view LevelScroll = "Canvas/Menu/LevelSelection/Scroll";
inline constexpr std::string_view LevelList = "Canvas/Menu/LevelSelection/Scroll/Levels";
inline constexpr std::string_view LevelHighlight = "Canvas/Menu/LevelSelection/Highlight";
inline constexpr std::string_view LevelScrollbar = "Canvas/Menu/LevelSelection/Scrollbar";
inline constexpr std::string_view LevelScrollLeft = "Canvas/Menu/LevelSelection/Left";
inline constexpr std::string_view LevelScrollRight = "Canvas/Menu/LevelSelection/Right";
inline constexpr std::string_view LevelBack = "Canvas/Menu/LevelSelection/Back";

// Deathmatch selection, from the main menu (panel 9) and after a match (panel 13): under
// either panel, "Map1".."Map4" (modes 4..7), "Random", "Timed" and "Back".
inline constexpr std::array<std::string_view, 4> DeathmatchMaps = {"Map1", "Map2", "Map3", "Map4"};
inline constexpr std::string_view DeathmatchSelection = "Canvas/Menu/DeathmatchSelection";
inline constexpr std::string_view DeathmatchReturn = "Canvas/Menu/DeathmatchReturn";

// Store (panel 8): the four video offers.
inline constexpr std::string_view StoreCash2000 = "Canvas/Menu/Store/Cash2000";
inline constexpr std::string_view StoreCash5000 = "Canvas/Menu/Store/Cash5000";
inline constexpr std::string_view StoreCrystals10 = "Canvas/Menu/Store/Crystals10";
inline constexpr std::string_view StoreCrystals20 = "Canvas/Menu/Store/Crystals20";
inline constexpr std::string_view StoreBack = "Canvas/Menu/Store/Back";

// Notices: the 1000-cash congratulation (panel 10) and the video reward notice (panel 18).
inline constexpr std::string_view CongratulationText = "Canvas/Menu/Congratulation/Text";
inline constexpr std::string_view CongratulationClose = "Canvas/Menu/Congratulation/Close";
inline constexpr std::string_view RewardPicture = "Canvas/Menu/RewardNotice/Picture";
inline constexpr std::string_view RewardText = "Canvas/Menu/RewardNotice/Text";
inline constexpr std::string_view RewardClose = "Canvas/Menu/RewardNotice/Close";

// Rate-us prompt (panel 7).
inline constexpr std::string_view RateNow = "Canvas/Menu/RateUs/Rate";
inline constexpr std::string_view RateLater = "Canvas/Menu/RateUs/Later";

// The overlays: the ad break on the way from the armoury to map selection, and the loading
// screen of the chosen mode.
inline constexpr std::string_view AdBreak = "Canvas/AdBreak";
inline constexpr std::string_view AdBreakProgress = "Canvas/AdBreak/Progress";
inline constexpr std::string_view LoadingScreen = "Canvas/Loading";
inline constexpr std::string_view LoadingProgress = "Canvas/Loading/Progress";

// Objects outside the canvas.
inline constexpr std::string_view Controller = "UIManager";
inline constexpr std::string_view GunDisplay = "GunDisplay";
inline constexpr std::string_view ParticlesCamera = "ParticlesCamera";

// Settings (panel 4): each pair chooses on and off; the automatic-fire faces show the choice.
inline constexpr std::string_view SettingsPanel = "Canvas/Menu/Settings";
inline constexpr std::string_view SettingsBack = "Canvas/Menu/Settings/Back";
inline constexpr std::string_view SettingsMusicOn = "Canvas/Menu/Settings/MusicOn";
inline constexpr std::string_view SettingsMusicOff = "Canvas/Menu/Settings/MusicOff";
inline constexpr std::string_view SettingsSoundOn = "Canvas/Menu/Settings/SoundOn";
inline constexpr std::string_view SettingsSoundOff = "Canvas/Menu/Settings/SoundOff";
inline constexpr std::string_view SettingsAimAssistOn = "Canvas/Menu/Settings/AimAssistOn";
inline constexpr std::string_view SettingsAimAssistOff = "Canvas/Menu/Settings/AimAssistOff";
inline constexpr std::string_view SettingsAutoFireOn = "Canvas/Menu/Settings/AutoFireOn";
inline constexpr std::string_view SettingsAutoFireOff = "Canvas/Menu/Settings/AutoFireOff";
inline constexpr std::array<std::string_view, 3> SettingsQuality = {
    "Canvas/Menu/Settings/QualityLow", "Canvas/Menu/Settings/QualityMedium",
    "Canvas/Menu/Settings/QualityHigh"};
inline constexpr std::string_view SettingsSensitivity = "Canvas/Menu/Settings/Sensitivity";

// The last part of a path: the object's own name.
constexpr std::string_view leaf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace scenes::menu_ui
