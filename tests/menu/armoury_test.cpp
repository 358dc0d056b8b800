/*
 * Builds the armoury screen in an engine of its own for each test, presses its buttons by calling
 * its methods, and checks the widgets, the stored preferences and the panel table afterwards. The
 * fixture empties the store and writes the first-run values; a test may then store values of its
 * own before bringUp() creates the scene and runs one frame, in which the components pick them up.
 * Class-wide state outlives an engine, so it is reset around every test, and again wherever a test
 * builds the scene more than once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "menu/CameraOrbitController.h"
#include "menu/RotateGuns.h"
#include "menu/UIElementAnimation.h"
#include "menu/UIMainWeapon.h"
#include "menu/UIManager.h"
#include "menu/UIWeapon.h"
#include "menu/WeaponUIManager.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/text.h"
#include "state/CashManager.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

namespace {

// The fixture indexes keys::Guns with each number below this, so that table must hold at least
// twelve entries.
constexpr int kGuns = 12;
constexpr int kTargetAds = 3;
// Prices run from 0 to 11000 and no two are alike, so a label drawn for the wrong gun fails the
// comparison.
std::int32_t priceOf(int i) { return 1000 * i; }
// Guns 10 and 11 cost 100 and 110 crystals. The rest get 0, for which the screen must hide the
// crystal button.
std::int32_t crystalsOf(int i) { return i >= 10 ? 10 * i : 0; }

// A menu with its panel table and an armoury over the twelve guns, as a scene would wire it.
class Armoury : public ::testing::Test {
protected:
    // The reset comes first because statics may still hold what an earlier test in this process
    // left. The profile is written before any component exists to read it.
    Armoury() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        freshProfile();
    }
    ~Armoury() override { resetClassWideState(); }

    eng::PrefStore& prefs() { return engine.prefs(); }
    // A profile as the first run leaves it, so what a test stores next is not overwritten.
    void freshProfile() {
        // Purchases and watched videos leave unlock keys and counts behind, so the store is
        // emptied before the first-run values go in.
        prefs().deleteAll();
        CashManager::writeFirstRunValues(prefs());
    }

    // Builds the scene, runs one frame and points the fixture's members at the new objects. Before
    // a second call in the same engine, the earlier Menu, GunDisplay and Camera have to be
    // destroyed.
    WeaponUIManager& bringUp() {
        {
            // The inner scope ends the batch before engine.frame(), so the panels, references and
            // guns below are all in place when the first frame runs.
            auto batch = engine.batch();
            eng::GameObject& root = engine.create("Menu");
            root.addComponent<CashManager>();
            ui = &root.addComponent<UIManager>();
            for (int i = 0; i < UIManager::PanelCount; ++i) {
                eng::GameObject& p = engine.create("Panel" + std::to_string(i), root);
                // Only the armoury panel begins active, so a pop-up found open later was opened by
                // the calls under test.
                p.setActive(i == UIManager::Armoury);
                ui->panels.emplace_back(p);
            }
            display = &engine.create("GunDisplay");
            ui->weaponParentObject = *display;

            eng::GameObject& cameraObject = engine.create("Camera");
            cameraObject.setTag("MainCamera");
            cameraObject.addComponent<eng::Camera>();
            orbit = &cameraObject.addComponent<CameraOrbitController>();
            orbit->target = *display;
            // This is the far end of the zoom: the model view brings it down to 35 and has to
            // restore it on leaving.
            orbit->distanceToTarget = 48.0f;

            eng::GameObject& host = engine.create("Armoury", root);
            armoury = &host.addComponent<WeaponUIManager>();
            const auto object = [&](const char* name) { return eng::Ref<eng::GameObject>(engine.create(name, host)); };
            const auto text = [&](const char* name) { return eng::Ref<eng::ui::Text>(engine.create(name, host).addComponent<eng::ui::Text>()); };
            armoury->BuyButton = object("Buy");
            armoury->unlockWithDiamondBtn = object("BuyWithCrystals");
            armoury->VideoUnlockBtn = object("WatchVideo");
            armoury->nextButton = object("Continue");
            armoury->Equipted = object("Equipped");
            armoury->UnlockWeapon = object("Locked");
            armoury->weapon = *display;
            // The pop-ups are the same objects as the entries in the panel table, so
            // ui->panelShown() can answer for them.
            armoury->notEnoughCash = ui->panels[UIManager::NotEnoughCash];
            armoury->notEnoughDiamonds = ui->panels[UIManager::NotEnoughCrystals];
            armoury->priceText = text("Price");
            armoury->gemPriceText = text("CrystalPrice");
            armoury->TargetAdsText = text("Target");
            armoury->WatchedAdsText = text("Watched");
            armoury->weaponName = text("Name");
            armoury->weaponHeading = text("Heading");
            armoury->scroll = host.addComponent<eng::ui::ScrollRect>();
            armoury->weaponSelector = engine.create("Selector", host).addComponent<eng::ui::Rect>();
            armoury->specifications = {engine.create("Bar", host).addComponent<eng::ui::Image>()};
            armoury->specsPercent = {text("BarPercent")};
            // One object is model parent, rotation axis and orbit target, so a test can read the
            // model's turn from display's own transform.
            armoury->weaponRotationAxis = *display;
            armoury->orbitCamera = *orbit;
            eng::GameObject& slider = engine.create("List", host);
            slider.addComponent<eng::ui::Rect>();
            slide = &slider.addComponent<UIElementAnimation>();
            slide->axis = UIElementAnimation::Axis::Y;
            // The list slides to y = -400 while the model is viewed and back to 0 afterwards.
            slide->targetPosition = -400.0f;
            slide->animationSpeed = 2.0f;
            armoury->elementsToDisableForRotation = {slider};

            for (int i = 0; i < kGuns; ++i) {
                eng::GameObject& model = engine.create(std::string(keys::Guns[static_cast<std::size_t>(i)]), *display);
                model.setActive(false);
                // Guns 0 and 1 are catalogued as owned; the others start locked unless the store
                // says otherwise.
                auto& gun = model.addComponent<UIWeapon>(model, i < 2, priceOf(i));
                // The component's name differs from the model's, which is the preference key. Gun
                // 3 is Gun3 here and CQ16 in the key table, so a test can tell under which name a
                // value was stored.
                gun.name = "Gun" + std::to_string(i);
                gun.Gems = crystalsOf(i);
                gun.TargetAds = kTargetAds;
                gun.specifications = {0.05f * static_cast<float>(i)};
                eng::GameObject& item = engine.create("Item", host);
                // Items stand 100 units apart, so the selector's x tells which gun it marks: 700
                // would be gun 7.
                item.addComponent<eng::ui::Rect>().setAnchoredPosition({100.0f * static_cast<float>(i), 0.0f});
                engine.create("Picture", item);
                engine.create("Lock", engine.create("Frame", item));
                gun.scrollItem = item;
                armoury->weapons.emplace_back(gun);
            }
        }
        engine.frame();
        return *armoury;
    }

    // Usable only after bringUp(), with i from 0 to kGuns - 1.
    UIWeapon& gun(int i) { return *armoury->weapons[static_cast<std::size_t>(i)]; }
    // An unset reference counts as hidden, so a widget that was not wired fails the checks that
    // expect it shown.
    bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }
    std::string slot(int i) { return prefs().getString(keys::slot(i)); }

    eng::Engine engine;
    // The engine owns these objects. The pointers are null until bringUp(), which replaces them on
    // each call, so they must not be used once the scene has been destroyed.
    UIManager* ui = nullptr;
    WeaponUIManager* armoury = nullptr;
    CameraOrbitController* orbit = nullptr;
    UIElementAnimation* slide = nullptr;
    eng::GameObject* display = nullptr;
};

// LatestSelectedGun() lands on gun 1 for a fresh profile and puts it into slot 0. Twelve steps
// forward then cover both the wrap from 11 to 0 and the return to the start.
TEST_F(Armoury, FreshProfileOwnsThePistolAndRifleAndWrapsRoundTheRest) {
    bringUp();
    armoury->LatestSelectedGun();
    EXPECT_EQ(armoury->currentIndex, 1);
    EXPECT_EQ(slot(0), "AK47");
    // The default of -1 tells a key that was not written from a stored 0. The loop begins at 1, so
    // the pistol's key is not looked at here.
    for (int i = 1; i < kGuns; ++i)
        EXPECT_EQ(prefs().getInt(keys::Guns[static_cast<std::size_t>(i)], -1), i == 1 ? 1 : 0) << i;
    EXPECT_EQ(prefs().getInt(keys::ShotgunAlias, -1), 0);

    // Once round from the rifle, back onto it: every gun drawn as owned or for sale.
    for (int n = 1; n <= kGuns; ++n) {
        armoury->onClickNextItem();
        // After n steps from gun 1: n = 10 gives 11, n = 11 gives 12 % 12 = 0, and n = 12 gives 1
        // again.
        const int i = (1 + n) % kGuns;
        SCOPED_TRACE(i);
        ASSERT_EQ(armoury->currentIndex, i);
        const bool owned = i < 2;
        EXPECT_EQ(gun(i).unlocked, owned);
        EXPECT_TRUE(gun(i).weapon->activeSelf());
        // Adding kGuns before subtracting keeps the index from going negative. For gun 0 it is 11
        // % 12 = 11, the model just left, which must be hidden or two models would overlap.
        EXPECT_FALSE(gun((i + kGuns - 1) % kGuns).weapon->activeSelf());
        EXPECT_EQ(shown(armoury->BuyButton), !owned);
        EXPECT_EQ(shown(armoury->VideoUnlockBtn), !owned);
        EXPECT_EQ(shown(armoury->unlockWithDiamondBtn), i == 10 || i == 11);
        EXPECT_EQ(shown(armoury->nextButton), owned);
        EXPECT_EQ(shown(armoury->Equipted), owned);
        EXPECT_EQ(armoury->priceText->gameObject().activeSelf(), !owned);
        if (!owned) {
            EXPECT_EQ(armoury->priceText->text(), std::to_string(priceOf(i)));
            EXPECT_EQ(armoury->gemPriceText->text(), std::to_string(crystalsOf(i)));
            EXPECT_EQ(armoury->TargetAdsText->text(), "3");
            EXPECT_EQ(armoury->WatchedAdsText->text(), "0");
        }
        EXPECT_EQ(armoury->weaponName->text(), "GUN" + std::to_string(i));
        EXPECT_FLOAT_EQ(armoury->specifications[0]->fillAmount(), 0.05f * static_cast<float>(i));
        // The list has one scroll position for each group of four guns: 0 to 3, 4 to 7 and 8 to
        // 11. No frame runs inside this loop, so the position has to be set within the click
        // itself.
        EXPECT_EQ(armoury->scroll->horizontalNormalizedPosition(), i <= 3 ? 0.005f : i <= 7 ? 0.54f : 1.0f);
        EXPECT_EQ(armoury->weaponSelector->anchoredPosition().x, 100.0f * static_cast<float>(i));
        EXPECT_EQ(prefs().getInt(keys::SelectedGun), i);
    }
    // The walk ended on gun 1, whose only specification is 0.05.
    EXPECT_EQ(armoury->specsPercent[0]->text(), "5%");
    // Two steps back from 1 go through 0 to 11, which covers the wrap in the other direction.
    armoury->onClickPreviousItem();
    armoury->onClickPreviousItem();
    EXPECT_EQ(armoury->currentIndex, 11);
}

// SelectedGun follows the gun on show, owned or not, while slot 0 follows owned guns alone.
// Stepping to locked gun 2 stores 2 but leaves AK47 in the slot; stepping back to gun 0 stores 0
// and M1911.
TEST_F(Armoury, TheCarouselMovesTheSelectedGunButOnlyOwnedGunsTakeSlotZero) {
    bringUp();
    armoury->LatestSelectedGun();
    armoury->onClickNextItem();  // the locked SMG
    EXPECT_EQ(prefs().getInt(keys::SelectedGun), 2);
    EXPECT_EQ(slot(0), "AK47");
    armoury->onClickNext();  // a locked gun never reaches the loadout
    EXPECT_EQ(slot(0), "AK47");
    armoury->onClickPreviousItem();
    armoury->onClickPreviousItem();  // the pistol
    EXPECT_EQ(prefs().getInt(keys::SelectedGun), 0);
    EXPECT_EQ(slot(0), "M1911");
    // selection holds the number of the slot a gun fills, or -1 for none. The pistol pushes the
    // rifle out of slot 0, so the rifle's value has to be cleared too.
    EXPECT_EQ(gun(0).selection, 0);
    EXPECT_EQ(gun(1).selection, -1);
}

// The slots are stored before bringUp(), whose first frame turns them into each gun's selection.
// Picking the gun from slot 1 must send the displaced one there, or M1911 would fill both slots.
TEST_F(Armoury, EquippingSwapsTheTwoSlots) {
    prefs().setString(keys::slot(0), "AK47");
    prefs().setString(keys::slot(1), "M1911");
    bringUp();
    EXPECT_TRUE(armoury->anyTypeSelected);
    EXPECT_EQ(gun(1).selection, 0);
    EXPECT_EQ(gun(0).selection, 1);
    armoury->selectWeapon(0);
    EXPECT_EQ(gun(0).selection, 0);
    EXPECT_EQ(gun(1).selection, 1);
    EXPECT_EQ(slot(0), "M1911");
    EXPECT_EQ(slot(1), "AK47");
}

// A balance equal to the price is enough: 2000 cash buys gun 2 and 1999 does not, and 109 crystals
// do not buy gun 11 at 110. A refused purchase must leave the balance, the unlock key and the
// loadout as they were.
TEST_F(Armoury, BuyingAtTheExactBalanceAndOneShort) {
    struct Case {
        int gun;
        bool crystals;
        int shortBy;
    };
    const Case cases[] = {{2, false, 0}, {2, false, 1}, {10, true, 0}, {11, true, 1}};
    for (const Case& c : cases) {
        // Yields 20, 21, 100 or 111, so a failure names both the gun and the shortfall.
        SCOPED_TRACE(c.gun * 10 + c.shortBy);
        resetClassWideState();
        freshProfile();
        bringUp();
        const std::int32_t price = c.crystals ? crystalsOf(c.gun) : priceOf(c.gun);
        // Set after bringUp(), so nothing loaded during the first frame can replace the amount.
        CashManager::setAmount(price - c.shortBy, c.crystals);
        armoury->LatestSelectedGun();
        armoury->selectWeapon(c.gun);
        if (c.crystals)
            armoury->BuyWithDiamond();
        else
            armoury->onClickBuy();
        const std::int32_t balance = c.crystals ? CashManager::currentCrystals : CashManager::currentCash;
        const std::string key(keys::Guns[static_cast<std::size_t>(c.gun)]);
        const int popUp = c.crystals ? UIManager::NotEnoughCrystals : UIManager::NotEnoughCash;
        if (c.shortBy == 0) {
            EXPECT_EQ(balance, 0);
            EXPECT_TRUE(gun(c.gun).unlocked);
            EXPECT_EQ(prefs().getInt(key), 1);
            EXPECT_EQ(prefs().getInt(keys::unlockStatus(key)), 1);
            // Buying also equips: slot 0 held AK47 after LatestSelectedGun() and now holds the new
            // gun's key.
            EXPECT_EQ(slot(0), key);
            EXPECT_FALSE(shown(armoury->BuyButton));
            EXPECT_FALSE(ui->panelShown(popUp));
            EXPECT_TRUE(ui->panelShown(UIManager::Armoury));
        } else {
            EXPECT_EQ(balance, price - 1);
            EXPECT_FALSE(gun(c.gun).unlocked);
            EXPECT_EQ(prefs().getInt(key), 0);
            EXPECT_EQ(slot(0), "AK47");
            EXPECT_TRUE(ui->panelShown(popUp));
            EXPECT_FALSE(ui->panelShown(UIManager::Armoury));
            // The gun display is a root object outside the menu, so closing the armoury panel does
            // not hide it; it has to be switched off as well, or the model would stay behind the
            // pop-up.
            EXPECT_FALSE(display->activeSelf());
            EXPECT_TRUE(ui->weaponPanel);
        }
        // All four rounds share one engine, so the three root objects go, and a frame passes,
        // before bringUp() creates others with the same names.
        engine.destroy(engine.find("Menu"));
        engine.destroy(engine.find("GunDisplay"));
        engine.destroy(engine.find("Camera"));
        engine.frame();
    }
}

// Two keys record this one gun, so a purchase has to write both; with only one written, code
// reading the other would still find it locked.
TEST_F(Armoury, TheShotgunIsOwnedUnderBothSpellings) {
    bringUp();
    CashManager::setAmount(priceOf(8), false);
    armoury->selectWeapon(8);
    armoury->onClickBuy();
    EXPECT_EQ(prefs().getInt("ShotGun"), 1);
    EXPECT_EQ(prefs().getInt("Shotgun"), 1);
    // Only the gun shown: its neighbours keep their own state.
    EXPECT_EQ(prefs().getInt("Blaster"), 0);
    EXPECT_EQ(prefs().getInt("HMG"), 0);
}

// With a target of 3, the first two videos only raise the count; the third unlocks the gun, stores
// that, equips it and opens the notice.
TEST_F(Armoury, TheVideoThatReachesTheTargetUnlocksAndTheNoticeClosesInRealTime) {
    bringUp();
    armoury->selectWeapon(3);
    armoury->UpdateGunVideoAdDetails();
    armoury->UpdateGunVideoAdDetails();
    EXPECT_EQ(prefs().getInt(keys::gunAds("Gun3")), 2);
    EXPECT_EQ(armoury->WatchedAdsText->text(), "2");
    EXPECT_FALSE(gun(3).unlocked);
    EXPECT_FALSE(ui->panelShown(UIManager::GunUnlocked));

    // Game time stands still from here on, so only a timer on real time can close the notice. It
    // is still open after 2.9 seconds and gone after 3.1.
    engine.time().setTimeScale(0.0f);
    armoury->UpdateGunVideoAdDetails();
    EXPECT_TRUE(gun(3).unlocked);
    EXPECT_TRUE(ui->panelShown(UIManager::GunUnlocked));
    // The unlock is stored under the preference key and under the component's name alike.
    EXPECT_EQ(prefs().getInt("CQ16"), 1);
    EXPECT_EQ(prefs().getInt("Gun3"), 1);
    EXPECT_EQ(slot(0), "CQ16");
    engine.runFor(2.9);
    EXPECT_TRUE(ui->panelShown(UIManager::GunUnlocked));
    engine.runFor(0.2);
    EXPECT_FALSE(ui->panelShown(UIManager::GunUnlocked));

    // A late video for an owned gun counts nothing.
    armoury->UpdateGunVideoAdDetails();
    EXPECT_EQ(prefs().getInt(keys::gunAds("Gun3")), 3);
    EXPECT_FALSE(ui->panelShown(UIManager::GunUnlocked));
}

// With 7 stored against a target of 3, the label is capped at 3. The next video makes the count 8,
// so the unlock needs "at least the target"; a test for equality would miss it for good.
TEST_F(Armoury, ACountAlreadyPastALoweredTargetUnlocksOnTheNextVideo) {
    prefs().setInt(keys::gunAds("Gun4"), 7);
    bringUp();
    armoury->selectWeapon(4);
    EXPECT_EQ(armoury->WatchedAdsText->text(), "3");
    armoury->UpdateGunVideoAdDetails();
    EXPECT_TRUE(gun(4).unlocked);
}

// From 48 to 35 is 13 units in ten seconds, or 1.3 a second: 48 - 6.5 = 41.5 after five seconds.
// After 10.1 seconds the distance is held at 35 instead of running on to 34.87.
TEST_F(Armoury, TheModelViewZoomsToItsClosestInTenSecondsAndStartsAgainFarOut) {
    bringUp();
    armoury->LatestSelectedGun();
    // The info panel starts hidden, so it is opened here to make its closing and its return
    // visible.
    ui->showPanel(UIManager::ArmouryInfo, true);
    armoury->onClickWeapon();
    EXPECT_TRUE(WeaponUIManager::weaponRotate);
    EXPECT_FALSE(ui->panelShown(UIManager::ArmouryInfo));
    engine.runFor(5.0);
    EXPECT_NEAR(orbit->distanceToTarget, 41.5f, 0.1f);
    EXPECT_EQ(slide->myRectTransform->anchoredPosition().y, -400.0f);
    engine.runFor(5.1);
    EXPECT_EQ(orbit->distanceToTarget, 35.0f);
    // The two runs add up to 10.1 seconds, which gives the 30.3 degrees expected below.
    const glm::quat turned = display->transform().rotation();
    EXPECT_NEAR(eng::math::angle(turned, glm::quat(1, 0, 0, 0)), 30.3f, 0.2f);  // 3 degrees a second

    armoury->disableRotation();
    EXPECT_FALSE(WeaponUIManager::weaponRotate);
    // Distance and camera position are back before another frame runs, whereas the list slides and
    // needs time to reach 0.
    EXPECT_EQ(orbit->distanceToTarget, 48.0f);
    EXPECT_EQ(orbit->gameObject().transform().position(), WeaponUIManager::kCameraHome);
    EXPECT_TRUE(ui->panelShown(UIManager::ArmouryInfo));
    EXPECT_FALSE(shown(armoury->VideoUnlockBtn));  // the rifle is owned
    engine.runFor(1.0);
    EXPECT_EQ(slide->myRectTransform->anchoredPosition().y, 0.0f);

    // A second visit must begin at 48, not at the 35 where the first one ended. The tolerance
    // leaves room for one frame of zoom.
    armoury->onClickWeapon();
    engine.frame();
    EXPECT_NEAR(orbit->distanceToTarget, 48.0f, 0.05f);
}

// A stored index outside the twelve guns falls back to gun 1, and the corrected index is written
// back. In the last case index 5 is valid, status 1 makes that gun owned, and so NoSuchGun in slot
// 0 gives way to Slugger.
TEST_F(Armoury, StoredValuesOutOfRangeNeverBreakTheScreen) {
    struct Case {
        int selectedGun;
        int unlockOfFive;
        const char* slotZero;
        int shownAfter;
    };
    const Case cases[] = {{40, 7, "AK47", 1}, {-1, 1, "NoSuchGun", 1}, {5, 7, "", 5}, {5, 1, "NoSuchGun", 5}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        resetClassWideState();
        freshProfile();
        prefs().setInt(keys::SelectedGun, c.selectedGun);
        prefs().setInt(keys::unlockStatus("Slugger"), c.unlockOfFive);
        prefs().setString(keys::slot(0), c.slotZero);
        bringUp();
        armoury->LatestSelectedGun();
        EXPECT_EQ(armoury->currentIndex, c.shownAfter);
        EXPECT_EQ(prefs().getInt(keys::SelectedGun), c.shownAfter);
        // 7 is no stored state: the gun stays as the catalogue has it, and is drawn so.
        const bool fiveOwned = c.unlockOfFive == 1;
        EXPECT_EQ(gun(5).unlocked, fiveOwned);
        EXPECT_EQ(prefs().getInt("Slugger"), fiveOwned ? 1 : 0);
        if (c.shownAfter == 5) {
            EXPECT_EQ(shown(armoury->BuyButton), !fiveOwned);
            // Showing gun 5 also corrects its stored status: the 7 of the third case has become 0.
            EXPECT_EQ(prefs().getInt(keys::unlockStatus("Slugger")), fiveOwned ? 1 : 0);
        }
        // Whatever slot "0" held, the gun on show is equipped when owned.
        EXPECT_EQ(slot(0), c.shownAfter == 1 ? "AK47" : fiveOwned ? "Slugger" : c.slotZero);
        engine.destroy(engine.find("Menu"));
        engine.destroy(engine.find("GunDisplay"));
        engine.destroy(engine.find("Camera"));
        engine.frame();
    }
}

// UIMainWeapon shares its keys with the armoury, so starting it must neither move SelectedGun off
// 6 nor write one gun's unlocked state under another gun's key.
TEST_F(Armoury, TheReducedControllerKeepsTheArmourysKeysAndTheSelectedGun) {
    prefs().setInt(keys::unlockStatus("QK"), 1);
    prefs().setInt(keys::SelectedGun, 6);
    bringUp();
    auto& reduced = armoury->gameObject().addComponent<UIMainWeapon>();
    // Filled before the frame below, so the component has its guns when it starts. Both
    // controllers refer to the same twelve gun components.
    for (const auto& g : armoury->weapons) reduced.weapons.push_back(g);
    engine.frame();
    EXPECT_EQ(reduced.currentIndex, 6);
    EXPECT_EQ(prefs().getInt(keys::SelectedGun), 6);
    EXPECT_EQ(prefs().getInt("QK"), 1);
    EXPECT_EQ(prefs().getInt("Blaster"), 0);
    EXPECT_EQ(prefs().getInt("ShotGun"), 0);
    EXPECT_EQ(prefs().getInt("HMG"), 0);
}

TEST_F(Armoury, DraggingAcrossHalfTheScreenSwingsTheCameraAQuarterTurnRoundTheModel) {
    bringUp();
    armoury->onClickWeapon();
    display->setActive(true);
    const auto& device = engine.service<eng::Device>();
    const float w = static_cast<float>(device.screenWidth());
    const float h = static_cast<float>(device.screenHeight());
    // The first frame registers the press at three quarters of the width, and the second sees it
    // at one quarter. The height stays the same, so only the sideways turn is measured.
    engine.input().setPointer({w * 0.75f, h * 0.5f}, true);
    engine.frame();
    engine.input().setPointer({w * 0.25f, h * 0.5f}, true);
    engine.frame();
    const eng::Transform& cam = orbit->gameObject().transform();
    // The angle between two rotations carries no sign, so this checks the size of the swing and
    // not its direction.
    EXPECT_NEAR(eng::math::angle(cam.rotation(), glm::quat(1, 0, 0, 0)), 90.0f, 0.01f);
    EXPECT_NEAR(glm::length(cam.position() - display->transform().position()), orbit->distanceToTarget, 0.1f);
}

// Needs no armoury, only one object with RotateGuns. One second of idling gives a yaw of about 35
// degrees.
TEST_F(Armoury, GunsSpinIdlyAndADragTurnsThemTheOtherWay) {
    eng::GameObject& model = engine.create("Model");
    auto& spin = model.addComponent<RotateGuns>();
    engine.runFor(1.0);
    const float yaw = eng::math::eulerDegrees(model.transform().rotation()).y;
    EXPECT_NEAR(yaw, 35.0f, 1.0f);
    engine.input().setAxis("Mouse X", 10.0f);
    engine.input().setPointer({0, 0}, true);
    engine.frame();
    // Moving right with the pointer down clears this flag; the check reads the flag and not the
    // yaw.
    EXPECT_FALSE(spin.rotateleft);
}

}  // namespace
