/*
 * Plays the aircraft menu through its buttons and checks what the player would see and what is
 * saved. The fixture registers the menu and a bare level, loads the menu, taps objects by path and
 * lets frames pass, then reads visibility, labels and preferences. Preferences that decide how the
 * menu opens, such as coins or a claimed bonus, have to be written before load().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvButton.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/aircombat/main_menu.h"
#include "scenes/aircombat/menu_ui.h"
#include "state/ClassWideState.h"

namespace {

namespace ui = scenes::aircombat::menu_ui;

class AirMainMenu : public ::testing::Test {
protected:
    AirMainMenu() {
        // This state is not part of the engine, so it is reset before and after each test to keep
        // tests independent of their order.
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        eng::BuildList list;
        list.add("MainMenu", scenes::aircombat::buildMainMenu);
        // One object is enough, as the test checks just that the level becomes the active scene.
        list.add("Level01", [](eng::Engine& e) { e.create("Mission"); });
        engine.setBuildList(std::move(list));
    }
    ~AirMainMenu() override { resetClassWideState(); }

    void load() {
        engine.loadScene("MainMenu");
        // loadScene() leaves the load pending and this call carries it out. The two frames after
        // it let the new objects start up.
        engine.applyPendingLoad();
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    void tap(std::string_view path) {
        ASSERT_TRUE(eng::ui::tap(engine, path)) << path;
        // Gives the press and the panels it switches ten frames to settle before the next check.
        frames(10);
    }
    bool shown(std::string_view path) const {
        const eng::GameObject* o = engine.find(path, true);
        // A path that finds nothing counts as not shown.
        return o && o->activeInHierarchy();
    }
    std::string text(std::string_view path) const {
        // The path must name an existing object with a Text on it.
        return engine.find(path, true)->getComponent<eng::ui::Text>()->text();
    }

    eng::Engine engine;
};

TEST_F(AirMainMenu, BonusShopAndMissionsPlayThroughTheirButtons) {
    // 490 plus the bonus of 10 makes exactly the 500 that the second aircraft costs, so buying it
    // leaves 0 and the third one cannot be paid for.
    engine.prefs().setInt(airkeys::TotalCurrency, 490);
    load();
    EXPECT_TRUE(shown(ui::DailyBonus));
    EXPECT_FALSE(shown(std::string(ui::Days[0]) + "/Lock"));
    EXPECT_EQ(text(ui::Coins), "490");
    tap(ui::Days[2]);  // any slot claims today's
    EXPECT_EQ(text(ui::Coins), "500");
    EXPECT_TRUE(shown(ui::MainMenu));

    tap(ui::Play);
    EXPECT_TRUE(shown(ui::Selection));
    EXPECT_EQ(text(ui::SelectLabel), "Select");
    tap(ui::Next);
    EXPECT_EQ(text(ui::SelectLabel), "Buy");
    EXPECT_EQ(text(ui::Price), "500");
    tap(ui::Select);
    EXPECT_TRUE(shown(ui::PurchasePopUp));
    tap(ui::Yes);
    EXPECT_EQ(text(ui::Coins), "0");
    EXPECT_EQ(text(ui::Price), "Purchased");
    // On to the third aircraft with 0 coins, which must lead to the notice and not to the purchase
    // question.
    tap(ui::Next);
    tap(ui::Select);
    EXPECT_TRUE(shown(ui::InsufficientFunds));
    tap(ui::Ok);
    // Back to the aircraft just bought. Select now chooses it, stores index 1 and opens the
    // missions.
    tap(ui::Previous);
    tap(ui::Select);
    EXPECT_TRUE(shown(ui::Missions));
    EXPECT_FALSE(shown(ui::Selection));
    EXPECT_EQ(engine.prefs().getInt(airkeys::PlayerIndex), 1);

    tap(std::string(ui::Missions) + "/Level01");  // a background load
    // The load may take several frames. The limit of 120 turns a load that gets stuck into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 120 && engine.activeSceneName() != "Level01"; ++i) {
        engine.applyPendingLoad();
        engine.frame();
    }
    EXPECT_EQ(engine.activeSceneName(), "Level01");
}

TEST_F(AirMainMenu, AnUpgradeWithoutCoinsShowsTheNoticeThatCloses) {
    // With today's bonus already claimed, the menu opens directly and no bonus panel covers it.
    engine.prefs().setString(airkeys::bonusDay(1), airkeys::Awarded);  // the clock's 1 January
    engine.service<eng::Device>().setNow(std::chrono::sys_days{std::chrono::year{2026} / 1 / 1});
    load();
    EXPECT_TRUE(shown(ui::MainMenu));
    tap(ui::Store);
    // No coins have been stored in this test, so the first purchase must fail.
    tap(ui::UpgradeBuyButtons[0]);
    EXPECT_TRUE(shown(ui::NoCoins));
    EXPECT_FALSE(shown(ui::UpgradeRows));
    tap(ui::NoCoinsClose);
    EXPECT_TRUE(shown(ui::UpgradeRows));
    EXPECT_TRUE(shown(ui::UpgradesBack));

    // Written while the menu is open, so the next tap has to read the balance afresh from the
    // preferences.
    engine.prefs().setInt(airkeys::TotalCurrency, 100);
    tap(ui::UpgradeBuyButtons[0]);
    EXPECT_EQ(engine.prefs().getInt(airkeys::ArmourUpgrade), 1);
    // Checks that the first buy button raises the armour and leaves its neighbour alone.
    EXPECT_EQ(engine.prefs().getInt(airkeys::EngineUpgrade), 0);
    EXPECT_EQ(text(ui::Coins), "0");
}

// A press fires every listening button whose name it contains: no two menu buttons may nest.
TEST_F(AirMainMenu, NoButtonNameContainsAnother) {
    load();
    const auto buttons = engine.findObjectsOfType<ZorvButton>(true);
    // Guards against a pass on an empty or half-built menu, where the loops would have nothing to
    // compare.
    ASSERT_GT(buttons.size(), 20u);
    for (const ZorvButton* a : buttons)
        for (const ZorvButton* b : buttons)
            if (a != b) {
                // Pairs are compared in both directions, and two equal names fail as well, since a
                // name is found in itself at position 0.
                EXPECT_EQ(b->gameObject().name().find(a->gameObject().name()), std::string::npos)
                    << a->gameObject().name() << " in " << b->gameObject().name();
            }
}

}  // namespace
