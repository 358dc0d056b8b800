/*
 * Checks how the two balances, cash and crystals, stay in step between static memory, the
 * preference store and the labels on screen. Creating the manager and running its first frame are
 * separate steps: a store without cash gets its first-run values, while one that has cash is only
 * read and mirrored. After that the static calls change all three places at once, whereas the
 * instance calls change memory and the daily reward labels only. Labels are found by tag and may
 * be absent.
 */
#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include "platform/engine/engine.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/text.h"
#include "state/CashManager.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"
#include "state/ClassWideState.h"

namespace {

class CashManagerTest : public ::testing::Test {
protected:
    // Balances and label references are static, so they are cleared on both sides of each test;
    // otherwise one test's cash would show up in the next.
    CashManagerTest() { resetClassWideState(); }
    ~CashManagerTest() override { resetClassWideState(); }

    // The scene of a menu: two tagged balance labels and the currency holder.
    CashManager& makeScene(bool withLabels = true) {
        // Without labels the two pointers keep their old values, so after the old labels are
        // destroyed a test must not read through them.
        auto b = engine.batch();
        if (withLabels) {
            auto& cash = engine.create("Cash");
            cash.setTag("coinstext");
            cashLabel = &cash.addComponent<eng::ui::Text>();
            auto& crystals = engine.create("Crystals");
            crystals.setTag("crystalstext");
            crystalsLabel = &crystals.addComponent<eng::ui::Text>();
        }
        return engine.create("CashManager").addComponent<CashManager>();
    }

    eng::Engine engine;
    eng::ui::Text* cashLabel = nullptr;
    eng::ui::Text* crystalsLabel = nullptr;
};

TEST_F(CashManagerTest, FirstRunWritesEveryFirstRunValueAndShowsTheBalances) {
    makeScene();
    engine.frame();
    using V = std::variant<int, float>;
    // The variant's type picks the getter: the sensitivity is the one float, the other rows are
    // read as ints.
    const std::pair<const char*, V> expected[] = {
        {"CASH", 500},           {"CRYSTALS", 5},         {"M1911", 1},
        {"Quality", 1},          {"Map1LevelUnlock", 0},  {"Map2LevelUnlock", 0},
        {"Map3LevelUnlock", 0},  {"Map4LevelUnlock", 0},  {"map1Completed", 0},
        {"map2Completed", 0},    {"map3Completed", 0},    {"map4Completed", 0},
        {"SOUND", 0},            {"MUSIC", 0},            {"AIM_ASSIST", 1},
        {"AUTO_SHOOT", 1},       {"SelectedGun", 1},      {"HealthKits", 2},
        {"GIFT1", 0},            {"GIFT2", 0},            {"GIFT3", 0},
        {"GIFT4", 0},            {"SENSITIVITY", 1.5f},   {"RATED", 0},
        {"LEVEL_GIFTS", 0},
    };
    auto& prefs = engine.prefs();
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(prefs.hasKey(key)) << key;
        // The fallback of -99 appears in no row, so a value that could not be read would not pass
        // for one of the many zeros.
        if (std::holds_alternative<int>(value))
            EXPECT_EQ(prefs.getInt(key, -99), std::get<int>(value)) << key;
        else
            EXPECT_FLOAT_EQ(prefs.getFloat(key, -99.0f), std::get<float>(value)) << key;
    }
    // Together with the loop this pins the exact set: every listed key exists, and an extra one
    // would raise the count.
    EXPECT_EQ(prefs.entries().size(), std::size(expected)) << "keys not in the list start absent";
    EXPECT_EQ(CashManager::currentCash, 500);
    EXPECT_EQ(CashManager::currentCrystals, 5);
    EXPECT_EQ(cashLabel->text(), "500");
    EXPECT_EQ(crystalsLabel->text(), "5");
    EXPECT_TRUE(engine.log().seen("Updating UI..."));
}

TEST_F(CashManagerTest, StoreWithCashButOtherKeysMissingWritesNothingAndReadsBack) {
    // Stored cash alone marks the store as used, so the other first-run values are not filled in,
    // even though they are missing.
    engine.prefs().setInt("CASH", 1234);
    engine.prefs().setInt("LEVEL_GIFTS", 3);
    makeScene();
    EXPECT_EQ(engine.prefs().entries().size(), 2u) << "creation writes no first-run value";
    engine.frame();
    EXPECT_EQ(engine.prefs().entries().size(), 3u) << "start mirrors the balances, nothing else";
    // The third entry is the crystal balance, absent before and now written as 0. The fallback of
    // -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine.prefs().getInt("CRYSTALS", -1), 0);
    EXPECT_EQ(CashManager::currentCash, 1234);
    EXPECT_EQ(CashManager::currentCrystals, 0);
    EXPECT_EQ(LevelAndModeHandler::levelGifts, 3);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(keys::Sensitivity, keys::defaults::Sensitivity), 3.0f)
        << "absent, the look sensitivity reads 3 (a first run writes 1.5)";
}

