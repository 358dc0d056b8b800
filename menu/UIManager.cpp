/*
 * Runs the menu's panel table: a press arrives as a named operation, and the handlers turn panels
 * on and off by index. awake claims the shared instance and registers the operations; start then
 * resets time scale and volume and opens the panel a gameplay scene asked for through the static
 * return flags. The gun model hangs on its own parent object, outside the panel table, so moves
 * that involve the armoury must switch it as well. SetActivePanel and ActivateLateOpenedPnl work
 * as a pair: the first hides a panel and records it in a flag, the second reads the flags to bring
 * it back.
 */
#include "menu/UIManager.h"

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "menu/WeaponUIManager.h"
#include "menu/deviceInfo.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {

// Panels a covering pop-up may hide, in the order they are tested, with the flag that
// remembers each.
struct Covered {
    int panel;
    // A pointer to member, so the constant table is tied to no object; SetActivePanel applies it
    // to itself with this->*.
    bool UIManager::*flag;
};
// Order decides when several of these are open: SetActivePanel stops at the first one shown, so
// with the main menu and the settings both up, only the main menu is remembered.
constexpr Covered kCovered[] = {
    {UIManager::MainMenu, &UIManager::menuPanel},
    {UIManager::LevelSelection, &UIManager::lvlSelPanel},
    {UIManager::Armoury, &UIManager::weaponPanel},
    {UIManager::DeathmatchSelection, &UIManager::TDM_SelectionPanel},
    {UIManager::MapSelection, &UIManager::mapSelec},
    {UIManager::Settings, &UIManager::setting},
    {UIManager::RateUs, &UIManager::rateUs},
    {UIManager::Congratulation, &UIManager::congrats},
    {UIManager::Profile, &UIManager::profile},
    {UIManager::NotEnoughCrystals, &UIManager::noDiamond},
    {UIManager::NotEnoughCash, &UIManager::noCash},
    {UIManager::DailyReward, &UIManager::dailyReward},
};

}  // namespace

