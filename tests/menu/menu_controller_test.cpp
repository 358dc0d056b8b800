/*
 * Drives the loaded menu scene through panel strings, taps and operations called by name, then
 * checks the shown panels, the stored values and the number of videos requested. The navigation
 * tests load the scene anew for each case, so that panels left open by one do not count in the
 * next. The reward tests arm an offer, have its video watched to the end and compare the balances
 * with those taken before. Notices are followed by running the engine just short of and just past
 * their three seconds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/Ads_Manager.h"
#include "tests/ads/ads_fixture.h"
#include "ads/RemoteConfig.h"
#include "menu/deviceInfo.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/device/device.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/text.h"
#include "scenes/menu/menu_ui.h"
#include "state/CashManager.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"
#include "tests/menu/menu_scene_fixture.h"

namespace {

namespace mu = scenes::menu_ui;
using Controller = MenuScene;

TEST_F(Controller, NavigationStringsShowTheDestinationAndHideTheOrigin) {
    struct Case {
        std::string move;
        std::string shownAfter;
    };
    // A move reads as the panel to hide, then the panel to show. The scene opens on panel 0 alone,
    // so "0" afterwards means that nothing moved.
    const std::vector<Case> cases = {
        {"0,9", "9"},   {"0,4", "4"},  {"0,16", "16"}, {"0,7", "7"},
        {"0,0", "0"},   // shown, then hidden: the same panel ends hidden
        {"0,18", "18"},
        // Not two panels of the table: a wiring fault, logged, nothing moves.
        {"0", "0"},     {"0,20", "0"}, {"-1,3", "0"},  {"a,b", "0"}, {"", "0"}, {"0,3,5", "0"},
    };
    for (const Case& c : cases) {
        UIManager& ui = load();
        ui.onClickButton(c.move);
        // The "0,0" row does not use its table text: the panel is shown first and hidden last, so
        // no panel is left and the text is empty.
        EXPECT_EQ(shownPanels(), c.move == "0,0" ? "" : c.shownAfter) << c.move;
    }
}

TEST_F(Controller, MainMenuButtonsLeadToTheirPanels) {
    struct Case {
        std::string_view button;
        std::string shownAfter;
    };
    // The mission button is the one that opens two panels, the armoury's 3 and 12 together.
    const std::vector<Case> cases = {
        {mu::StoreButton, "8"},       {mu::ProfileButton, "14"}, {mu::SettingsButton, "4"},
        {mu::DailyRewardButton, "16"}, {mu::DeathmatchButton, "9"}, {mu::RateUsButton, "7"},
        {mu::MissionButton, "3,12"},
    };
    for (const Case& c : cases) {
        load();
        tap(c.button);
        EXPECT_EQ(shownPanels(), c.shownAfter) << c.button;
        // The gun display goes with the armoury alone.
        EXPECT_EQ(active(mu::GunDisplay), c.shownAfter == "3,12") << c.button;
    }
    // Quitting only leaves a request on the engine, so it can be read after the tap.
    load();
    tap(mu::QuitButton);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(Controller, ReturnTargetsFromGameplayOpenTheirPanels) {
    struct Case {
        const char* exit;
        std::function<void()> set;
        std::string shown;
        bool mapSelAfter, lvlSelAfter;
    };
    // The flags are read while the scene loads. With map selection asked for, mode 2 leads to
    // panel 5 and mode 5 to panel 13. MapSel is still set afterwards, while LvlSel and WeaponSel
    // are used up by the load that follows them.
    const std::vector<Case> cases = {
        {"none", [] {}, "0", false, false},
        {"mission, map selection", [] { UIManager::MapSel = true; LevelAndModeHandler::currentMode = 2; },
         "5", true, false},
        {"match, map selection", [] { UIManager::MapSel = true; LevelAndModeHandler::currentMode = 5; },
         "13", true, false},
        {"level selection", [] { UIManager::LvlSel = true; LevelAndModeHandler::currentMode = 1; },
         "1", false, false},
        {"armoury", [] { UIManager::WeaponSel = true; }, "3,12", false, false},
        // First match wins; the other target waits.
        {"two at once", [] { UIManager::MapSel = UIManager::LvlSel = true; }, "5", true, true},
    };
    for (const Case& c : cases) {
        // Needed between cases because MapSel survives a load and would win over the next case's
        // target.
        resetClassWideState();
        engine.prefs().setInt(keys::mapLevelUnlock(2), 7);
        c.set();
        // Taken before the load, which clears the flag; read later it would be false for the
        // armoury too.
        const bool weapon = UIManager::WeaponSel;
        load();
        EXPECT_EQ(shownPanels(), c.shown) << c.exit;
        EXPECT_EQ(UIManager::MapSel, c.mapSelAfter) << c.exit;
        EXPECT_EQ(UIManager::LvlSel, c.lvlSelAfter) << c.exit;
        EXPECT_FALSE(UIManager::WeaponSel) << c.exit;
        EXPECT_EQ(active(mu::GunDisplay), weapon) << c.exit;
        EXPECT_TRUE(active(mu::Menu)) << c.exit;
    }
}

TEST_F(Controller, LevelSelectionReturnDrawsThePlayedMapScrolledToItsLatestLevel) {
    // The key counts maps from 1 and the mode from 0, so map 2 here is mode 1 below. The value 7
    // is a level index from 0: level 7 is the latest open one and level 8 is the first locked.
    engine.prefs().setInt(keys::mapLevelUnlock(2), 7);
    UIManager::LvlSel = true;
    LevelAndModeHandler::currentMode = 1;
    load();
    EXPECT_EQ(engine.prefs().getInt(keys::GameMode), 1);
    EXPECT_TRUE(active(std::string(mu::LevelList) + "/7/Latest"));
    EXPECT_TRUE(active(std::string(mu::LevelList) + "/8/Lock"));
    // The list settles before it scrolls, so the scrollbar is not read straight after the load.
    engine.runFor(0.05);
    EXPECT_NEAR(object(mu::LevelScrollbar).getComponent<eng::ui::Scrollbar>()->value(), 0.35f, 1e-5f);
}

class Rewards : public MenuScene {
protected:
    void SetUp() override {
        load();
        adtest::installAds(engine);  // the videos are watched to their reward
    }
    std::string notice() { return object(mu::RewardText).getComponent<eng::ui::Text>()->text(); }
    std::string picture() { return object(mu::RewardPicture).getComponent<eng::ui::Image>()->sprite(); }
};

TEST_F(Rewards, OnePendingRewardIsPaidPerDispatchInItsOrder) {
    // All five offers are armed together, so a dispatch that paid more than one would show at the
    // first step.
    LevelAndModeHandler::cash_1 = LevelAndModeHandler::cash_2 = true;
    LevelAndModeHandler::diamond_1 = LevelAndModeHandler::diamond_2 = true;
    UIManager::gunUnlock = true;
    struct Step {
        int cash, crystals;
        std::string text, sprite;
    };
    // The steps hold running totals over these starting balances, not single payments: 7000 is
    // 2000 and 5000, 30 is 10 and 20.
    const int cash = CashManager::currentCash, crystals = CashManager::currentCrystals;
    const std::vector<Step> steps = {
        {0, 0, "", ""},  // the armoury's gun video comes first and pays no currency
        {2000, 0, "CONGRATULATIONS, YOU GOT 2000 CASH", "reward_cash_2000"},
        {7000, 0, "CONGRATULATIONS, YOU GOT 5000 CASH", "reward_cash_5000"},
        {7000, 10, "CONGRATULATIONS, YOU GOT 10 DIAMONDS", "reward_crystals_10"},
        {7000, 30, "CONGRATULATIONS, YOU GOT 20 DIAMONDS", "reward_crystals_20"},
        {7000, 30, "CONGRATULATIONS, YOU GOT 20 DIAMONDS", "reward_crystals_20"},  // nothing left
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Set again before each dispatch, because each one clears it, even the last, which has
        // nothing to pay.
        InGameUIManager::reviveBtnPressed = true;
        menu().checkVideoBasedRewards();
        EXPECT_EQ(CashManager::currentCash - cash, steps[i].cash) << i;
        EXPECT_EQ(CashManager::currentCrystals - crystals, steps[i].crystals) << i;
        // The last step expects the texts of the step before, since a dispatch without a payment
        // leaves the notice as it was.
        EXPECT_EQ(notice(), steps[i].text) << i;
        EXPECT_EQ(picture(), steps[i].sprite) << i;
        EXPECT_FALSE(InGameUIManager::reviveBtnPressed) << i;
    }
    // The label has to follow the balance without a reload of the scene.
    EXPECT_EQ(object(mu::CashLabel).getComponent<eng::ui::Text>()->text(),
              std::to_string(CashManager::currentCash));
}

TEST_F(Rewards, AVideoPaysTheOfferThatAskedForItOnly) {
    // Left over: an offer armed with no video after it, and a level's rewards from a level
    // that is gone.
    LevelAndModeHandler::cashOnVideo(2);
    // In the dispatch order of the test above the gun comes before any currency, so a flag still
    // set here would take the video away from the crystals. Asking for an offer therefore has to
    // drop the older ones.
    UIManager::gunUnlock = true;
    InGameUIManager::Revive = InGameUIManager::skip = InGameUIManager::healthKitRewardAd = true;
    const int cash = CashManager::currentCash, crystals = CashManager::currentCrystals;
    const auto requested = Ads_Manager::requested;
    tap(mu::StoreButton);
    tap(mu::StoreCrystals10);
    EXPECT_TRUE(adtest::watchVideo(engine));
    // One tap makes one request; the leftover offers must not ask for videos of their own.
    EXPECT_EQ(Ads_Manager::requested, requested + 1);
    EXPECT_EQ(CashManager::currentCash, cash);
    EXPECT_EQ(CashManager::currentCrystals, crystals + 10);
    EXPECT_FALSE(LevelAndModeHandler::cash_2 || UIManager::gunUnlock);
    EXPECT_FALSE(InGameUIManager::Revive || InGameUIManager::skip || InGameUIManager::healthKitRewardAd);
    engine.runFor(1.0);  // the next video loads
    tap(mu::StoreCash5000);
    EXPECT_TRUE(adtest::watchVideo(engine));
    EXPECT_EQ(CashManager::currentCash, cash + 5000);
    // Still 10 over the start, so the first offer was used up by its own video and the second one
    // paid cash alone.
    EXPECT_EQ(CashManager::currentCrystals, crystals + 10);
}

TEST_F(Rewards, AGunVideoOnAPhoneThatCannotUnlockByVideoIsNeverShown) {
    // Levels 0 and 1 must make no request and level 2 must make one, which puts the limit between
    // 1 and 2.
    for (const int level : {0, 1, 2}) {
        deviceInfo::deviceLevel = level;
        const auto requested = Ads_Manager::requested;
        ASSERT_TRUE(menu().call("unlockGunByVideo"));
        EXPECT_EQ(Ads_Manager::requested, requested + (level > 1 ? 1 : 0)) << level;
        if (level > 1) {
            EXPECT_TRUE(adtest::watchVideo(engine)) << level;
        }
        // False on both paths. On the low levels this matters most: a flag left armed without a
        // video would be paid by the next video of another offer.
        EXPECT_FALSE(UIManager::gunUnlock) << level;  // paid at once when shown
    }
}

TEST_F(Rewards, NoticesCloseThemselvesAfterThreeSeconds) {
    LevelAndModeHandler::cash_1 = true;
    menu().checkVideoBasedRewards();
    // The notice is still up at 2.9 seconds and gone at 3.1, which brackets the three seconds.
    engine.runFor(2.9);
    EXPECT_TRUE(menu().panelShown(UIManager::RewardNotice));
    engine.runFor(0.2);
    EXPECT_FALSE(menu().panelShown(UIManager::RewardNotice));

    // The panels' own video: not enough cash goes back to the armoury, the daily reward home.
    struct Case {
        UIManager::Panel open;
        std::string log, shownAfter;
        bool gunDisplay;
    };
    // Both panels pay the same 1000 cash; they differ in the line logged and in where the closing
    // notice leads.
    for (const Case& c : {Case{UIManager::NotEnoughCash, "weapon selection watch video", "3,12", true},
                          Case{UIManager::DailyReward, "Daily reward watch video", "0", false}}) {
        load();
        // The panel's number becomes the second half of a move, so home is hidden as the panel
        // opens.
        menu().onClickButton("0," + std::to_string(c.open));
        const int cash = CashManager::currentCash;
        ASSERT_TRUE(menu().call("watchPanelVideo"));
        ASSERT_TRUE(adtest::watchVideo(engine)) << c.log;
        EXPECT_EQ(CashManager::currentCash, cash + 1000);
        EXPECT_TRUE(engine.log().seen(c.log));
        EXPECT_TRUE(menu().panelShown(UIManager::Congratulation));
        engine.runFor(2.9);
        EXPECT_TRUE(menu().panelShown(UIManager::Congratulation)) << c.log;
        engine.runFor(0.2);
        // The notice and the panel under it are both gone by now, and only the return target is
        // left.
        EXPECT_EQ(shownPanels(), c.shownAfter) << c.log;
        EXPECT_EQ(active(mu::GunDisplay), c.gunDisplay) << c.log;
    }

    // The notice's own button closes it at once, and the timed close does not come back.
    menu().onClickButton("0,11");
    ASSERT_TRUE(menu().call("watchPanelVideo"));
    ASSERT_TRUE(adtest::watchVideo(engine));
    tap(mu::CongratulationClose);
    EXPECT_EQ(shownPanels(), "3,12");
    // Goes home before the three seconds are over. A timed close still pending would bring the
    // armoury back within the 3.5 seconds below, and the last check would see "3,12" in place of
    // "0".
    menu().onClickButton("3,0");
    engine.runFor(3.5);
    EXPECT_EQ(shownPanels(), "0");
}

TEST_F(Controller, AdsBeforePlayFollowTheirSwitches) {
    struct Case {
        std::string op;
        std::function<void(eng::PrefStore&, bool)> gate, orbix;
        bool gateOn, orbixOn;
        int isAdNumber;  // -1: left as it was
        int shown;
    };
    // Wraps a RemoteConfig setter so that all six fit the one function type used in the table.
    const auto set = [](auto f) { return [f](eng::PrefStore& p, bool v) { f(p, v); }; };
    const auto first = set(RemoteConfig::setShowFirstAdBeforeGamePlay);
    const auto firstOrbix = set(RemoteConfig::setOrbixFirstAd);
    const auto second = set(RemoteConfig::setShowSecondAdBeforeGamePlay);
    const auto secondOrbix = set(RemoteConfig::setOrbixSecondAd);
    const auto third = set(RemoteConfig::setShowThirdAdBeforeGamePlay);
    const auto thirdOrbix = set(RemoteConfig::setShowOrbix3rdAd);
    // With the gate off, an operation neither writes the number nor asks for an ad. With the gate
    // on and the second switch off, as in the first SecondAD row, the number is written but no ad
    // is requested. FirstAD writes 0, the other two the configured 4.
    const std::vector<Case> cases = {
        {"FirstAD", first, firstOrbix, true, true, 0, 1},
        {"FirstAD", first, firstOrbix, false, true, -1, 0},
        {"SecondAD", second, secondOrbix, true, false, 4, 0},
        {"SecondAD", second, secondOrbix, true, true, 4, 1},
        {"ThirdAD", third, thirdOrbix, true, true, 4, 1},
        {"ThirdAD", third, thirdOrbix, false, true, -1, 0},
    };
    for (const Case& c : cases) {
        UIManager& ui = load();
        eng::PrefStore& prefs = engine.prefs();
        // No operation writes -1, so finding it afterwards means that the number was not touched.
        prefs.setInt(keys::IsAdNumber, -1);
        RemoteConfig::setIsAdsnumber(prefs, 4);
        c.gate(prefs, c.gateOn);
        c.orbix(prefs, c.orbixOn);
        const auto requested = Ads_Manager::requested;
        ASSERT_TRUE(ui.call(c.op));
        EXPECT_EQ(prefs.getInt(keys::IsAdNumber), c.isAdNumber) << c.op << c.gateOn << c.orbixOn;
        EXPECT_EQ(Ads_Manager::requested - requested, c.shown) << c.op << c.gateOn << c.orbixOn;
    }
}

TEST_F(Controller, RateUsOpensTheStorePageOfThisApp) {
    load();
    menu().onClickButton("0,7");
    tap(mu::RateNow);
    menu().onClickCpAd("https://example.com/other-game");
    const auto& device = engine.service<eng::Device>();
    // The whole list is compared, so order counts and an extra opening would fail. The rating page
    // is built from the device's own store address and identifier, while the other address is
    // opened as given.
    EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{
        device.storePageAddress() + device.identifier(), "https://example.com/other-game"}));
}

}  // namespace
