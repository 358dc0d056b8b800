/*
 * Runs the profile and daily reward panels in a small hand-built menu, under a clock pinned to a
 * fixed moment so that countdown texts can be compared. A test first writes any preferences it
 * wants the menu to find, then calls bringUp, which builds the objects and lets a few frames pass,
 * and only then taps and reads. Whether the calendar opens by itself depends on the last claim in
 * the store, and that decides which panel each test starts from.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "menu/DailyRewards.h"
#include "menu/DailyRewardsInterface.h"
#include "menu/UIManager.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/menu/menu_build.h"
#include "state/CashManager.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

namespace {

using namespace std::chrono;
// Nine in the morning; the claim times and countdowns below are worked out from this moment.
const system_clock::time_point kStart = sys_days{year{2026} / 5 / 4} + hours{9};

// The two panels in a menu of their own: the controller, the panel table and the balances.
class MenuPanels : public ::testing::Test {
protected:
    MenuPanels() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.service<eng::Device>().setNow(kStart);
    }
    ~MenuPanels() override { resetClassWideState(); }

    // Kept out of the constructor so that a test can store an earlier claim first. Preferences
    // written after this call would come too late for the choice of the opening panel.
    void bringUp() {
        {
            auto batch = engine.batch();
            eng::GameObject& canvas = engine.create("Canvas");
            eng::GameObject& menu = engine.create("Menu", canvas);
            engine.create("Balances").addComponent<CashManager>();
            ui = &menu.addComponent<UIManager>();
            scenes::MenuBuild build{engine, canvas, *ui, {}};
            for (std::size_t i = 0; i < build.panels.size(); ++i) {
                build.panels[i] = &engine.create(std::string(scenes::kMenuPanelNames[i]), menu);
                // Only the first panel starts active, and both tables share the index order of
                // kMenuPanelNames. The table is complete before the two builders run.
                build.panels[i]->setActive(i == 0);
                ui->panels.emplace_back(*build.panels[i]);
            }
            scenes::buildProfilePanel(build);
            scenes::buildDailyRewardPanel(build);
        }
        engine.runFrames(3);
    }

    bool shown(const std::string& path) {
        eng::GameObject* o = engine.find(path, true);
        return o && o->activeInHierarchy();
    }
    void tap(const std::string& path) {
        ASSERT_TRUE(eng::ui::tap(engine, path)) << path;
        engine.frame();
    }
    std::string text(const std::string& path) {
        eng::GameObject* o = engine.find(path, true);
        // A missing object or one without a Text gives a marker, so a wrong path fails as a
        // mismatch and does not crash.
        return o && o->getComponent<eng::ui::Text>() ? o->getComponent<eng::ui::Text>()->text() : "<none>";
    }

    eng::Engine engine;
    UIManager* ui = nullptr;
};

const std::string kDaily = "Canvas/Menu/DailyReward";

TEST_F(MenuPanels, ADueDayOpensTheCalendarAndItsClaimPaysOnceThenCloses) {
    bringUp();
    EXPECT_TRUE(shown(kDaily));
    EXPECT_FALSE(shown("Canvas/Menu/Main"));
    // The days sit in two groups: day 14 is still under Days, day 15 already under LateDays.
    EXPECT_TRUE(engine.find(kDaily + "/Scroll/Content/Days/Day14", true));
    EXPECT_TRUE(engine.find(kDaily + "/Scroll/Content/LateDays/Day15", true));
    EXPECT_EQ(text(kDaily + "/Scroll/Content/Days/Day1/DayLabel"), "DAY 1");
    EXPECT_EQ(text(kDaily + "/TimeDue"), "You can claim your reward!");

    // The payout is measured against the balance held now, so the test does not depend on the
    // starting cash.
    const int cash = CashManager::currentCash;
    tap(kDaily + "/Claim");
    EXPECT_EQ(CashManager::currentCash, cash + 500);  // day 1 of the table
    EXPECT_TRUE(shown(kDaily + "/Congrats"));
    EXPECT_TRUE(engine.find(kDaily + "/Scroll/Content/Coins"));  // out of its entry, flying
    // The countdown is read one frame later. The next claim is 24 hours off and a few frames have
    // gone, so the text begins 23:59 and the seconds are left open.
    engine.frame();
    EXPECT_EQ(text(kDaily + "/TimeDue").substr(0, 9), "IN 23:59:");

    tap(kDaily + "/Claim");  // the same day again pays nothing
    EXPECT_EQ(CashManager::currentCash, cash + 500);

    // The calendar closes itself about three seconds after the claim and gives way to the main
    // menu.
    engine.runFor(3.1);
    EXPECT_FALSE(shown(kDaily));
    EXPECT_TRUE(shown("Canvas/Menu/Main"));
    // The flying coins outlive the panel for a moment; one more second and they are gone.
    engine.runFor(1.0);
    EXPECT_FALSE(engine.find(kDaily + "/Scroll/Content/Coins"));
}

TEST_F(MenuPanels, ACalendarClaimedTodayStaysShutAndDrawsItsDaysClaimed) {
    engine.prefs().setInt(keys::LastReward, 3);
    // Claimed at 07:00 and read just after 09:00: 24 hours less 2 leaves 22:00:00, and the few
    // frames since take it to 21:59:59.
    engine.prefs().setString(keys::LastRewardTime, eng::isoDateTime(kStart - hours{2}, minutes{0}));
    bringUp();
    EXPECT_FALSE(shown(kDaily));
    EXPECT_TRUE(shown("Canvas/Menu/Main"));
    EXPECT_TRUE(engine.find(kDaily + "/Scroll/Content/Days/Day1/Claimed", true)->activeSelf());
    EXPECT_TRUE(engine.find(kDaily + "/Scroll/Content/Days/Day3/Claimed", true)->activeSelf());
    EXPECT_FALSE(engine.find(kDaily + "/Scroll/Content/Days/Day4/Claimed", true)->activeSelf());
    EXPECT_EQ(text(kDaily + "/TimeDue"), "IN 21:59:59");  // a few frames after the hour
}

TEST_F(MenuPanels, ProfileNameAndAvatarFromTheMainMenu) {
    bringUp();
    // With no claim stored the calendar opens first, so it has to be closed to reach the main
    // menu.
    tap(kDaily + "/Close");
    EXPECT_EQ(text("Canvas/Menu/Main/PlayerName"), "GUEST");
    tap("Canvas/Menu/Main/PlayerAvatar");
    ASSERT_TRUE(shown("Canvas/Menu/Profile"));

    tap("Canvas/Menu/Profile/Avatars/Avatar3");
    EXPECT_EQ(engine.prefs().getInt(keys::PlayerAvatarIndex), 3);
    EXPECT_TRUE(engine.find("Canvas/Menu/Profile/Avatars/Avatar3/SelectionFrame"));

    auto* input = engine.find("Canvas/Menu/Profile/NameInput")->getComponent<eng::ui::InputField>();
    input->type("ranger");
    // Ending the edit stores the name as typed; only the label on the main menu turns it into
    // capitals.
    input->endEdit();
    EXPECT_EQ(engine.prefs().getString(keys::PlayerName), "ranger");
    EXPECT_EQ(text("Canvas/Menu/Main/PlayerName"), "RANGER");

    tap("Canvas/Menu/Profile/Back");
    EXPECT_FALSE(shown("Canvas/Menu/Profile"));
    EXPECT_TRUE(shown("Canvas/Menu/Main"));
}

}  // namespace
