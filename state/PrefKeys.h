#pragma once
#include <array>
#include <string>
#include <string_view>

// The one place that knows the game's stored keys and what they read when absent.
namespace keys {

// Mode, level and mission progression
inline constexpr std::string_view GameMode = "GAME_MODE";
inline constexpr std::string_view LevelSelected = "LEVEL_SELECTED";
inline constexpr std::string_view Map = "MAP";
// Map n (1..4) is mode n - 1.
inline std::string mapLevelUnlock(int map) { return "Map" + std::to_string(map) + "LevelUnlock"; }
inline std::string mapLevelSelected(int map) { return "Map" + std::to_string(map) + "LEVEL_SELECTED"; }
inline std::string mapCompleted(int map) { return "map" + std::to_string(map) + "Completed"; }

// Currency, consumables and gifts
inline constexpr std::string_view Cash = "CASH";
inline constexpr std::string_view Crystals = "CRYSTALS";
inline constexpr std::string_view HealthKits = "HealthKits";
inline constexpr std::string_view LevelGifts = "LEVEL_GIFTS";
inline std::string gift(int n) { return "GIFT" + std::to_string(n); }
inline constexpr std::string_view Rated = "RATED";
inline constexpr std::string_view Coin = "COIN";

// Weapons and loadout
inline constexpr std::string_view SelectedGun = "SelectedGun";
inline std::string slot(int index) { return std::to_string(index); }
inline constexpr int SlotCount = 2;
inline std::string unlockStatus(std::string_view weaponObject) {
    return "UNLOCK_STATUS:" + std::string(weaponObject);
}
inline std::string gunAds(std::string_view gun) { return std::string(gun) + "Ads"; }
// Armoury list order; "SelectedGun" indexes it.
inline constexpr std::array<std::string_view, 12> Guns = {
    "M1911", "AK47", "SMG", "CQ16", "Vector", "Slugger",
    "QK", "Blaster", "ShotGun", "HMG", "BullSniper", "AMRifle"};
// The shotgun is owned under both spellings, written together.
inline constexpr std::string_view ShotgunAlias = "Shotgun";

// Settings and profile
inline constexpr std::string_view Sound = "SOUND";
inline constexpr std::string_view Music = "MUSIC";
inline constexpr std::string_view AimAssist = "AIM_ASSIST";
inline constexpr std::string_view AutoShoot = "AUTO_SHOOT";
inline constexpr std::string_view Sensitivity = "SENSITIVITY";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view PlayerName = "player_name";
inline constexpr std::string_view PlayerAvatarIndex = "player_avatar_index";
inline constexpr std::string_view Accepted = "ACCEPTED";
inline constexpr std::string_view UnlockAllLevels = "unlockAllLevels";
// Calendar keys take "_" + calendar id when the id is not 0.
inline std::string calendarKey(std::string_view base, int calendarId) {
    return calendarId == 0 ? std::string(base) : std::string(base) + "_" + std::to_string(calendarId);
}
inline constexpr std::string_view LastReward = "LastReward";
inline constexpr std::string_view LastRewardTime = "LastRewardTime";
inline constexpr std::string_view DebugTime = "DebugTime";

// Advertising
inline constexpr std::string_view IsAdNumber = "IsAdNumber";
inline constexpr std::string_view InterInterval = "InterInterval";
inline constexpr std::string_view ConsentAd = "ConsentAd";
// The last good remote-configuration fetch, as its JSON text.
inline constexpr std::string_view RemoteConfigCache = "RemoteConfigCache";

// Air-combat game
inline constexpr std::string_view PlayerIndex = "PlayerIndex";
inline std::string aircraftPurchased(int index) {
    return "Player_Pucharse_status_of_" + std::to_string(index);
}
inline constexpr std::string_view InGameScore = "InGameScore";
inline constexpr std::string_view CollectedCoins = "CollectedCoins";
inline constexpr std::string_view BestScore = "BestScore";
inline constexpr std::string_view TotalCurrency = "TotalCurrency";
inline constexpr std::string_view LevelName = "levelName";
inline std::string levelStars(std::string_view levelKey) { return std::string(levelKey) + "_stars"; }
inline constexpr std::string_view LoadLevel = "LoadLevel";
inline constexpr std::string_view InfoCount = "Infocount";
inline constexpr std::string_view NumberOfEnemies = "NUMBER_OF_ENEMIES";
inline constexpr std::string_view AlreadyGivenDayCount = "AlreadyGivenDayCount";

// Developer tool
inline constexpr std::string_view ScreenshotNumber = "number";

// Defaults read when a key is absent, where they are not 0 / "".
namespace defaults {
inline constexpr int Cash = 500;
inline constexpr int Crystals = 5;
inline constexpr int HealthKits = 2;
inline constexpr int SelectedGun = 1;
inline constexpr int AimAssist = 1;
inline constexpr int AutoShoot = 1;
inline constexpr float Sensitivity = 3.0f;  // a first run writes 1.5
inline constexpr int Quality = 1;
inline constexpr int NumberOfEnemies = 10;
inline constexpr std::string_view LoadLevel = "Level01";
}  // namespace defaults

}  // namespace keys
