/*
 * Builds a bare menu with its balances, panel table and the armoury panel, then plays one visit to
 * the armoury as a player would, tap by tap. Taps go in by object path, one frame runs after each,
 * and the results are read back from labels, active flags, preferences and the static weapon
 * state. The steps of the test form one chain: each tap starts from the gun, balance or notice the
 * step before it left, so they cannot be reordered.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu/UIManager.h"
#include "menu/WeaponUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/menu/menu_build.h"
#include "scenes/tables/armoury.h"
#include "state/CashManager.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

namespace {

// The armoury's panels as the menu scene hands them over, driven by taps on their paths.
class ArmouryPanel : public ::testing::Test {
protected:
    ArmouryPanel() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        {
            auto batch = engine.batch();
            eng::GameObject& canvas = engine.create("Canvas");
            canvas.addComponent<CashManager>();
            eng::GameObject& menu = engine.create("Menu", canvas);
            UIManager& ui = canvas.addComponent<UIManager>();
            scenes::MenuBuild build{engine, canvas, ui, {}};
            // Both tables are filled in the order of kMenuPanelNames, so an index means the same
            // panel to the builder and to UIManager. Each starts hidden, and a test has to show
            // the one it needs.
            for (std::size_t i = 0; i < scenes::kMenuPanelNames.size(); ++i) {
                eng::GameObject& p = engine.create(std::string(scenes::kMenuPanelNames[i]), menu);
                p.setActive(false);
                build.panels[i] = &p;
                ui.panels.emplace_back(p);
            }
            scenes::buildArmouryPanel(build);
        }
        engine.frame();
    }
    // The managers are reached through statics that outlive the fixture. This body runs before the
    // members are destroyed, so the engine still exists during the reset.
    ~ArmouryPanel() override { resetClassWideState(); }

    // The probe comes first so that a path that cannot be clicked fails with its name. ASSERT
    // leaves only this helper, so the test itself goes on after such a failure.
    void tap(const std::string& path) {
        ASSERT_EQ(eng::ui::probeTap(engine, path), eng::ui::TapResult::Clicked) << path;
        eng::ui::tap(engine, path);
        engine.frame();
    }
    std::string text(const std::string& path) {
        return engine.find(path, true)->getComponent<eng::ui::Text>()->text();
    }
    bool active(const std::string& path) { return engine.find(path, true)->activeInHierarchy(); }

    eng::Engine engine;
    const std::string panel = "Canvas/Menu/Armoury/";
};

TEST_F(ArmouryPanel, TheCatalogueIsOnTheScreenAndItsButtonsWork) {
    auto& armoury = *WeaponUIManager::instance;
    ASSERT_EQ(armoury.weapons.size(), 12u);
    EXPECT_EQ(UIManager::Instance->weaponParentObject.get(), engine.find("GunDisplay", true));
    for (const auto& entry : scenes::armouryCatalogue()) {
        EXPECT_NE(engine.find("GunDisplay/" + std::string(entry.model), true), nullptr);
        EXPECT_NE(engine.find(panel + "List/" + std::string(entry.model), true), nullptr);
    }
    // The gun display hangs at the root, outside the canvas, so it is switched on separately from
    // the panel.
    UIManager::Instance->showPanel(UIManager::Armoury, true);
    UIManager::Instance->weaponParentObject->setActive(true);
    EXPECT_TRUE(active("Canvas/Menu/ArmouryInfo"));  // it comes with the armoury
    armoury.LatestSelectedGun();
    EXPECT_EQ(text("Canvas/Menu/ArmouryInfo/Name"), "AK47");

    tap(panel + "NextGun");
    EXPECT_EQ(text(panel + "Price"), std::to_string(scenes::armouryCatalogue()[2].cash));
    // The balance is set to exactly the price of entry 2, the gun NextGun has just reached, so Buy
    // has to accept an exact match.
    CashManager::setAmount(scenes::armouryCatalogue()[2].cash, false);
    tap(panel + "Buy");
    EXPECT_EQ(engine.prefs().getInt("SMG"), 1);
    EXPECT_EQ(engine.prefs().getString(keys::slot(0)), "SMG");
    EXPECT_TRUE(active(panel + "Continue"));

    tap(panel + "List/AMRifle");
    EXPECT_TRUE(active(panel + "BuyWithCrystals"));
    tap(panel + "BuyWithCrystals");  // five crystals buy no rifle
    EXPECT_TRUE(active("Canvas/Menu/NotEnoughCrystals"));
    // Buy is hidden while the notice is up and returns once it is closed.
    EXPECT_FALSE(active(panel + "Buy"));
    tap("Canvas/Menu/NotEnoughCrystals/Close");
    EXPECT_FALSE(active("Canvas/Menu/NotEnoughCrystals"));
    EXPECT_TRUE(active(panel + "Buy"));
    EXPECT_TRUE(active("GunDisplay/AMRifle"));

    // Tapping the model enters the rotating view, which hides the info panel. BackFromView undoes
    // just that, while Back leaves the armoury.
    tap("GunDisplay/AMRifle");
    EXPECT_TRUE(WeaponUIManager::weaponRotate);
    EXPECT_FALSE(active("Canvas/Menu/ArmouryInfo"));
    tap(panel + "BackFromView");
    EXPECT_FALSE(WeaponUIManager::weaponRotate);
    EXPECT_TRUE(active("Canvas/Menu/ArmouryInfo"));
    tap(panel + "Back");
    EXPECT_FALSE(active(panel + "Buy"));
    EXPECT_FALSE(active("Canvas/Menu/ArmouryInfo"));
}

}  // namespace
