/*
 * Plays the mission HUD from outside: tests raise ZorvEvents or set counters on the rules, run
 * frames, and read back texts, bars and flags. Tests of the score, gun and missiles first run four
 * seconds, since the HUD panel stays hidden until the count-down has started the game. Gun and
 * missile readiness are static flags that follow the bars as frames run, so they are read after a
 * frame. The back-button test needs no mission scene and builds its own engine.
 */
#include <cmath>

#include "aircombat/hud/BackButtonHandler.h"
#include "aircombat/hud/CountDown.h"
#include "aircombat/hud/Tutorials.h"
#include "aircombat/ZorvButton.h"
#include "platform/engine/device/device.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "tests/aircombat/hud_fixture.h"

namespace {

using Hud = HudScene;

TEST_F(Hud, CountdownStartsPlayAtTheFourthStep) {
    load();
    int starts = 0;
    ZorvEvents::OnGameStart.connect([&] { ++starts; });
    EXPECT_EQ(text(ui::CountDownText), "3");
    EXPECT_FALSE(active(ui::Hud));
    const char* shown[] = {"2", "1", "GO"};
    for (const char* expected : shown) {
        // The text 3 is there at load and each second brings the next one; the fourth second
        // starts the game instead.
        runFor(1.0);
        EXPECT_EQ(text(ui::CountDownText), expected);
    }
    EXPECT_EQ(starts, 0);
    runFor(1.0);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(active(ui::Hud));
    EXPECT_FALSE(active(ui::CountDown));
    EXPECT_EQ(text(ui::Objective), "kill 6 Enemies");
}

TEST_F(Hud, TargetsAndCountsFollowTheMission) {
    load("Level10");
    EXPECT_EQ(text(ui::Objective), "Destroy 3 Tankers And Destroy 3 Turrets");
    EXPECT_EQ(text(ui::TargetLabel), "Destroy Tanker");
    EXPECT_EQ(text(ui::TargetTotal), " / 3");
    EXPECT_EQ(text(ui::SecondTargetLabel), "Destroy Turrets");
    EXPECT_TRUE(engine.find(ui::SecondTarget, true)->activeSelf());
    // Different values for the two counters, 2 and 1, would show it if their rows were swapped.
    rules->DestroyedTankerCount = 2;
    rules->DestroyedTurretCount = 1;
    ZorvEvents::OnEnemyDestroyed.emit();
    EXPECT_EQ(text(ui::TargetDestroyed), "2");
    EXPECT_EQ(text(ui::SecondTargetDestroyed), "1");
}

TEST_F(Hud, MissionZeroSumsEveryKindIntoTheRules) {
    load("Level01");
    EXPECT_FALSE(engine.find(ui::SecondTarget, true)->activeSelf());
    rules->DestroyedTurretCount = 1;
    rules->DestroyedTankerCount = 2;
    rules->DestroyedTowerCount = 1;
    rules->DestroyedShipCount = 1;
    rules->DestroyedBossCount = 4;  // not an "enemy" of mission 0
    ZorvEvents::OnEnemyDestroyed.emit();
    // 1 turret, 2 tankers, 1 tower and 1 ship make 5; with the bosses it would be 9. The HUD also
    // writes the sum back to the rules.
    EXPECT_EQ(text(ui::TargetDestroyed), "5");
    EXPECT_EQ(rules->DestroyedEnemiesCount, 5);
}

TEST_F(Hud, ScoreAndCoinsCountInHundredsAndRollUp) {
    // Shorter frames than the fixture's 0.1 s, so that a single frame catches the texts partway
    // through the roll-up.
    engine.setFrameTime(1.0 / 60.0);
    load();
    runFor(4.0);  // the count-down
    std::string punched;
    ZorvEvents::ZorvTweenCall.connect([&](const std::string& tag) { punched += tag + ";"; });
    // The payload counts hundreds: 3 adds 300 points and 1 adds 100 coins. The totals change at
    // once, while the texts roll towards them.
    ZorvEvents::AddScore.emit(std::int32_t{3});
    ZorvEvents::AddCoins.emit(std::int32_t{1});
    EXPECT_EQ(hud->IngameScoreCount, 300);
    EXPECT_EQ(hud->Coins, 100);
    EXPECT_EQ(punched, "ScorePunch;CoinPunch;");
    engine.frame();
    const int first = std::stoi(text(ui::Score));
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 300);
    runFor(5.0);
    EXPECT_EQ(text(ui::Score), "300");
    EXPECT_EQ(text(ui::Coins), "100");
}

TEST_F(Hud, AltitudeGaugeMapsAndClamps) {
    load();
    // Greater height gives a smaller value: 2 gives 0.089, -2 gives 0.938, and 0 their midpoint,
    // (0.089 + 0.938) / 2 = 0.5135. Beyond 2 either way the end value holds.
    const std::pair<float, float> cases[] = {{3.0f, 0.089f}, {-3.0f, 0.938f}, {0.0f, 0.5135f},
                                             {2.0f, 0.089f}, {-2.0f, 0.938f}};
    auto* slider = engine.find(ui::Altitude, true)->getComponent<eng::ui::Slider>();
    for (const auto& [height, shown] : cases) {
        ZorvEvents::UpdateHeightUi.emit(height);
        EXPECT_NEAR(slider->value(), shown, 1e-6) << "height " << height;
    }
}

