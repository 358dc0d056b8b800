#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace eng

namespace kit {
class FPSPlayer;
class PlayerWeapons;
}  // namespace kit

// One entry of the in-level weapon bar, indexed like the armoury list.
struct GunsDetails {
    std::string gunName;
    bool Unlocked = false;
    std::string gunSprite;
};

// The controller of a gameplay scene: runs a mission level from its start to its result,
// pays it, unlocks the next level and takes the player out again. Also the revive offer,
// health kits and pause.
class InGameUIManager : public eng::Component {
public:
    // --- scene configuration and level state, in the game's order
    eng::Ref<eng::GameObject> Timerhealth;
    eng::Ref<eng::GameObject> actionCam;
    eng::Ref<eng::GameObject> actionCamTargetObject;
    std::vector<eng::Ref<eng::GameObject>> ControlBtns;  // 4; 0 carries the kit count label
    std::vector<eng::Ref<eng::GameObject>> meleeWeaponsUP;
    std::vector<eng::Ref<eng::GameObject>> meleeWeaponsDown;
    std::vector<std::string> crossHairs;    // sprites
    std::vector<std::string> enemyTexture;  // 2 textures, given alternately
    bool gameCompleted = false;
    eng::Ref<eng::GameObject> UI_Camera;
    eng::Ref<eng::GameObject> AirDropObject;
    std::vector<eng::Ref<eng::GameObject>> objectsToDisable;
    std::vector<eng::Ref<eng::GameObject>> headShotIcons;
    eng::Ref<eng::GameObject> poolingManagerObject;
    std::vector<eng::Ref<eng::GameObject>> FPS_Objects;
    std::vector<GunsDetails> gunsDetails;
    eng::Ref<eng::ui::Image> gunSelector;
    eng::Ref<eng::ui::Image> nextGun;
    eng::Ref<eng::ui::Text> GunName;
    eng::Ref<eng::ui::Button> healthKitBtn;
    std::int32_t LvlReward = 0;
    std::int32_t otherRewards = 0;
    std::int32_t TotalRwrd = 0;
    std::int32_t pickUpCash = 0;
    eng::RoutineHandle TimerRoutine;
    std::int32_t healthKits = 0;
    eng::Ref<eng::ui::Text> kits;
    bool Mode = false;
    bool Lvl = false;
    bool WepnSel = false;
    bool onNext = false;
    bool TDM_Continue = false;
    eng::Ref<eng::GameObject> victoryObject;
    eng::Ref<eng::GameObject> defeatObject;
    eng::Ref<eng::GameObject> LoadingScreen;
    std::vector<std::string> GunSprites;  // sprites, armoury order
    eng::Ref<eng::ui::Image> selectedGunSprite;
    eng::Ref<eng::ui::Image> PistolSprite;
    eng::Ref<eng::ui::Text> reviveTimer;
    eng::Ref<eng::ui::Text> LevelText;
    std::vector<eng::Ref<eng::GameObject>> panels;  // 13, see PanelIndex
    std::vector<eng::Ref<eng::GameObject>> fireButtons;
    eng::Ref<eng::ui::Slider> healthSlide;
    std::int32_t currentLevelIndex = 0;
    eng::Ref<kit::FPSPlayer> fPSPlayer;
    eng::Ref<kit::PlayerWeapons> playerWeapons;
    eng::Ref<eng::GameObject> AutoFireEnable;
    eng::Ref<eng::GameObject> AutoFireDisabled;
    std::int32_t currentMode = 0;
    std::int32_t latestLevelUnlock = 0;
    bool QK_Gifted = false;
    bool Blaster_Gifted = false;
    bool Sniper_Gifted = false;
    bool gameEnded = false;
    // Set by the settings when a match or the intro re-applies automatic fire.
    bool autoshotOnExplodeAbles = false;

    // The store's page for this application: the identifier is appended.
    std::string storePageAddress = "market://details?id=";

    // --- class-wide
    static inline bool autoShoot = false;
    static inline eng::Ref<InGameUIManager> instance;
    static inline bool Revive = false;
    static inline bool skip = false;
    static inline std::int32_t playedLevelsForGift = 1;
    static inline bool dontShowGiftProgress = false;
    static inline bool reviveBtnPressed = false;
    static inline bool healthKitRewardAd = false;
    // What the air drop's crate holds: 1 QK, 2 sniper rifle, 3 Blaster, 4 a health kit.
    static inline std::int32_t airDropIndex = 0;

    enum PanelIndex {
        PausePanel = 0,
        LevelCompletePanel = 1,
        LevelFailedPanel = 2,
        ControlsPanel = 3,
        RevivePanel = 4,
        RatePanel = 5,
        GiftPanel = 6,
        IntroPanel = 7,
        EffectsPanel = 8,
        HealthKitOfferPanel = 9,
        WeatherPanelA = 10,
        WeatherPanelB = 11,
        GiftProgressPanel = 12,
        PanelCount = 13
    };

    // --- level start and end
    void startLevel();
    void checkLatestUnlockedLevelOfMode();
    // Starters of the victory and defeat routines. A level ends once: after either routine
    // has started, every later start of either is ignored.
    void waitAfterObjectiveCompleted();
    void waitAfterObjectiveFailed();
    // True once the level's result is decided (victory or defeat routine started).
    bool levelEnded() const { return victoryStarted_ || defeatStarted_; }
    void checkLevelCompleteStatus();
    void onLevelFailed();
    void onCompleteLevel();
    void levelReward(std::int32_t cash);
    void unlockNextLevel();
    void onRateUsNow();
    void onRateUsLater();

