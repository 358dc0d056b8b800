/*
 * Resets the game's static state by calling one static reset per class, in a single flat list.
 * Static fields outlive the engine and its scenes, so without these calls a second session in the
 * same process would start with the balances, modes and references of the first. The calls need no
 * engine, scene or instance.
 */
#include "state/ClassWideState.h"

#include "ads/Ads_Manager.h"
#include "ads/GAnalytics.h"
#include "ads/RemoteConfigurationSetting.h"
#include "aircombat/PerspectiveSwitcher.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/enemies/EnemyMissileController.h"
#include "aircombat/enemies/Gameplay_Manager.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/hud/GameEnd.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/mission/GameController.h"
#include "aircombat/menu/TotalCurrency.h"
#include "aircombat/weapons/BulletController.h"
#include "aircombat/weapons/MissileController.h"
#include "aircombat/weapons/PlayerBullet.h"
#include "aircombat/weapons/PlayerMissileController.h"
#include "deathmatch/BotsManager.h"
#include "deathmatch/NamesManager.h"
#include "deathmatch/RandomNumberController.h"
#include "deathmatch/TDMManager.h"
#include "deathmatch/playRandomVoiceOvers.h"
#include "deathmatch/setArmsInvincibleState.h"
#include "menu/DailyRewards.h"
#include "menu/DailyRewardsInterface.h"
#include "menu/SettingsManager.h"
#include "menu/SoundMananger.h"
#include "menu/UIMainWeapon.h"
#include "menu/UIManager.h"
#include "menu/WeaponUIManager.h"
#include "menu/ZorvResolutionManager.h"
#include "menu/deviceInfo.h"
#include "menu/showAD.h"
#include "mission/CoinCollector.h"
#include "mission/AimAssistTarget.h"
#include "mission/CountManager.h"
#include "mission/HeadShotIcon.h"
#include "mission/Healthbar.h"
#include "mission/InGameUIManager.h"
#include "mission/JoystickMobile.h"
#include "mission/LookAtEnemy.h"
#include "mission/PickupTrigger.h"
#include "mission/SelectTarget.h"
#include "mission/SpawnController.h"
#include "mission/SpawnManager.h"
#include "mission/TDMController.h"
#include "mission/giftGunsProgress.h"
#include "periphery/EnemySpawner.h"
#include "periphery/ObjectPooler.h"
#include "periphery/Testing.h"
#include "state/CashManager.h"
#include "state/LevelAndModeHandler.h"

// Run it before a game starts, not during one: CashManager::reset drops the store and the labels,
// so a running game would no longer show or save its balances until awake and start ran again. A
// new class with static fields needs its header included above and its call added here.
void resetClassWideState() {
    // Mode returns to 0 and the random, timer and video flags are cleared; levelGifts is loaded
    // again when CashManager awakes.
    LevelAndModeHandler::reset();
    // Touches no saved data, so progress in the store survives this function.
    CashManager::reset();
    InGameUIManager::reset();
    giftGunsProgress::reset();
    CountManager::reset();
    TDMController::reset();
    SpawnController::reset();
    SpawnManager::reset();
    Healthbar::reset();
    HeadShotIcon::reset();
    SoundMananger::reset();
    SettingsManager::reset();
    deviceInfo::reset();
    ZorvResolutionManager::reset();
    showAD::reset();
    UIManager::reset();
    WeaponUIManager::reset();
    DailyRewards::reset();
    DailyRewardsInterface::reset();
    UIMainWeapon::reset();
    Ads_Manager::reset();
    GAnalytics::reset();
    RemoteConfigurationSetting::reset();
    NamesManager::reset();
    // A separate class from TDMController above, with its own reset; one call does not cover the
    // other.
    TDMManager::reset();
    RandomNumberController::reset();
    playRandomVoiceOvers::reset();
    BotsManager::reset();
    setArmsInvincibleState::reset();
    PerspectiveSwitcher::reset();
    CoinCollector::reset();
    LookAtEnemy::reset();
    SelectTarget::reset();
    // The one class here whose name matches none of the included headers.
    AimAssistLock::reset();
    JoystickMobile::reset();
    PickupTrigger::reset();
    ZorvEvents::reset();
    GameController::reset();
    Zorv_InGameUiController::reset();
    GameEnd::reset();
    ZorvButton::reset();
    HealthController::reset();
    EnemyMissileController::reset();
    Gameplay_Manager::reset();
    PlayerBullet::reset();
    PlayerMissileController::reset();
    BulletController::reset();
    MissileController::reset();
    ObjectPooler::reset();
    EnemySpawner::reset();
    Testing::reset();
    TotalCurrency::reset();
}
