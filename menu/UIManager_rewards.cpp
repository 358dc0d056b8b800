// The menu's video rewards: the offers, the one dispatcher that pays a watched video, and the
// notices that tell the player what it paid.
#include <string>

#include "ads/Ads_Manager.h"
#include "ads/RewardedOffer.h"
#include "menu/DailyRewardsInterface.h"
#include "menu/UIManager.h"
#include "menu/WeaponUIManager.h"
#include "menu/deviceInfo.h"
#include "mission/InGameUIManager.h"
#include "mission/VideoRewards.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "state/CashManager.h"
#include "state/LevelAndModeHandler.h"

namespace {

constexpr float kNoticeSeconds = 3.0f;
constexpr int kPanelVideoCash = 1000;

struct StoreOffer {
    bool* pending;
    int amount;
    bool crystals;
    int sprite;  // element of rewardSprites
};

// Paid in this order, one per dispatch.
const StoreOffer kStoreOffers[] = {
    {&LevelAndModeHandler::cash_1, 2000, false, 0},
    {&LevelAndModeHandler::cash_2, 5000, false, 1},
    {&LevelAndModeHandler::diamond_1, 10, true, 2},
    {&LevelAndModeHandler::diamond_2, 20, true, 3},
};

void refreshBalances() {
    if (auto* cash = CashManager::instance.get()) cash->UI_Update();
}

}  // namespace

void UIManager::clearPendingOffers() {
    for (const StoreOffer& offer : kStoreOffers) *offer.pending = false;
    gunUnlock = false;
}

void UIManager::requestRewardedVideo(std::function<bool(UIManager&)> arm) {
    // The offer is armed only when its video pays, on the menu of that moment; a video closed
    // early, or paying after the menu is gone, leaves nothing armed.
    Ads_Manager::ShowRewardedVideo(payOnce([arm = std::move(arm)] {
        UIManager* menu = UIInstance.get();
        if (!menu) return;
        clearPendingOffers();
        if (arm(*menu)) menu->checkVideoBasedRewards();
    }));
}

void UIManager::watchCashVideo(int index) {
    clearPendingOffers();
    if (index != 1 && index != 2) return;
    requestRewardedVideo([index](UIManager&) {
        LevelAndModeHandler::cashOnVideo(index);
        return true;
    });
}

void UIManager::watchDiamondVideo(int index) {
    clearPendingOffers();
    if (index != 1 && index != 2) return;
    requestRewardedVideo([index](UIManager&) {
        LevelAndModeHandler::diamondOnVideo(index);
        return true;
    });
}

void UIManager::watchGunVideo() {
    clearPendingOffers();
    // A phone that may not unlock guns by video is not made to watch one for nothing.
    if (deviceInfo::deviceLevel <= 1) return;
    requestRewardedVideo([](UIManager& menu) {
        menu.unlockGunByVideo();
        return gunUnlock;
    });
}

void UIManager::watchPanelVideo() {
    clearPendingOffers();
    // The panel that asked is the one paid, and only while it is still up.
    const int asked = panelShown(NotEnoughCash) ? NotEnoughCash
                      : panelShown(DailyReward) ? DailyReward
                                                : -1;
    if (asked < 0) return;
    requestRewardedVideo([asked](UIManager& menu) {
        if (!menu.panelShown(asked)) return false;
        return asked == NotEnoughCash || !menu.panelShown(NotEnoughCash);
    });
}

void UIManager::unlockGunByVideo() {
    if (deviceInfo::deviceLevel > 1) gunUnlock = true;
}

