/*
 * Tests the in-game weapon bar, the gun given for every third counted win and the stored automatic
 * fire option, all through InGameUIManager. The weapon tests call buildBar, run a frame so that
 * ownership is read from the preferences, then switch guns and compare the bar with the kit's
 * PlayerWeapons. The gift tests build a level with a progress panel, report a win and let real
 * time run until the next panel is due. Static state outlives a scene and even an engine, so cases
 * that must start fresh call levelfx::resetRun first.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "level_fixture.h"
#include "menu/SettingsManager.h"
#include "mission/EnableCamera.h"
#include "mission/giftGunsProgress.h"
#include "platform/engine/ui/image.h"
#include "platform/kits/camera_path/camera_path.h"
#include "platform/kits/fps/player_builder.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"

namespace {

using levelfx::Level;
using UI = InGameUIManager;

// The weapon bar over a kit player carrying the twelve guns (29 - armoury index), the knife and
// the pan, with the ownership written before the controller comes up.
struct Bar {
    // Plain pointers into the engine that built the bar; they are valid only while it lives.
    UI* ui = nullptr;
    kit::PlayerWeapons* weapons = nullptr;
    eng::GameObject* preview = nullptr;

    // True only if the given child is active and the other two are not. Child 0 is the picture,
    // child 1 the mark for nothing further.
    bool previewShows(int child) const {
        for (int i = 0; i < 3; ++i)
            if (preview->transform().child(static_cast<std::size_t>(i))->gameObject().activeSelf() !=
                (i == child))
                return false;
        return true;
    }
    // Reads the picture child, not the image on the preview object itself.
    std::string previewSprite() const {
        return preview->transform().child(0)->gameObject().getComponent<eng::ui::Image>()->sprite();
    }
};

// Ownership is stored under the gun's own name with the value 1. It is written first, because the
// controller reads it when it comes up in the caller's next frame.
Bar buildBar(eng::Engine& e, const std::vector<std::string>& owned) {
    for (const auto& gun : owned) e.prefs().setInt(gun, 1);
    Bar b;
    auto batch = e.batch();
    kit::PlayerSetup setup;
    for (int a = 0; a < 12; ++a) {
        kit::GunDef g;
        g.name = std::string(keys::Guns[static_cast<std::size_t>(a)]);
        // Armoury index and kit index run in opposite directions: the pistol is 0 and 29, the last
        // gun 11 and 18.
        g.index = 29 - a;
        // Only the pistol is carried from the start; any other gun has to come from the
        // preferences.
        g.have = a == 0;
        setup.guns.push_back(g);
    }
    // Both indices lie outside the guns' range of 18 to 29, so melee weapons cannot clash with a
    // gun.
    for (const auto& [name, index] : {std::pair{"Knife", 30}, std::pair{"Pan", 6}}) {
        kit::GunDef g;
        g.name = name;
        g.index = index;
        g.melee = true;
        setup.guns.push_back(g);
    }
    auto& player = kit::buildPlayer(e, setup);
    b.weapons = player.getComponent<kit::PlayerWeapons>();
    // Stepping down through the kit indices from 29 is the same as stepping up through the
    // armoury.
    b.weapons->cycleDirection = -1;
    b.weapons->firstWeapon = 29;
    auto& root = e.create("Controller");
    b.ui = &root.addComponent<UI>();
    for (int a = 0; a < 12; ++a) {
        b.ui->GunSprites.push_back("sprite" + std::to_string(a));
        b.ui->gunsDetails.push_back({UI::shownGunName(a), a == 0, "own" + std::to_string(a)});
    }
    b.ui->crossHairs = {"c0", "c1", "c2", "c3", "c4"};
    b.ui->fPSPlayer = *player.getComponent<kit::FPSPlayer>();
    b.ui->fPSPlayer->crosshair = e.create("Crosshair").addComponent<eng::ui::Image>();
    b.ui->GunName = e.create("GunName").addComponent<eng::ui::Text>();
    b.ui->selectedGunSprite = e.create("Selected").addComponent<eng::ui::Image>();
    b.ui->PistolSprite = e.create("Pistol").addComponent<eng::ui::Image>();
    auto& preview = e.create("NextGun");
    b.preview = &preview;
    b.ui->nextGun = preview.addComponent<eng::ui::Image>();
    // The order of these three matters, since the checks in Bar find them by child position.
    e.create("Picture", preview).addComponent<eng::ui::Image>();
    e.create("NoFurther", preview);
    e.create("Third", preview);
    // Group 0 belongs to melee and group 1 to guns, as the tests below expect.
    for (int i = 0; i < 4; ++i) b.ui->ControlBtns.emplace_back(e.create("Group" + std::to_string(i)));
    // Comes last, once the sprites, labels and groups are in place.
    b.ui->attachWeapons(*b.weapons);
    return b;
}

class Weapons : public Level {};

TEST_F(Weapons, CycleVisitsExactlyTheOwnedGunsInArmouryOrder) {
    struct Case {
        std::vector<std::string> owned;
        std::vector<int> cycle;  // kit indices, from the pistol
    };
    const Case cases[] = {
        {{"AK47"}, {29, 28}},
        {{"AK47", "QK", "HMG"}, {29, 28, 23, 20}},
        {{"SMG", "AMRifle"}, {29, 27, 18}},
        {{"AK47", "SMG", "CQ16", "Vector", "Slugger", "QK", "Blaster", "ShotGun", "HMG",
          "BullSniper", "AMRifle"},
         {29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18}},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case keeps the guns stored by one case out of the next.
        eng::Engine e;
        levelfx::resetRun();
        e.prefs().setInt("SMG", 7);  // neither owned nor not: leaves the kit's own flag
        // Where the SMG is owned, its 7 is overwritten with 1 here. In the first two cases the 7
        // stays, and the SMG must be skipped and remain locked.
        Bar b = buildBar(e, c.owned);
        e.frame();
        std::vector<int> seen = {b.weapons->currentWeapon};
        // One click more than needed to reach the last gun, which shows the wrap: owning just the
        // AK47 gives 29, 28, 29.
        for (std::size_t k = 1; k <= c.cycle.size(); ++k) {
            b.ui->onClickChangeWeapon();
            seen.push_back(b.weapons->currentWeapon);
        }
        std::vector<int> expected = c.cycle;
        expected.push_back(29);  // and round again
        EXPECT_EQ(seen, expected) << c.owned.size();
        for (int a = 1; a < 12; ++a) {
            const std::string name(keys::Guns[static_cast<std::size_t>(a)]);
            const bool owned = std::find(c.owned.begin(), c.owned.end(), name) != c.owned.end();
            EXPECT_EQ(b.ui->gunsDetails[static_cast<std::size_t>(a)].Unlocked, owned) << name;
        }
    }
}

TEST_F(Weapons, PreviewShowsTheNextOwnedGunOrTheMark) {
    {
        Bar b = buildBar(engine, {"AK47"});
        engine.frame();
        b.ui->setNextGunSprite();  // holding the pistol: the AK-47
        EXPECT_TRUE(b.previewShows(0));
        EXPECT_EQ(b.previewSprite(), "sprite1");
        // The click refreshes the preview by itself. Unlike the cycle, the preview does not wrap
        // to the pistol but shows the mark at the end of the order.
        b.ui->onClickChangeWeapon();
        EXPECT_EQ(b.weapons->currentWeapon, 28);
        EXPECT_TRUE(b.previewShows(1));  // nothing owned behind the AK-47
    }
    eng::Engine e;
    levelfx::resetRun();
    Bar b = buildBar(e, {"AK47", "QK", "HMG", "Slugger"});
    e.frame();
    // The next owned gun below 28 is 24, and 29 - 24 gives sprite5; the unowned guns between them
    // are passed over.
    b.weapons->selectWeapon(28);
    b.ui->setNextGunSprite();
    EXPECT_EQ(b.previewSprite(), "sprite5");
    b.weapons->selectWeapon(24);  // the Slugger shows the QK entry's own picture
    b.ui->setNextGunSprite();
    EXPECT_EQ(b.previewSprite(), "own6");
    // From 23 the next owned gun is 20, so armoury entries 7 and 8 are skipped and 9 is shown.
    b.weapons->selectWeapon(23);
    b.ui->setNextGunSprite();
    EXPECT_EQ(b.previewSprite(), "sprite9");
    b.weapons->selectWeapon(20);
    b.ui->setNextGunSprite();
    EXPECT_TRUE(b.previewShows(1));
    // The gifted gun has armoury index 10. Nothing is written to the preferences, so the flag
    // alone must make it count.
    b.ui->Sniper_Gifted = true;  // an air-drop gift counts
    b.ui->setNextGunSprite();
    EXPECT_EQ(b.previewSprite(), "sprite10");
}

TEST_F(Weapons, HeldGunShowsItsNameCrosshairAndBecomesTheSelectedGun) {
    Bar b = buildBar(engine, {"AK47", "SMG", "CQ16", "Vector", "Slugger", "QK", "Blaster",
                              "ShotGun", "HMG", "BullSniper", "AMRifle"});
    engine.frame();
    // Display names differ from the preference keys in places, such as "AK-47" for AK47 and
    // "Sniper" for BullSniper.
    const char* names[] = {"Pistol", "AK-47", "SMG", "CQ16", "Vector", "Slugger",
                           "QK", "Blaster", "Shortgun", "HMG", "Sniper", "AMRifle"};
    // Position is the armoury index, value the crosshair: gun 5 uses c3. Several guns share one.
    const int crosshair[] = {0, 2, 1, 0, 2, 3, 4, 2, 1, 3, 0, 0};
    // Runs downwards so that the pistol is held at the end, which the checks after the loop rely
    // on.
    for (int a = 11; a >= 0; --a) {
        ASSERT_TRUE(b.weapons->selectWeapon(29 - a));
        EXPECT_EQ(b.ui->GunName->text(), names[a]);
        EXPECT_EQ(prefs().getInt(keys::SelectedGun), a);
        EXPECT_EQ(b.ui->fPSPlayer->crosshair->sprite(), "c" + std::to_string(crosshair[a]));
        EXPECT_EQ(b.ui->PistolSprite->gameObject().activeSelf(), a == 0);
        // The pistol has an image of its own, so the shared gun image is compared for the other
        // guns only.
        if (a > 0) {
            EXPECT_EQ(b.ui->selectedGunSprite->sprite(), "sprite" + std::to_string(a));
        }
        EXPECT_TRUE(b.ui->ControlBtns[1]->activeSelf());
        EXPECT_FALSE(b.ui->ControlBtns[0]->activeSelf());
    }
    EXPECT_EQ(b.weapons->nextGun, 28);  // the pistol hands on to the AK-47

    // Melee: knife and pan in, the melee group shown, the name kept; the swap button goes back.
    b.ui->selectKnifeMelee();
    EXPECT_EQ(b.weapons->currentWeapon, 30);
    EXPECT_TRUE(b.ui->ControlBtns[0]->activeSelf());
    EXPECT_EQ(b.ui->GunName->text(), "Pistol");
    b.ui->selectPanMelee();
    EXPECT_EQ(b.weapons->currentWeapon, 6);
    // Leaving melee returns to the gun held before it and takes both melee weapons away again.
    b.ui->onClickChangeWeapon();
    EXPECT_EQ(b.weapons->currentWeapon, 29);
    EXPECT_FALSE(b.weapons->weapon(30)->haveWeapon);
    EXPECT_FALSE(b.weapons->weapon(6)->haveWeapon);
    b.ui->selectWeaponByIndex(99);  // no such weapon: nothing
    b.ui->selectWeaponByIndex(12);  // an empty place in the order: nothing
    EXPECT_EQ(b.weapons->currentWeapon, 29);
}

// The level fixture plus the progress panel; one counted win of the run.
class Gifts : public Level {
protected:
    // Builds a new level and panel. The returned pointer belongs to the current scene and must not
    // be used after nextScene.
    giftGunsProgress* buildWithPanel() {
        build(0, 5, 5);
        auto& panel = s.panel(UI::GiftProgressPanel);
        auto* p = &panel.addComponent<giftGunsProgress>();
        engine.create("GotGun", panel).setActive(false);
        p->inGameUIManager = *s.ui;
        p->progressText = engine.create("Progress", panel).addComponent<eng::ui::Text>();
        p->msgText = engine.create("Message", panel).addComponent<eng::ui::Text>();
        auto& claim = engine.create("Claim", panel);
        // The button finds the method by its name as text, so renaming claim means changing this
        // string too.
        claim.addComponent<eng::ui::Button>().bindOperation(*p, "claim");
        claim.setActive(false);
        p->claimBtn = claim;
        // The bar runs from 0 to 3, one step for each win towards a gift.
        p->progressSlider = engine.create("Bar", panel).addComponent<eng::ui::Slider>(0.0f, 3.0f, 0.0f);
        // Short enough for the waits of 2.5 real seconds below to cover the filling and the change
        // of panel.
        p->progressFillingTime = 0.5f;
        s.sound->EquiptedSound = "equip";
        return p;
    }
    void nextScene() {
        // Loading only queues the scene; the change happens in the next call, and the frame then
        // starts the new scene.
        engine.loadScene(0);
        engine.applyPendingLoad();
        engine.frame();
    }
};

TEST_F(Gifts, EveryThirdCountedWinHandsOverTheNextGunOnce) {
    const int startCash = prefs().getInt(keys::Cash, keys::defaults::Cash);
    int paid = 0;
    const char* shown[] = {"1 / 3", "2 / 3", "3 / 3", "1 / 3"};
    for (int win = 0; win < 4; ++win) {
        giftGunsProgress* p = buildWithPanel();
        // The default is needed as long as no cash has been stored yet.
        const int before = prefs().getInt(keys::Cash, keys::defaults::Cash);
        s.ui->checkGiftGunProgress();
        engine.frame();
        EXPECT_EQ(p->progressText->text(), shown[win]) << win;
        EXPECT_EQ(p->msgText->text().find("MORE LEVELS") != std::string::npos, win != 2) << win;
        runReal(2.5);
        if (win != 2) {
            EXPECT_TRUE(s.shown(UI::LevelCompletePanel)) << win;
            // The closed panel's entry must be empty, not merely hidden.
            EXPECT_FALSE(s.ui->panels[UI::GiftProgressPanel]) << win;
        } else {
            EXPECT_EQ(p->msgText->text(), "CONGRATULATIONS! YOU GOT A NEW WEAPON...");
            EXPECT_FALSE(s.shown(UI::LevelCompletePanel));
            ASSERT_TRUE(p->claimBtn->activeSelf());
            // Read before the claim button is pressed, so the gun is already stored, unlocked and
            // selected once the bar is full. The SMG is the first gift, hence mark 1, and has
            // armoury index 2.
            EXPECT_EQ(prefs().getInt("SMG"), 1);
            EXPECT_EQ(prefs().getInt(keys::gift(1)), 1);
            EXPECT_EQ(prefs().getInt(keys::unlockStatus("SMG")), 1);
            EXPECT_EQ(prefs().getInt(keys::SelectedGun), 2);
            EXPECT_EQ(prefs().getString(keys::slot(0)), "SMG");
            // A double tap pays, unlocks and gives once.
            auto* claim = p->claimBtn->getComponent<eng::ui::Button>();
            EXPECT_TRUE(claim->click());
            EXPECT_FALSE(claim->click());
            // Called directly, past the button that has just refused a second click, so claim
            // itself must ignore the repeat. The single equip sound confirms it.
            p->claim();
            runReal(1.0);
            EXPECT_TRUE(s.shown(UI::LevelCompletePanel));
            EXPECT_EQ(engine.service<eng::Audio>().playedCount("equip"), 1);
        }
        paid += prefs().getInt(keys::Cash) - before;
        EXPECT_EQ(prefs().getInt(keys::Cash) - before, 1000) << win;
        // The same level is won each time, so the unlocked level stays at 6 and does not climb.
        EXPECT_EQ(prefs().getInt(keys::mapLevelUnlock(1)), 6) << win;
        nextScene();
    }
    // Equal only if no cash is gained or lost between the passes, for example by the scene change.
    EXPECT_EQ(prefs().getInt(keys::Cash), startCash + paid);
    EXPECT_EQ(prefs().getInt(keys::LevelGifts), 1);
    // The counter runs one ahead of the text: the fourth win showed "1 / 3" and leaves it at 2.
    EXPECT_EQ(UI::playedLevelsForGift, 2);

    // A restart after a win replays without moving the bar.
    buildWithPanel();
    UI::dontShowGiftProgress = true;
    s.ui->checkGiftGunProgress();
    EXPECT_TRUE(s.shown(UI::LevelCompletePanel));
    EXPECT_FALSE(s.shown(UI::GiftProgressPanel));
    EXPECT_EQ(UI::playedLevelsForGift, 2);
}

TEST_F(Gifts, GiftTableAndWhenThePanelIsSkipped) {
    struct Case {
        std::vector<std::string> owned;
        int levelGifts;
        // The expected place in the gift table: the first gun not yet owned, or 10 when none is
        // left.
        int gift;
        bool panel;
    };
    // The fourth case skips the panel because every gift is owned, the last because four gifts
    // have already been given although guns remain.
    const Case cases[] = {
        {{}, 0, 0, true},
        {{"SMG", "CQ16"}, 0, 2, true},
        {{"SMG", "CQ16", "Vector", "Slugger", "QK", "Blaster"}, 0, 6, true},
        {{"SMG", "CQ16", "Vector", "Slugger", "QK", "Blaster", "HMG"}, 0, 10, false},
        {{}, 4, 0, false},
    };
    for (const Case& c : cases) {
        levelfx::resetRun();
        // The engine and its preferences are shared by the cases, so guns owned in the previous
        // one are cleared. The table holds armoury indices, which are turned into key names here.
        for (const int gun : giftGunsProgress::GiftGuns) prefs().setInt(keys::Guns[static_cast<std::size_t>(gun)], 0);
        for (const auto& gun : c.owned) prefs().setInt(gun, 1);
        buildWithPanel();
        LevelAndModeHandler::levelGifts = c.levelGifts;
        s.ui->checkGiftGunProgress();
        EXPECT_EQ(giftGunsProgress::giftIndex, c.gift) << c.owned.size();
        EXPECT_EQ(s.shown(UI::GiftProgressPanel), c.panel) << c.owned.size();
        EXPECT_EQ(s.shown(UI::LevelCompletePanel), !c.panel) << c.owned.size();
        nextScene();
    }
    // The QK and the HMG carry the fourth mark.
    buildWithPanel();
    // The last case left 4 here; from zero, the two claims below must bring the stored count to
    // exactly 2.
    LevelAndModeHandler::levelGifts = 0;
    auto* p = s.panel(UI::GiftProgressPanel).getComponent<giftGunsProgress>();
    p->claimGiftedGun(4);
    EXPECT_EQ(prefs().getInt(keys::gift(4)), 1);
    EXPECT_EQ(prefs().getInt("QK"), 1);
    p->claimGiftedGun(10);  // nothing to give still counts
    EXPECT_EQ(prefs().getInt(keys::LevelGifts), 2);
}

// The opening of a mission applies the stored option, with or without the fly-through.
TEST_F(Weapons, AutomaticFireFollowsTheStoredOptionInEveryOpening) {
    struct Case {
        int stored;  // -1 leaves the key absent (a first run writes 1)
        bool flyThrough;
        bool expected;
    };
    // The case without a stored value has to come first, because later cases write the key and the
    // preferences are kept between them.
    for (const Case c : {Case{-1, false, true}, Case{1, true, true}, Case{0, false, false},
                         Case{0, true, false}, Case{1, false, true}}) {
        levelfx::resetRun();
        if (c.stored >= 0) prefs().setInt(keys::AutoShoot, c.stored);
        build(1);
        s.ui->fireButtons = {engine.create("FireA"), engine.create("FireB")};
        s.ui->AutoFireEnable = engine.create("On");
        s.ui->AutoFireDisabled = engine.create("Off");
        // The level's settings read the stored option as they come up and apply it.
        auto& settings = s.ui->gameObject().addComponent<SettingsManager>();
        settings.AutoFireEnable = s.ui->AutoFireEnable;
        settings.AutoFireDisabled = s.ui->AutoFireDisabled;
        engine.frame();
        // Starts from the opposite of the expected value, so the check passes only if the opening
        // really applies the option.
        UI::autoShoot = !c.expected;
        if (c.flyThrough) {
            auto& path = engine.create("Intro").addComponent<kit::CameraPath>();
            // The end of the path is reported directly instead of being flown; the other opening
            // needs real time to pass.
            introPathEnded(path);
        } else {
            engine.create("Opening").addComponent<EnableCamera>();
            runReal(1.5);
        }
        EXPECT_EQ(UI::autoShoot, c.expected) << c.stored << c.flyThrough;
        // Manual fire buttons are shown only while automatic fire is off.
        EXPECT_EQ(s.ui->fireButtons[0]->activeSelf(), !c.expected);
        EXPECT_EQ(s.ui->AutoFireEnable->activeSelf(), c.expected);
        // A restart clears the switch; the next scene's opening applies the option again.
        s.ui->onClickRestartLevel();
        EXPECT_FALSE(UI::autoShoot);
        engine.applyPendingLoad();
        engine.frame();
    }
}

}  // namespace