TEST_F(Hud, GunLocksWhenEmptiedUntilExactlyFull) {
    load();
    runFor(4.0);
    auto* bar = engine.find(ui::GunHeat, true)->getComponent<eng::ui::Image>();
    engine.frame();
    EXPECT_TRUE(Zorv_InGameUiController::bulletsLoaded);
    // A shot that leaves heat in the bar keeps the gun ready, and the bar does not refill.
    ZorvEvents::BulletsLoad.emit(0.6f);
    engine.frame();
    EXPECT_TRUE(Zorv_InGameUiController::bulletsLoaded);
    // The payload is taken off a bar that was full at 1, so 0.4 is left, too little for the next
    // 0.6.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
    // The shot that empties it locks the gun until the bar is full again.
    ZorvEvents::BulletsLoad.emit(0.6f);
    engine.frame();
    EXPECT_FALSE(Zorv_InGameUiController::bulletsLoaded);
    // Counts the frame just run. The limit of 1000 ends the loop should the bar not fill.
    int frames = 1;
    while (bar->fillAmount() < 1.0f && frames < 1000) {
        EXPECT_FALSE(Zorv_InGameUiController::bulletsLoaded);
        engine.frame();
        ++frames;
    }
    EXPECT_GE(frames, 99);  // 0.01 a frame
    // The bar is full here, but the flag follows one frame later.
    EXPECT_FALSE(Zorv_InGameUiController::bulletsLoaded);
    engine.frame();
    EXPECT_TRUE(Zorv_InGameUiController::bulletsLoaded);
}

TEST_F(Hud, MissilesLockWhenTheBarRunsOutAfterAHundred) {
    load();
    runFor(4.0);
    engine.frame();
    // The flag is false while the bar still holds something and turns true once it has run out.
    // After 99 steps of 0.01 about one step is left.
    EXPECT_FALSE(Zorv_InGameUiController::isMissileLoaded);
    for (int i = 0; i < 99; ++i) ZorvEvents::MissileLoad.emit(0.01f);
    engine.frame();
    EXPECT_FALSE(Zorv_InGameUiController::isMissileLoaded);
    ZorvEvents::MissileLoad.emit(0.01f);
    ZorvEvents::MissileLoad.emit(0.01f);  // float leftovers reach 0 only through the clamp
    engine.frame();
    EXPECT_TRUE(Zorv_InGameUiController::isMissileLoaded);
    EXPECT_EQ(text(ui::MissileCount), "100");
}

TEST_F(Hud, OutOfAreaWarningAndCrosshair) {
    load();
    ZorvEvents::MissionInfoEnable.emit();
    ZorvEvents::MisionInfoTimeSet.emit(2.5f);
    EXPECT_TRUE(engine.find(ui::OutOfArea, true)->activeSelf());
    // 2.5 is shown as the whole number 2.
    EXPECT_EQ(text(ui::OutOfAreaTime), "Time       2");
    ZorvEvents::MissionInfoDisable.emit();
    EXPECT_FALSE(engine.find(ui::OutOfArea, true)->activeSelf());
    ZorvEvents::isEnemyOnSight.emit(true);
    auto* cross = engine.find(ui::Crosshair, true)->getComponent<eng::ui::Image>();
    EXPECT_EQ(cross->color(), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(hud->Maintarget, 0.8f);
}

TEST_F(Hud, TutorialCardOnTheFirstSixStarts) {
    for (int startNo = 1; startNo <= 8; ++startNo) {
        // The prefs belong to the engine, so Infocount lasts through all eight loads. Starts 1 to
        // 6 show the card and add one each; 7 and 8 go straight to the HUD.
        const int stored = engine.prefs().getInt("Infocount");
        int starts = 0;
        load("Level02", scenes::aircombat::MissionStart::Tutorial);
        ZorvEvents::OnGameStart.connect([&] { ++starts; });
        const bool card = startNo <= 6;
        EXPECT_EQ(active(ui::Tutorial), card) << "start " << startNo;
        EXPECT_EQ(active(ui::Hud), !card) << "start " << startNo;
        if (card) {
            EXPECT_EQ(engine.prefs().getInt("Infocount"), stored + 1);
            tap(ui::TutorialOk);
            EXPECT_EQ(starts, 1);
            EXPECT_TRUE(active(ui::Hud));
        }
        // The handler refers to this turn's local, so it must go before the next raise. The
        // scene's own listeners go with it, but the next turn loads a new scene.
        ZorvEvents::OnGameStart.disconnectAll();
    }
}

TEST(BackButton, WalksOneMenuBackOrQuits) {
    // There is no fixture here, so the class-wide state is reset by hand at both ends.
    resetClassWideState();
    eng::Engine engine;
    engine.log().setSink(eng::Log::silent());
    auto& store = engine.create("Store");
    auto& menu = engine.create("Menu");
    menu.setActive(false);
    auto& back = engine.create("BackButton");
    auto& quit = engine.create("Quit");
    quit.setActive(false);
    auto& handler = engine.create("Back").addComponent<BackButtonHandler>();
    // Going back from the store leads to the menu; with true as the third value the back button is
    // hidden as well.
    handler.MenusCombinations = {{store, menu, true}};
    handler.backButton = back;
    handler.QuitMenu = quit;
    engine.frame();
    ZorvButton::buttonDown.emit(std::string("BackButton2"));
    EXPECT_FALSE(store.activeSelf());
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_FALSE(back.activeSelf());
    quit.setActive(true);
    // Pressed while the quit menu is open, held for one frame and then released.
    engine.input().setKey("Escape", true);
    engine.frame();
    engine.input().setKey("Escape", false);
    engine.frame();
    EXPECT_TRUE(engine.quitRequested());
    resetClassWideState();
}

}  // namespace
