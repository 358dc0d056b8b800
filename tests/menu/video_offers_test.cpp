// The menu's watch-video offers pay only when their video pays, once, to the offer that asked.
#include <gtest/gtest.h>

#include "ads/Ads_Manager.h"
#include "menu/deviceInfo.h"
#include "scenes/menu/menu_ui.h"
#include "state/CashManager.h"
#include "state/LevelAndModeHandler.h"
#include "tests/menu/menu_scene_fixture.h"

namespace {

namespace mu = scenes::menu_ui;

class MenuVideos : public MenuScene {
protected:
    void SetUp() override {
        load();
        Ads_Manager::holdVideos = true;
    }
    static bool nothingArmed() {
        return !LevelAndModeHandler::cash_1 && !LevelAndModeHandler::cash_2 &&
               !LevelAndModeHandler::diamond_1 && !LevelAndModeHandler::diamond_2 &&
               !UIManager::gunUnlock;
    }
};

TEST_F(MenuVideos, StoreOffersPayTheirOwnAmountOnlyOnReward) {
    const int cash = CashManager::currentCash, crystals = CashManager::currentCrystals;
    tap(mu::StoreButton);
    tap(mu::StoreCash2000);
    EXPECT_TRUE(nothingArmed());
    Ads_Manager::closeHeldVideo();
    tap(mu::StoreCrystals10);
    Ads_Manager::failHeldVideo();
    EXPECT_EQ(CashManager::currentCash, cash);
    EXPECT_EQ(CashManager::currentCrystals, crystals);
    EXPECT_TRUE(nothingArmed());

    // The next offer pays its own amount, not the one closed before it; a repeated reward
    // pays nothing more.
    tap(mu::StoreCash5000);
    Ads_Manager::holdVideos = false;
    EXPECT_EQ(Ads_Manager::heldVideos(), 1u);
    Ads_Manager::rewardHeldVideo();
    EXPECT_EQ(CashManager::currentCash, cash + 5000);
    EXPECT_EQ(CashManager::currentCrystals, crystals);
    EXPECT_TRUE(nothingArmed());
}

TEST_F(MenuVideos, TwoOffersAskedBeforeEitherPaysEachPayTheirOwn) {
    const int cash = CashManager::currentCash, crystals = CashManager::currentCrystals;
    tap(mu::StoreButton);
    tap(mu::StoreCrystals20);
    tap(mu::StoreCash2000);
    Ads_Manager::rewardHeldVideo();
    EXPECT_EQ(CashManager::currentCrystals, crystals + 20);
    EXPECT_EQ(CashManager::currentCash, cash);
    Ads_Manager::rewardHeldVideo();
    EXPECT_EQ(CashManager::currentCash, cash + 2000);
}

TEST_F(MenuVideos, RewardAfterTheMenuIsGonePaysNothing) {
    const int cash = CashManager::currentCash;
    tap(mu::StoreButton);
    tap(mu::StoreCash2000);
    engine.loadScene(2);
    engine.applyPendingLoad();
    Ads_Manager::rewardHeldVideo();
    EXPECT_EQ(engine.prefs().getInt(keys::Cash), cash);
    EXPECT_TRUE(nothingArmed());
}

TEST_F(MenuVideos, PanelVideoPaysOnlyWhileItsPanelIsUp) {
    const int cash = CashManager::currentCash;
    menu().onClickButton("0," + std::to_string(UIManager::DailyReward));
    ASSERT_TRUE(menu().call("watchPanelVideo"));
    menu().onClickButton(std::to_string(UIManager::DailyReward) + ",0");
    Ads_Manager::rewardHeldVideo();
    EXPECT_EQ(CashManager::currentCash, cash);

    menu().onClickButton("0," + std::to_string(UIManager::NotEnoughCash));
    ASSERT_TRUE(menu().call("watchPanelVideo"));
    Ads_Manager::closeHeldVideo();
    EXPECT_EQ(CashManager::currentCash, cash);
    ASSERT_TRUE(menu().call("watchPanelVideo"));
    Ads_Manager::rewardHeldVideo();
    EXPECT_EQ(CashManager::currentCash, cash + 1000);
}

TEST_F(MenuVideos, GunVideoCountsOnlyWhenItPays) {
    deviceInfo::deviceLevel = 3;
    ASSERT_TRUE(menu().call("unlockGunByVideo"));
    EXPECT_FALSE(UIManager::gunUnlock);
    Ads_Manager::closeHeldVideo();
    EXPECT_FALSE(UIManager::gunUnlock);
    // A store video after it pays the store, not the gun.
    const int cash = CashManager::currentCash;
    tap(mu::StoreButton);
    tap(mu::StoreCash2000);
    Ads_Manager::rewardHeldVideo();
    EXPECT_EQ(CashManager::currentCash, cash + 2000);
    EXPECT_TRUE(nothingArmed());
}

}  // namespace