    // --- exits
    // Arms the skip; levelskip asks for the video whose reward arms and grants it.
    void skipLvl();
    void levelskip();
    void seOnNextBool(bool next);
    void setLvlBool(bool level);
    void setWepnSelBool(bool wepn);
    void setModeBool(bool mode);
    // The pause panel's ways out, through the ad break: 0 map selection, 1 the map's level
    // selection, 2 the armoury.
    enum PauseExit { ExitToMapSelection = 0, ExitToLevelSelection = 1, ExitToArmoury = 2 };
    void leaveFromPause(int exit);
    void onClickNextLevel();
    void playNextLevel();
    void onClickRestartLevel();
    void RestartLevelAfterWin();
    void gotToMainMenuLvlSel();
    void gotToMainMenuWeaponSel();
    void gotToMainMenuModeSel();
    void skipToNextLvl();

    // --- helpers of the scene
    void onClickSettings(int index);
    void turnFXEffectsOnOff(bool state);
    void SetQuality(int q);
    void openLink(const std::string& link);
    void ResetEverything();
    static void shiftButtonInteractability(const std::vector<eng::Ref<eng::ui::Button>>& buttons,
                                           bool status);
    void disableGameplay(bool status);
    void DestroyHeadShotIcons();
    void destroyPlayer();
    void updateKitText();

    // --- weapon half: the weapon bar in step with the kit, and the gift-gun progress
    // Kit indices of the weapons the bar knows; the armoury's gun a sits at 29 - a.
    static constexpr int PistolWeapon = 29;
    static constexpr int AK47Weapon = 28;
    static constexpr int LastGunWeapon = 18;
    static constexpr int KnifeWeapon = 30;
    static constexpr int PanWeapon = 6;
    static constexpr int MeleeWeapon = 10;
    static bool isMeleeWeapon(int w) { return w == PanWeapon || w == MeleeWeapon || w == KnifeWeapon; }
    // The name shown on GunName for armoury index a; empty outside 0..11.
    static std::string shownGunName(int a);

    void setWeaponCycle();
    void changeGunSprite();
    void setCrossHairRandomly();
    void setControl(bool meleeWeaponActive);
    void nextGunSprite();
    void setNextGunSprite();
    void selectWeaponByIndex(int index);
    void selectKnifeMelee();
    void selectPanMelee();
    void onClickChangeWeapon();
    void Autoshoot();
    void fireButtonsOn();
    void fireButtonsOff();
    // The stored automatic-fire option applied as the settings apply it when a mission's
    // opening ends; the settings' getAndSetAutoShootBool takes this over once it lands.

    void checkGift();
    void checkGiftGunProgress();
    // Connects the kit's selections and cycles to the bar.
    void attachWeapons(kit::PlayerWeapons& weapons);

    // --- revive, health kits and pause
    // The mission rule: a hit that would leave 0 or less, or a hit of 10 or more at 10 hit
    // points or less, leaves 1.5. Outside missions a hit simply subtracts.
    static float missionDamage(int mode, float hitPoints, float damage);
    // Installs the damage rule and the player-down test on the player; keeps hooks set
    // before (they run first).
    void attachPlayer(kit::FPSPlayer& player);
    // The player-down test, after every hit the player takes.
    void onPlayerDamaged(float newHitPoints);
    void reviveBeforeFailed();
    // Asks for the revive video; its reward revives, then the revive's interstitial follows.
    void setReviveBool(bool revive);
    void goforrevive();
    void getRevive();
    void levelFailed();
    bool reviveOfferOpen() const { return reviveOffer_; }
    void addHealthOnClick();
    void showAdToAddHealthKit();
    void closeHealthKitOffer();
    void addOneHealthKit();
    void onClickPause();
    void onClickResume(int index);
    void resetEnemyAnimation();
    void setTimeScale(float t);

    // --- pickups
    // At the end of the intro: on strong devices, two levels in three bring an air drop.
    void airDropEnable();

    static void reset();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onApplicationFocus(bool focused) override;

private:
    void selectMelee(int weapon, int down, int up);
    eng::Routine waitAfterObjectiveFailedRoutine();
    eng::Routine waitAfterObjectiveCompletedRoutine();
    eng::Routine destroyGiftGuns();
    eng::Routine TimerFunction();
    eng::GameObject* panel(int index) const;
    void showPanel(int index, bool shown) const;
    void destroyPanel(int index);
    void showEffectsLayer();
    void endOfLevelCleanUp();
    void requestInterstitial(bool orbix, bool paced = true);
    void stopTimer();
    void registerOperations();
    void registerWeaponOperations();

    bool victoryStarted_ = false;
    bool defeatStarted_ = false;
    bool levelCompleted_ = false;
    bool reviveOffer_ = false;
    bool reviveVideoMayPay() const;
    bool reviveVideoOnScreen_ = false;
    // When the last revive video was asked for or left the screen; none yet in this offer.
    std::optional<double> reviveVideoSettledAt_;
};