TEST_F(CashManagerTest, BuyAtTheExactBalanceAndOneAbove) {
    // Each currency is tried at the price it can just pay and at one more: 500 buys for 500 and
    // leaves 0, but a price of 501 is refused and all 500 stay.
    struct Case {
        bool crystal;
        int balance;
        int price;
        bool bought;
        int left;
    } const cases[] = {
        {false, 500, 500, true, 0},
        {false, 500, 501, false, 500},
        {true, 5, 5, true, 0},
        {true, 5, 6, false, 5},
    };
    makeScene();
    engine.frame();
    for (const auto& c : cases) {
        // The balance is set anew for each row, so no row depends on what the one before it spent.
        CashManager::setAmount(c.balance, c.crystal);
        EXPECT_EQ(CashManager::buy(c.price, c.crystal), c.bought) << c.price;
        const int held = c.crystal ? CashManager::currentCrystals : CashManager::currentCash;
        EXPECT_EQ(held, c.left);
        EXPECT_EQ(engine.prefs().getInt(c.crystal ? "CRYSTALS" : "CASH"), c.left)
            << "store mirrors memory";
        EXPECT_EQ((c.crystal ? crystalsLabel : cashLabel)->text(), std::to_string(c.left));
    }
}

TEST_F(CashManagerTest, ReduceGoesBelowZeroAndSumsSaturateInsteadOfWrapping) {
    makeScene();
    engine.frame();
    // Unlike buy, reduce does not check the balance: 500 less 700 gives -200, and that is stored
    // as it is.
    CashManager::reduce(700, false);
    EXPECT_EQ(CashManager::currentCash, -200);
    EXPECT_EQ(engine.prefs().getInt("CASH"), -200);
    // Ten below the largest 32-bit value, plus 100, would overflow by 90; the sum has to stop at
    // the maximum.
    CashManager::setAmount(std::numeric_limits<std::int32_t>::max() - 10, false);
    CashManager::add(100, false);
    EXPECT_EQ(CashManager::currentCash, std::numeric_limits<std::int32_t>::max());
}

TEST_F(CashManagerTest, InstanceTwinsRefreshOnlyTheDailyRewardLabels) {
    auto& cm = makeScene();
    auto& drCash = engine.create("DR_Cash").addComponent<eng::ui::Text>();
    // Linked by hand before the first frame, since makeScene creates no daily reward label.
    cm.DR_Cash = drCash;
    engine.frame();
    cm.nonStatic_setAmount(900, false);
    EXPECT_EQ(CashManager::currentCash, 900);
    // Memory says 900 while the store still holds the 500 of the first run, so the two differ
    // after an instance call.
    EXPECT_EQ(engine.prefs().getInt("CASH"), 500) << "the instance twin does not write the store";
    EXPECT_EQ(drCash.text(), "900");
    // The price is far above the 900 held, yet the answer is true and the balance stays. A caller
    // cannot use this result as proof of payment.
    EXPECT_TRUE(cm.nonStatic_buy(100000, false)) << "charges nothing, callers buy first";
    EXPECT_EQ(CashManager::currentCash, 900);
}

TEST_F(CashManagerTest, RecreationPicksUpCashWrittenDirectlyAndSceneWithoutLabelsWorks) {
    makeScene();
    engine.frame();
    engine.prefs().setInt("CASH", 2850);  // a mission win pays straight into the store
    // The old holder and both labels go, and a frame passes, before the second scene is built,
    // which stands for a change of scene.
    engine.destroy(CashManager::instance.get()->gameObject());
    engine.destroy(cashLabel->gameObject());
    engine.destroy(crystalsLabel->gameObject());
    engine.frame();
    makeScene(false);
    engine.frame();
    EXPECT_EQ(CashManager::currentCash, 2850);
    EXPECT_FALSE(CashManager::cashText) << "labels of the old scene read as absent";
    // With no label to refresh, the sum must still reach the store: 2850 plus 150 is 3000.
    CashManager::add(150, false);
    EXPECT_EQ(engine.prefs().getInt("CASH"), 3000);
}

}  // namespace