void UIManager::checkVideoBasedRewards() {
    // The mission's rewards are granted by a live mission controller; in the menu they are
    // left over from a level that is gone and must not swallow this video's reward.
    bool granted = false;
    if (InGameUIManager::instance) {
        granted = VideoRewards::checkVideoBasedRewards() != VideoRewards::Granted::None;
    } else {
        InGameUIManager::Revive = false;
        InGameUIManager::skip = false;
        InGameUIManager::healthKitRewardAd = false;
    }
    if (!granted) {
        if (gunUnlock) {
            gunUnlock = false;
            if (auto* armoury = WeaponUIManager::instance.get()) armoury->UpdateGunVideoAdDetails();
            granted = true;
        }
    }
    if (!granted) {
        for (const StoreOffer& offer : kStoreOffers) {
            if (!*offer.pending) continue;
            if (offer.crystals)
                diamondCongratsUpdate(offer.amount);
            else
                cashCongratsUpdate(offer.amount);
            CashManager::add(offer.amount, offer.crystals);
            refreshBalances();
            *offer.pending = false;
            granted = true;
            break;
        }
    }
    if (!granted && panelShown(NotEnoughCash)) {
        showPanel(Congratulation, true);
        CashManager::add(kPanelVideoCash, false);
        refreshBalances();
        closePanelInvoke();
        engine().log().line("weapon selection watch video");
    } else if (!granted && panelShown(DailyReward)) {
        showPanel(Congratulation, true);
        CashManager::add(kPanelVideoCash, false);
        refreshBalances();
        // Shut through the calendar, so the notice's close gives back the screen it covered.
        if (auto* calendar = DailyRewardsInterface::instance.get())
            afterCongratulation_ = calendar->closeForNotice();
        else
            showPanel(DailyReward, false);
        closePanelInvoke();
        engine().log().line("Daily reward watch video");
    }
    InGameUIManager::reviveBtnPressed = false;
}

void UIManager::showRewardNotice(int spriteIndex, const std::string& text) {
    showPanel(RewardNotice, true);
    if (rewardImg && spriteIndex >= 0 && spriteIndex < static_cast<int>(rewardSprites.size()))
        rewardImg->setSprite(rewardSprites[static_cast<std::size_t>(spriteIndex)]);
    if (rewardText) rewardText->setText(text);
    // A second notice within the three seconds gets its own three.
    stopRoutine(rewardPanel_);
    rewardPanel_ = startRoutine(invokeRewardPanel());
}

void UIManager::cashCongratsUpdate(int reward) {
    // The offer still armed says which picture goes with it.
    const int sprite = LevelAndModeHandler::cash_1 ? 0 : LevelAndModeHandler::cash_2 ? 1 : -1;
    showRewardNotice(sprite, "CONGRATULATIONS, YOU GOT " + std::to_string(reward) + " CASH");
}

void UIManager::diamondCongratsUpdate(int reward) {
    const int sprite = LevelAndModeHandler::diamond_1 ? 2 : LevelAndModeHandler::diamond_2 ? 3 : -1;
    showRewardNotice(sprite, "CONGRATULATIONS, YOU GOT " + std::to_string(reward) + " DIAMONDS");
}

eng::Routine UIManager::invokeRewardPanel() {
    co_await eng::WaitSeconds{kNoticeSeconds};
    if (panelShown(RewardNotice)) showPanel(RewardNotice, false);
}

void UIManager::MR1000() {
    CashManager::add(kPanelVideoCash, false);
    refreshBalances();
}

void UIManager::closePanelInvoke() { invoke("closeCongratsPanel", kNoticeSeconds); }

void UIManager::closeCongratsPanel() {
    if (panelShown(NotEnoughCash)) {
        showPanel(Congratulation, false);
        showPanel(NotEnoughCash, false);
        showWeaponDisplay(true);
        showPanel(Armoury, true);
    } else {
        showPanel(Congratulation, false);
        if (afterCongratulation_.empty())
            showPanel(MainMenu, true);
        else
            uncoverScreens(afterCongratulation_);
        afterCongratulation_.clear();
    }
}

void UIManager::cancelCongratulationInvoke() {
    cancelInvoke("closeCongratsPanel");
    closeCongratsPanel();
}
