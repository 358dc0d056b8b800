/*
 * Plays the daily bonus screen and the store's upgrade rows in a running engine and checks coins,
 * stored values and which objects are active. The bonus screen is rebuilt for each visit, so what
 * carries over from day to day is the claim count and the day marks in the prefs, with the date
 * set on the device. Upgrade rows hear button names sent through ZorvButton::buttonDown and keep
 * their level in the prefs. Both pay into or out of the TotalCurrency balance. Class-wide state is
 * reset before and after each test, because it outlives a single engine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/menu/StoreUpgradeHandler.h"
#include "aircombat/menu/TotalCurrency.h"
#include "aircombat/menu/dailyBonus.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "state/ClassWideState.h"

namespace {

using namespace std::chrono;

class BonusAndUpgrades : public ::testing::Test {
protected:
    BonusAndUpgrades() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    ~BonusAndUpgrades() override { resetClassWideState(); }

    // Noon leaves room on both sides: 12:00 UTC is still the same date at any offset of up to
    // eleven hours.
    void setDate(year_month_day date) {
        engine.service<eng::Device>().setNow(sys_days{date} + hours{12});
    }

    // Opens the bonus screen afresh, as the menu scene does on each visit.
    dailyBonus& openBonus() {
        if (screen) engine.destroy(*screen);
        engine.frame();
        // The batch stays open until the function returns, so the screen's fields and locks are
        // wired before the caller runs a frame.
        auto batch = engine.batch();
        main = &engine.create("MainMenu");
        // The menu starts switched off, so finding it active later proves that the bonus screen
        // opened it.
        main->setActive(false);
        screen = &engine.create("DailyBonus");
        auto& bonus = screen->addComponent<dailyBonus>();
        bonus.mainMenu = *main;
        bonus.dailerewardmenu = *screen;
        locks.clear();
        for (int i = 0; i < 4; ++i) {
            locks.push_back(&engine.create("Lock" + std::to_string(i), *screen));
            bonus.dayLocks.push_back(*locks.back());
        }
        return bonus;
    }
    std::vector<bool> locked() const {
        std::vector<bool> out;
        for (auto* l : locks) out.push_back(l->activeSelf());
        return out;
    }
    int coins() { return TotalCurrency::balance(engine); }
    // The default of -1 tells a count that was never stored from a stored 0.
    int count() { return engine.prefs().getInt(airkeys::AlreadyGivenDayCount, -1); }

    eng::Engine engine;
    eng::GameObject* main = nullptr;
    eng::GameObject* screen = nullptr;
    std::vector<eng::GameObject*> locks;
};

TEST_F(BonusAndUpgrades, TheBonusPaysOnceADayOverFourDaysThenStops) {
    setDate(2026y / March / 1);
    dailyBonus* bonus = &openBonus();
    engine.frame();
    // The number of claims so far picks the one open slot: none opens the first, and a count of 1
    // opens the second and locks the first again.
    EXPECT_EQ(locked(), (std::vector<bool>{false, true, true, true}));
    EXPECT_TRUE(screen->activeSelf());
    bonus->OnbuttonClick("day1");
    EXPECT_EQ(coins(), 10);
    // The key holds the day of the year: 31 + 28 + 1 = 60.
    EXPECT_EQ(engine.prefs().getString(airkeys::bonusDay(60)), "Awarded");  // 1 March
    EXPECT_TRUE(main->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(count(), 1);

    // The same day: straight to the menu, and a second claim neither pays nor burns a day.
    bonus = &openBonus();
    engine.frame();
    EXPECT_TRUE(main->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
    bonus->OnbuttonClick("day2");
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(count(), 1);

    // The next day slot 2 opens; any day button claims it, and pays by the count.
    setDate(2026y / March / 2);
    bonus = &openBonus();
    engine.frame();
    EXPECT_EQ(locked(), (std::vector<bool>{true, false, true, true}));
    bonus->OnbuttonClick("day4");
    // The pay follows the count and not the button: the claim made at count 1 pays 20, so 10 + 20
    // = 30 although day4 was pressed.
    EXPECT_EQ(coins(), 30);
    bonus->OnbuttonClick("day9");  // not a day button: ignored
    EXPECT_EQ(count(), 2);

    // A missed day loses nothing: the third claim pays 30 whenever it comes.
    setDate(2026y / March / 5);
    bonus = &openBonus();
    engine.frame();
    EXPECT_TRUE(screen->activeSelf());
    bonus->OnbuttonClick("day3");
    EXPECT_EQ(coins(), 60);
    EXPECT_EQ(count(), 3);

    // From the fourth claim on the screen goes to the menu at once.
    setDate(2026y / March / 6);
    openBonus();
    engine.frame();
    EXPECT_TRUE(main->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(BonusAndUpgrades, StoredCountsOutsideTheFourSlotsUnlockNothingAndPayNothing) {
    setDate(2026y / March / 1);
    // 4 lies just past the slot indices 0 to 3, and the largest int would overflow if a claim
    // added one. The count must stay as stored, neither corrected nor advanced.
    for (const int stored : {4, 57, -3, 2147483647}) {
        engine.prefs().setInt(airkeys::AlreadyGivenDayCount, stored);
        dailyBonus& bonus = openBonus();
        engine.frame();
        EXPECT_EQ(locked(), (std::vector<bool>{true, true, true, true})) << stored;
        bonus.OnbuttonClick("day1");
        EXPECT_EQ(coins(), 0) << stored;
        EXPECT_EQ(count(), stored);
        EXPECT_TRUE(main->activeSelf());
    }
    // The day must stay unmarked too. A mark left by the first stored count would explain the
    // missing pay of the later ones.
    EXPECT_EQ(engine.prefs().getString(airkeys::bonusDay(60)), "");
}

TEST_F(BonusAndUpgrades, ADayPaidInAnEarlierYearCountsAsPaid) {
    setDate(2025y / July / 4);
    openBonus().OnbuttonClick("day1");
    EXPECT_EQ(coins(), 10);
    // 4 July is day 185 in both years and the key holds no year, so the mark from 2025 blocks this
    // claim and the coins stay at 10.
    setDate(2026y / July / 4);
    dailyBonus& bonus = openBonus();
    engine.frame();
    EXPECT_FALSE(screen->activeSelf());
    bonus.OnbuttonClick("day1");
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(count(), 1);
}

// A row over three levels, with its panels.
struct Row {
    StoreUpgradeHandler* row;
    eng::ui::Image* bar;
    eng::ui::Text* price;
    eng::ui::Text* done;
    eng::GameObject* buy;
};

// Three prices give levels 0 to 3, so a complete row has four fills, one more than its prices. An
// empty buyName leaves the component's own default in place, which is how two rows come to share a
// button name. The wiring is done inside a batch, before the row runs.
Row makeRow(eng::Engine& e, const std::string& name, const std::string& buyName,
            std::vector<float> fills, eng::GameObject& popUp, eng::GameObject& rows,
            eng::GameObject& back) {
    auto batch = e.batch();
    eng::GameObject& object = e.create(name, rows);
    auto& row = object.addComponent<StoreUpgradeHandler>();
    row.purchaseCurrency = {100, 200, 300};
    row.ProgressFillAmount = std::move(fills);
    Row r{&row, &e.create("Bar", object).addComponent<eng::ui::Image>(),
          &e.create("Price", object).addComponent<eng::ui::Text>(),
          &e.create("Done", object).addComponent<eng::ui::Text>(), &e.create("BuyPanel", object)};
    row.ProgressFill = *r.bar;
    row.CurrentUpgradeCurrency = *r.price;
    row.onCompleteStringText = *r.done;
    row.stringToWriteOnComplete = "MAXED";
    row.OnCompleteDisableObject = *r.buy;
    if (!buyName.empty()) row.BuyButtonName = buyName;
    row.NoCurrenPopUp = popUp;
    row.DeactivateMenu = rows;
    row.backbuttonhandler = back;
    return r;
}

TEST_F(BonusAndUpgrades, AnUpgradeRowSellsItsLevelsAtTheirPricesUpToItsCap) {
    eng::GameObject& popUp = engine.create("NoCoins");
    popUp.setActive(false);
    eng::GameObject& rows = engine.create("Rows");
    eng::GameObject& back = engine.create("UpgradesBack");
    const Row armour = makeRow(engine, "ArmourUpgrade", "BuyArmour", {0.0f, 0.34f, 0.67f, 1.0f},
                               popUp, rows, back);
    engine.frame();
    EXPECT_EQ(armour.price->text(), "100");
    EXPECT_EQ(armour.bar->fillAmount(), 0.0f);

    TotalCurrency::credit(engine, 99);
    // With 99 coins against a price of 100 the purchase is refused as a whole: the pop-up replaces
    // the rows and the back button, and neither coins nor level change.
    ZorvButton::buttonDown.emit("BuyArmour");
    EXPECT_TRUE(popUp.activeSelf());
    EXPECT_FALSE(rows.activeSelf());
    EXPECT_FALSE(back.activeSelf());
    EXPECT_EQ(coins(), 99);
    EXPECT_EQ(armour.row->level(), 0);

    rows.setActive(true);  // the pop-up's close
    // The balance becomes 99 + 1501 = 1600. The first purchase leaves 1500, and the next two, at
    // 200 and 300, leave 1000.
    TotalCurrency::credit(engine, 1 + 200 + 300 + 1000);
    ZorvButton::buttonDown.emit("BuyArmourButton");  // a name containing the row's
    EXPECT_EQ(coins(), 1500);
    EXPECT_EQ(armour.row->level(), 1);
    // The level is stored under the name of the row's object, so renaming the object would lose
    // the player's progress.
    EXPECT_EQ(engine.prefs().getInt("ArmourUpgrade"), 1);
    EXPECT_NEAR(armour.bar->fillAmount(), 0.34f, 1e-6f);
    EXPECT_EQ(armour.price->text(), "200");
    ZorvButton::buttonDown.emit("BuyEngine");  // another row's
    ZorvButton::buttonDown.emit("BuyArmour");
    ZorvButton::buttonDown.emit("BuyArmour");
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(armour.row->level(), 3);
    EXPECT_EQ(armour.bar->fillAmount(), 1.0f);
    EXPECT_EQ(armour.done->text(), "MAXED");
    EXPECT_FALSE(armour.buy->activeSelf());
    EXPECT_EQ(armour.price->text(), "300");  // the last price, clamped
    ZorvButton::buttonDown.emit("BuyArmour");  // full
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(armour.row->level(), 3);
}

TEST_F(BonusAndUpgrades, RowsSharingABuyNameBuyTogetherAndABarShortOfFullStopsAtTheLastPrice) {
    eng::GameObject& popUp = engine.create("NoCoins");
    eng::GameObject& rows = engine.create("Rows");
    eng::GameObject& back = engine.create("UpgradesBack");
    // The second never fills to 1 and has fewer fills than prices.
    const Row a = makeRow(engine, "RowA", "", {0.0f, 0.5f, 0.75f, 1.0f}, popUp, rows, back);
    const Row b = makeRow(engine, "RowB", "", {0.0f, 0.5f}, popUp, rows, back);
    engine.prefs().setInt("RowA", -7);  // stray levels read as 0 and as complete
    engine.frame();
    EXPECT_EQ(a.price->text(), "100");
    TotalCurrency::credit(engine, 10000);
    // Each click reaches both rows. The first three sell one level in each, 100 + 200 + 300 = 600
    // a row, and the last two find no price left.
    for (int i = 0; i < 5; ++i) ZorvButton::buttonDown.emit("BUY");
    EXPECT_EQ(a.row->level(), 3);
    EXPECT_EQ(b.row->level(), 3);
    // Levels 2 and 3 lie past the row's two fills, so the bar keeps the last one, 0.5.
    EXPECT_EQ(b.bar->fillAmount(), 0.5f);
    EXPECT_EQ(coins(), 10000 - 2 * 600);

    engine.prefs().setInt("RowB", 2147483647);
    // The pref was written behind the row's back, so it has to be told to redraw. The huge level
    // must be limited to the last price before it is used as an index, and the click after it must
    // cost nothing.
    b.row->ShowProgress();
    ZorvButton::buttonDown.emit("BUY");
    EXPECT_EQ(b.price->text(), "300");
    EXPECT_EQ(coins(), 10000 - 2 * 600);
}

}  // namespace
