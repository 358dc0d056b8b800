#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Rect;
class ScrollRect;
class Scrollbar;
class Text;
}  // namespace ui
}  // namespace eng

// The main menu's controller: its panels and the moves between them, the covering pop-ups,
// the return targets from gameplay, the video rewards and their notices, and (in
// UIManager_selection.cpp) the choice of map, level and deathmatch mode.
class UIManager : public eng::Component {
public:
    // The roles the code gives the panel table's indices; the others carry no code of their own.
    enum Panel : int {
        MainMenu = 0,
        LevelSelection = 1,
        Armoury = 3,
        Settings = 4,
        MapSelection = 5,
        RateUs = 7,
        Store = 8,
        DeathmatchSelection = 9,
        Congratulation = 10,
        NotEnoughCash = 11,
        ArmouryInfo = 12,  // hidden while the gun model is viewed
        DeathmatchReturn = 13,
        Profile = 14,
        DailyReward = 16,
        NotEnoughCrystals = 17,
        RewardNotice = 18,
        GunUnlocked = 19,
        PanelCount = 20,
    };

    eng::Ref<eng::GameObject> MainPannel;
    eng::Ref<eng::GameObject> FX_Paticles_Camera;
    std::vector<eng::Ref<eng::ui::Button>> UiButtons;
    std::vector<eng::Ref<eng::GameObject>> panels;
    std::array<std::vector<std::string>, 4> ModeSprites;  // Mode1Sprites .. Mode4Sprites
    std::vector<eng::Ref<eng::ui::Rect>> levelButtonsRect;
    std::vector<eng::Ref<eng::ui::Button>> levelButtons;
    eng::Ref<eng::GameObject> UI_Loading;
    eng::Ref<eng::GameObject> LoadingScreen;
    eng::Ref<eng::ui::Rect> mapSelection;
    std::int32_t latestLevelUnlock = 0;
    eng::Ref<eng::ui::Rect> levelSelection;
    eng::Ref<eng::ui::Scrollbar> LvlSel_Bar;
    eng::Ref<eng::ui::ScrollRect> scroll;
    float scrollSnapAmount = 0.25f;
    eng::Ref<eng::GameObject> weaponParentObject;
    // Which panel a covering pop-up hid.
    bool menuPanel = false, lvlSelPanel = false, mapSelec = false, weaponPanel = false,
         TDM_SelectionPanel = false, profile = false, setting = false, congrats = false,
         rateUs = false, noCash = false, noDiamond = false, dailyReward = false;
    // Where the menu goes once its ad break ends.
    bool mission = false, weaponNext = false, ProfileAd = false, StoreAd = false;
    std::vector<std::string> rewardSprites;  // 2000 cash, 5000 cash, 10 crystals, 20 crystals
    eng::Ref<eng::ui::Image> rewardImg;
    eng::Ref<eng::ui::Text> rewardText;
    // The parents the level buttons ("0".."19") and the map buttons ("0".."3") are looked up
    // under: both lists use the same names.
    eng::Ref<eng::GameObject> levelList;
    eng::Ref<eng::GameObject> mapList;

    static inline eng::Ref<UIManager> Instance;
    static inline eng::Ref<UIManager> UIInstance;
    // Return targets, set by a gameplay scene before it loads the menu.
    static inline bool MapSel = false;
    static inline bool LvlSel = false;
    static inline bool WeaponSel = false;
    static inline bool gunUnlock = false;  // a video for the armoury's gun on show is pending
    static inline std::int32_t lastSelectedTDM_Mode = 0;

    // Navigation.
    void onClickButton(const std::string& panelIndexes);
    void changePanel(int currentIndex, int destinationIndex);
    void setSidePanel(int index);
    void onStoreBtn();
    void onProfileBtn();
    void onMissionButton();
    void onWeaponNextBtn();
    void checkForWeaponUnlock(int index);
    void enableDisableButtons();
    static void changeSelectionPosition(eng::ui::Rect* target, eng::ui::Rect* selection);
    void onClickQuit();
    void RS();
    void onClickCpAd(const std::string& link);

    // Covering pop-ups.
    void SetActivePanel();
    void ActivateLateOpenedPnl();

    // Video rewards and notices.
    void checkVideoBasedRewards();
    void unlockGunByVideo();
    void cashCongratsUpdate(int reward);
    void diamondCongratsUpdate(int reward);
    void MR1000();
    void closePanelInvoke();
    void closeCongratsPanel();
    void cancelCongratulationInvoke();
    // The offer buttons: each arms its own reward alone (any reward armed before and never paid
    // is dropped), then asks for the rewarded video, whose reward runs the dispatch.
    void watchCashVideo(int index);
    void watchDiamondVideo(int index);
    void watchGunVideo();
    // A video whose reward the open panel decides (not enough cash, daily reward).
    void watchPanelVideo();
    static void clearPendingOffers();

    // Ads before gameplay.
    void FirstAD();
    void SecondAD();
    void ThirdAD();

    // Map, level and deathmatch mode selection.
    void selectMap(int map);
    void getlatestLevelUnlock();
    void checkLevelUnlock();
    void lockAllLevels();
    void onClickLevel();
    void LevelSelector(int level);
    void checkForLevelUnlock(int index);
    void onClickRight();
    void onClickScroll(int i);
    void setScroll(float i);
    void selectMultiplayerMode(int map);
    void selectRandomTDM_Mode();
    void SelectTimer_Mode();
    void unlockMapsTill(int length);
    void onClickMap();
    void checkMapsLevels(int map);

    // A panel of the table, or null when the table has no live object there.
    eng::GameObject* panel(int index) const;
    bool panelShown(int index) const;
    void showPanel(int index, bool shown);
    // The calendar's cover: hides the screens on show and gives them back for uncoverScreens.
    std::vector<int> coverScreens();
    void uncoverScreens(const std::vector<int>& screens);

    static void reset() {
        Instance.reset();
        UIInstance.reset();
        MapSel = false;
        LvlSel = false;
        WeaponSel = false;
        gunUnlock = false;
        lastSelectedTDM_Mode = 0;
    }

protected:
    void awake() override;
    void start() override;

private:
    void registerOperations();
    void registerSelectionOperations();
    void applyReturnTarget();
    void showWeaponDisplay(bool shown);
    void showLatestGun();
    // arm sets the offer's pending reward when the video pays; false: nothing to pay.
    static void requestRewardedVideo(std::function<bool(UIManager&)> arm);
    eng::GameObject* levelButtonObject(int index) const;
    eng::GameObject* mapButtonObject(int index) const;
    int storedUnlockIndex() const;
    void pickDeathmatchMode(bool random, bool timed);
    void showRewardNotice(int spriteIndex, const std::string& text);
    eng::Routine buttonsRoutine();
    eng::Routine invokeRewardPanel();
    eng::Routine ValueReset();
    eng::RoutineHandle valueReset_;
    eng::RoutineHandle rewardPanel_;
    std::vector<int> afterCongratulation_;  // what the congratulation gives back; empty: home
};