void UIManager::awake() {
    // A second manager destroys its own object and returns before registering anything, so the
    // first keeps the shared reference.
    if (Instance && Instance.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    Instance = *this;
    registerOperations();
    registerSelectionOperations();
}

void UIManager::registerOperations() {
    // any_cast demands the exact type: an argument that holds a const char* instead of a
    // std::string, or a long instead of an int, throws std::bad_any_cast.
    const auto text = [](const std::any& a) { return std::any_cast<std::string>(a); };
    const auto number = [](const std::any& a) { return std::any_cast<int>(a); };
    operation("onClickButton", [this, text](const std::any& a) { onClickButton(text(a)); });
    operation("setSidePanel", [this, number](const std::any& a) { setSidePanel(number(a)); });
    operation("onStoreBtn", [this] { onStoreBtn(); });
    operation("onProfileBtn", [this] { onProfileBtn(); });
    operation("onMissionButton", [this] { onMissionButton(); });
    operation("onWeaponNextBtn", [this] { onWeaponNextBtn(); });
    operation("checkForWeaponUnlock",
              [this, number](const std::any& a) { checkForWeaponUnlock(number(a)); });
    operation("enableDisableButtons", [this] { enableDisableButtons(); });
    operation("onClickQuit", [this] { onClickQuit(); });
    operation("RS", [this] { RS(); });
    operation("onClickCpAd", [this, text](const std::any& a) { onClickCpAd(text(a)); });
    operation("SetActivePanel", [this] { SetActivePanel(); });
    operation("ActivateLateOpenedPnl", [this] { ActivateLateOpenedPnl(); });
    operation("checkVideoBasedRewards", [this] { checkVideoBasedRewards(); });
    operation("MR1000", [this] { MR1000(); });
    operation("closePanelInvoke", [this] { closePanelInvoke(); });
    operation("closeCongratsPanel", [this] { closeCongratsPanel(); });
    operation("cancelCongratulationInvoke", [this] { cancelCongratulationInvoke(); });
    // The offer buttons arm their reward and ask for the video in one press.
    operation("cashOnVideo", [this, number](const std::any& a) { watchCashVideo(number(a)); });
    operation("diamondOnVideo", [this, number](const std::any& a) { watchDiamondVideo(number(a)); });
    operation("unlockGunByVideo", [this] { watchGunVideo(); });
    operation("watchPanelVideo", [this] { watchPanelVideo(); });
    operation("FirstAD", [this] { FirstAD(); });
    operation("SecondAD", [this] { SecondAD(); });
    operation("ThirdAD", [this] { ThirdAD(); });
}

void UIManager::start() {
    eng::Engine& e = engine();
    e.time().setTimeScale(1.0f);
    e.service<eng::Audio>().setVolume(1.0f);
    e.releaseUnusedAssets();
    UIInstance = *this;
    if (MainPannel) MainPannel->setActive(true);
    applyReturnTarget();
    if (FX_Paticles_Camera && deviceInfo::deviceLevel > 2) FX_Paticles_Camera->setActive(true);
}

// At most one target is applied, the map selection before the level selection before the armoury.
// A lower one that was set as well keeps its flag for a later start. With no flag set the panels
// stay as they are.
void UIManager::applyReturnTarget() {
    if (MapSel) {
        showPanel(MainMenu, false);
        // Kept until a level or a match is launched from the selection.
        showPanel(LevelAndModeHandler::currentMode > 3 ? DeathmatchReturn : MapSelection, true);
    } else if (LvlSel) {
        showPanel(MainMenu, false);
        selectMap(LevelAndModeHandler::currentMode);
        showPanel(LevelSelection, true);
        // The flag is static and would outlive this menu, so it is cleared once used; otherwise
        // the next start would open the level selection again.
        LvlSel = false;
    } else if (WeaponSel) {
        showPanel(Armoury, true);
        showPanel(MainMenu, false);
        showWeaponDisplay(true);
        showLatestGun();
        WeaponSel = false;
    }
}

void UIManager::showWeaponDisplay(bool shown) {
    if (weaponParentObject) weaponParentObject->setActive(shown);
}

void UIManager::showLatestGun() {
    if (auto* armoury = WeaponUIManager::instance.get()) armoury->LatestSelectedGun();
}

eng::GameObject* UIManager::panel(int index) const {
    // Handlers pass indices straight from button arguments, so anything outside the table gives
    // null here, which showPanel ignores and panelShown reports as not shown.
    if (index < 0 || index >= static_cast<int>(panels.size())) return nullptr;
    return panels[static_cast<std::size_t>(index)].get();
}

bool UIManager::panelShown(int index) const {
    const eng::GameObject* p = panel(index);
    return p && p->activeSelf();
}

void UIManager::showPanel(int index, bool shown) {
    if (eng::GameObject* p = panel(index)) p->setActive(shown);
}

// Returns only the screens that were on show, so uncoverScreens reopens exactly those. With the
// main menu alone open the result is {0}; a second call before uncovering finds nothing and
// returns an empty list.
std::vector<int> UIManager::coverScreens() {
    static constexpr int kScreens[] = {MainMenu, LevelSelection, Armoury, MapSelection, DeathmatchSelection,
                                       DeathmatchReturn};
    std::vector<int> hidden;
    for (int screen : kScreens) {
        if (!panelShown(screen)) continue;
        showPanel(screen, false);
        if (screen == Armoury) showWeaponDisplay(false);
        hidden.push_back(screen);
    }
    return hidden;
}

void UIManager::uncoverScreens(const std::vector<int>& screens) {
    for (int screen : screens) {
        showPanel(screen, true);
        if (screen == Armoury) showWeaponDisplay(true);
    }
}

// The argument is "from,to": "0,8" splits at the comma into 0 and 8, hiding the main menu and
// showing the store. A missing comma, a part that does not parse or an index without a live panel
// is logged, and nothing moves.
void UIManager::onClickButton(const std::string& panelIndexes) {
    const auto comma = panelIndexes.find(',');
    const auto from = comma == std::string::npos ? std::nullopt : eng::parseInt(panelIndexes.substr(0, comma));
    const auto to = comma == std::string::npos ? std::nullopt : eng::parseInt(panelIndexes.substr(comma + 1));
    if (!from || !to || !panel(*from) || !panel(*to)) {
        engine().log().error("navigation \"" + panelIndexes + "\" does not name two panels");
        return;
    }
    if (*from == Armoury && *to == MainMenu)
        if (auto* armoury = WeaponUIManager::instance.get()) armoury->disableRotation();
    changePanel(*from, *to);
    // The gun model belongs to the armoury: whatever the move, it shows while the armoury does.
    showWeaponDisplay(panelShown(Armoury));
}

void UIManager::changePanel(int currentIndex, int destinationIndex) {
    // The destination is shown before the current panel is hidden, so the same index given twice
    // ends up hidden.
    showPanel(destinationIndex, true);
    showPanel(currentIndex, false);
}

void UIManager::setSidePanel(int index) {
    if (eng::GameObject* p = panel(index)) p->setActive(!p->activeSelf());
}

void UIManager::onStoreBtn() { onClickButton("0,8"); }

void UIManager::onProfileBtn() { onClickButton("0,14"); }

void UIManager::onMissionButton() {
    showWeaponDisplay(true);
    showLatestGun();
    onClickButton("0,3");
}

void UIManager::onWeaponNextBtn() {
    weaponNext = true;
    if (UI_Loading) UI_Loading->setActive(true);
}

// Only 1 (the level selection's index) and 3 (the armoury's) change the gun model; other values
// leave it as it is.
void UIManager::checkForWeaponUnlock(int index) {
    if (index == 1) showWeaponDisplay(false);
    if (index == 3) showWeaponDisplay(true);
}

void UIManager::enableDisableButtons() { startRoutine(buttonsRoutine()); }

eng::Routine UIManager::buttonsRoutine() {
    for (auto& b : UiButtons)
        if (b) b->setInteractable(false);
    co_await eng::WaitSeconds{0.3f};
    // References are tested again after the wait, because a button may have been destroyed during
    // those 0.3 s.
    for (auto& b : UiButtons)
        if (b) b->setInteractable(true);
}

void UIManager::onClickQuit() { engine().service<eng::Device>().quit(); }

void UIManager::RS() {
    auto& device = engine().service<eng::Device>();
    // The two parts are joined with nothing between them, so the page address must already end
    // where the identifier can follow.
    device.openUrl(device.storePageAddress() + device.identifier());
}

void UIManager::onClickCpAd(const std::string& link) { engine().service<eng::Device>().openUrl(link); }

void UIManager::FirstAD() {
    eng::PrefStore& prefs = engine().prefs();
    if (!RemoteConfig::ShowFirstAdBeforeGamePlay(prefs)) return;
    // Stored before the interstitial checks, so the number changes even when no ad is shown. This
    // step writes 0, while the second and third take theirs from RemoteConfig.
    prefs.setInt(keys::IsAdNumber, 0);
    if (RemoteConfig::OrbixFirstAd(prefs) && Ads_Manager::InterstitialDue()) Ads_Manager::ShowOrbixInterstitial();
}

void UIManager::SecondAD() {
    eng::PrefStore& prefs = engine().prefs();
    if (!RemoteConfig::ShowSecondAdBeforeGamePlay(prefs)) return;
    prefs.setInt(keys::IsAdNumber, RemoteConfig::IsAdsnumber(prefs));
    if (RemoteConfig::OrbixSecondAd(prefs) && Ads_Manager::InterstitialDue()) Ads_Manager::ShowOrbixInterstitial();
}

void UIManager::ThirdAD() {
    eng::PrefStore& prefs = engine().prefs();
    if (!RemoteConfig::ShowThirdAdBeforeGamePlay(prefs)) return;
    prefs.setInt(keys::IsAdNumber, RemoteConfig::IsAdsnumber(prefs));
    if (RemoteConfig::ShowOrbix3rdAd(prefs) && Ads_Manager::InterstitialDue()) Ads_Manager::ShowOrbixInterstitial();
}

void UIManager::changeSelectionPosition(eng::ui::Rect* target, eng::ui::Rect* selection) {
    if (target && selection) selection->setAnchoredPosition(target->anchoredPosition());
}

// Hides the gun model first, even when the store or the gun notice is already open and nothing
// else happens. Otherwise the first open panel of kCovered is remembered and hidden. If none is
// open, the flags keep their earlier values.
void UIManager::SetActivePanel() {
    if (weaponParentObject) weaponParentObject->setActive(false);
    if (panelShown(Store) || panelShown(GunUnlocked)) return;
    for (const Covered& c : kCovered) {
        if (!panelShown(c.panel)) continue;
        // Clearing every flag before setting one leaves a single panel remembered, which the
        // else-if chain in ActivateLateOpenedPnl relies on to bring back the right one.
        for (const Covered& other : kCovered) this->*other.flag = false;
        this->*c.flag = true;
        // The main menu is swapped for the store; any other panel is just hidden.
        if (c.panel == MainMenu)
            changePanel(MainMenu, Store);
        else
            showPanel(c.panel, false);
        return;
    }
}

// Reopens the remembered panel without hiding the one that covered it. The flags are left set, so
// a second call shows the same panel again until SetActivePanel records another. With no flag set
// nothing happens.
void UIManager::ActivateLateOpenedPnl() {
    const auto hideGuns = [this] {
        if (weaponParentObject) weaponParentObject->setActive(false);
    };
    if (menuPanel) {
        engine().log().line("menu...");
        showPanel(MainMenu, true);
        hideGuns();
    } else if (lvlSelPanel) {
        showPanel(LevelSelection, true);
        hideGuns();
    } else if (mapSelec) {
        showPanel(MapSelection, true);
        // SetActivePanel can remember the not-enough-cash and not-enough-crystals pop-ups, but
        // they are not reopened: the player returns to the armoury with the gun model back on and
        // its rotation view ended.
        hideGuns();
    } else if (weaponPanel || noCash || noDiamond) {
        showPanel(Armoury, true);
        showWeaponDisplay(true);
        if (auto* armoury = WeaponUIManager::instance.get()) armoury->disableRotation();
    } else if (TDM_SelectionPanel) {
        showPanel(DeathmatchSelection, true);
        hideGuns();
    } else if (setting) {
        showPanel(Settings, true);
    } else if (congrats) {
        showPanel(Congratulation, true);
    } else if (rateUs) {
        showPanel(RateUs, true);
    } else if (profile) {
        showPanel(Profile, true);
    } else if (dailyReward) {
        showPanel(DailyReward, true);
    }
}
