#include "menu/UIManager.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/rect.h"

namespace {

// Panels a covering pop-up may hide, in the order they are tested, with the flag that
// remembers each.
struct Covered {
    int panel;
    bool UIManager::*flag;
};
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
    if (Instance && Instance.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    Instance = *this;
    operation("onClickButton", [this](const std::any& a) { onClickButton(std::any_cast<std::string>(a)); });
    operation("setSidePanel", [this](const std::any& a) { setSidePanel(std::any_cast<int>(a)); });
    operation("SetActivePanel", [this] { SetActivePanel(); });
    operation("ActivateLateOpenedPnl", [this] { ActivateLateOpenedPnl(); });
}

void UIManager::start() { UIInstance = *this; }

eng::GameObject* UIManager::panel(int index) const {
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

void UIManager::onClickButton(const std::string& panelIndexes) {
    const auto comma = panelIndexes.find(',');
    const auto from = comma == std::string::npos ? std::nullopt : eng::parseInt(panelIndexes.substr(0, comma));
    const auto to = comma == std::string::npos ? std::nullopt : eng::parseInt(panelIndexes.substr(comma + 1));
    if (!from || !to || !panel(*from) || !panel(*to)) {
        engine().log().error("navigation \"" + panelIndexes + "\" does not name two panels");
        return;
    }
    changePanel(*from, *to);
}

void UIManager::changePanel(int currentIndex, int destinationIndex) {
    showPanel(destinationIndex, true);
    showPanel(currentIndex, false);
}

void UIManager::setSidePanel(int index) {
    if (eng::GameObject* p = panel(index)) p->setActive(!p->activeSelf());
}

void UIManager::changeSelectionPosition(eng::ui::Rect* target, eng::ui::Rect* selection) {
    if (target && selection) selection->setAnchoredPosition(target->anchoredPosition());
}

void UIManager::SetActivePanel() {
    if (weaponParentObject) weaponParentObject->setActive(false);
    if (panelShown(Store) || panelShown(GunUnlocked)) return;
    for (const Covered& c : kCovered) {
        if (!panelShown(c.panel)) continue;
        for (const Covered& other : kCovered) this->*other.flag = false;
        this->*c.flag = true;
        if (c.panel == MainMenu)
            changePanel(MainMenu, Store);
        else
            showPanel(c.panel, false);
        return;
    }
}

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
        hideGuns();
    } else if (weaponPanel || noCash || noDiamond) {
        showPanel(Armoury, true);
        if (weaponParentObject) weaponParentObject->setActive(true);
        // The armoury's model view ends here (armoury work).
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
