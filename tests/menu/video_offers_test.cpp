// The menu's watch-video offers pay only when their video pays, once, to the offer that asked.
#include <optional>

#include <gtest/gtest.h>

#include "ads/Ads_Manager.h"
#include "menu/deviceInfo.h"
#include "scenes/menu/menu_ui.h"
#include "state/CashManager.h"
#include "state/LevelAndModeHandler.h"
#include "tests/ads/ads_fixture.h"
#include "tests/menu/menu_scene_fixture.h"

namespace {

namespace mu = scenes::menu_ui;

class MenuVideos : public MenuScene {
protected:
    void SetUp() override {
        // The scene is loaded first and the video control built on the engine afterwards, which is
        // why videos is an optional.
        load();
        videos.emplace(engine);
    }
    adtest::HeldVideos& v() { return *videos; }
    std::optional<adtest::HeldVideos> videos;
    // True when none of the five static reward flags is raised. The tests expect this even while a
    // video is being held, so a pending offer must not be remembered through these flags.
    static bool nothingArmed() {
        return !LevelAndModeHandler::cash_1 && !LevelAndModeHandler::cash_2 &&
               !LevelAndModeHandler::diamond_1 && !LevelAndModeHandler::diamond_2 &&
               !UIManager::gunUnlock;
    }
};

TEST_F(MenuVideos, StoreOffersPayTheirOwnAmountOnlyOnReward) {
    const int cash = CashManager::currentCash, crystals = CashManager::currentCrystals;
    tap(mu::StoreButton);
    v().hold();
    tap(mu::StoreCash2000);
    EXPECT_TRUE(nothingArmed());
    v().close();
    v().failNext();
    tap(mu::StoreCrystals10);
    v().settle();
    EXPECT_EQ(CashManager::currentCash, cash);
    EXPECT_EQ(CashManager::currentCrystals, crystals);
    EXPECT_TRUE(nothingArmed());

    // The next offer pays its own amount, not the one closed or failed before it.
    v().hold();
    tap(mu::StoreCash5000);
    v().reward();
    // Exactly 5000 more: a leftover from the closed offer would show here as 7000.
    EXPECT_EQ(CashManager::currentCash, cash + 5000);
    EXPECT_EQ(CashManager::currentCrystals, crystals);
    EXPECT_TRUE(nothingArmed());
}

TEST_F(MenuVideos, AnOfferAskedWhileAVideoIsUpGetsNoVideoAndPaysNothing) {
    const int cash = CashManager::currentCash, crystals = CashManager::currentCrystals;
    tap(mu::StoreButton);
    v().hold();
    // The first tap takes the held video. The second finds it busy, logs the refusal and must not
    // replace the first as the one to be paid.
    tap(mu::StoreCrystals20);
    tap(mu::StoreCash2000);
    EXPECT_TRUE(engine.log().seen("Reward Vexa Not Loaded"));
    v().reward();
    EXPECT_EQ(CashManager::currentCrystals, crystals + 20);
    EXPECT_EQ(CashManager::currentCash, cash);
    EXPECT_TRUE(nothingArmed());
}

TEST_F(MenuVideos, RewardAfterTheMenuIsGonePaysNothing) {
    const int cash = CashManager::currentCash;
    tap(mu::StoreButton);
    v().hold();
    tap(mu::StoreCash2000);
    // The load is requested and then applied at once, so the menu is gone while its video is still
    // held.
    engine.loadScene(2);
    engine.applyPendingLoad();
    v().reward();
    EXPECT_EQ(engine.prefs().getInt(keys::Cash), cash);
    EXPECT_TRUE(nothingArmed());
}

TEST_F(MenuVideos, PanelVideoPaysOnlyWhileItsPanelIsUp) {
    const int cash = CashManager::currentCash;
    // The pair "0,N" puts panel N up here, and "N,0" further down takes it away before the reward
    // arrives.
    menu().onClickButton("0," + std::to_string(UIManager::DailyReward));
    v().hold();
    ASSERT_TRUE(menu().call("watchPanelVideo"));
    menu().onClickButton(std::to_string(UIManager::DailyReward) + ",0");
    v().reward();
    EXPECT_EQ(CashManager::currentCash, cash);

    menu().onClickButton("0," + std::to_string(UIManager::NotEnoughCash));
    v().hold();
    ASSERT_TRUE(menu().call("watchPanelVideo"));
    v().close();
    EXPECT_EQ(CashManager::currentCash, cash);
    v().hold();
    ASSERT_TRUE(menu().call("watchPanelVideo"));
    v().reward();
    // The closed video added nothing and left the panel able to ask again, so the two attempts
    // bring 1000 together.
    EXPECT_EQ(CashManager::currentCash, cash + 1000);
}

TEST_F(MenuVideos, GunVideoCountsOnlyWhenItPays) {
    deviceInfo::deviceLevel = 3;
    v().hold();
    ASSERT_TRUE(menu().call("unlockGunByVideo"));
    EXPECT_FALSE(UIManager::gunUnlock);
    v().close();
    EXPECT_FALSE(UIManager::gunUnlock);
    // A store video after it pays the store, not the gun.
    const int cash = CashManager::currentCash;
    tap(mu::StoreButton);
    v().hold();
    tap(mu::StoreCash2000);
    v().reward();
    // The closed gun video must leave no claim behind, or this reward would raise gunUnlock
    // instead of adding 2000.
    EXPECT_EQ(CashManager::currentCash, cash + 2000);
    EXPECT_TRUE(nothingArmed());
}

}  // namespace
