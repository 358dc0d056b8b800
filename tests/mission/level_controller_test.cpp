/*
 * Checks how a level starts, ends and hands over to the next scene, using the UI manager with
 * stored preferences, static state and a stepped clock. Most tests build a level from mode, level
 * index and latest unlocked index, trigger a win, defeat, skip or menu exit, run time forward and
 * compare the panels, store and loaded scene. Statics and the store outlive a scene, so tests that
 * loop over cases reset the run and unload the scene between them. Victory waits follow game time
 * while defeat waits follow real time, which decides how far a test must run the clock.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "level_fixture.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/device/device.h"

namespace {

using levelfx::Level;
using UI = InGameUIManager;

// Opening balance for the payout checks: a win worth 2850 must leave 3350, and a defeat worth 1850
// must leave 2350.
constexpr int kStartCash = 500;

TEST_F(Level, StartRaisesHealthKitsToTwoAndWritesThemBack) {
    struct Case {
        int stored;
        int expected;
    };
    // Two is a floor, not a fixed amount: 0 and 1 rise to 2, while 2 and 5 stay. The result must
    // match in memory, in the store and on both labels.
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{5, 5}}) {
        levelfx::resetRun();
        prefs().setInt(keys::HealthKits, c.stored);
        build();
        EXPECT_EQ(s.ui->healthKits, c.expected) << c.stored;
        EXPECT_EQ(prefs().getInt(keys::HealthKits), c.expected) << c.stored;
        EXPECT_EQ(s.ui->kits->text(), std::to_string(c.expected));
        // The button's count sits on its first child, not on the button itself.
        const auto* label = s.ui->ControlBtns[0]->transform().child(0)->gameObject()
                                .getComponent<eng::ui::Text>();
        EXPECT_EQ(label->text(), std::to_string(c.expected));
        engine.loadScene(0);  // clear the scene for the next case
        // loadScene only leaves a load pending; it has to be applied before the next case builds
        // its own objects.
        engine.applyPendingLoad();
        engine.frame();
    }
}

TEST_F(Level, StartShowsTheLevelNumberAndReadsTheMapsUnlock) {
    // Both statics are raised before the build so that the checks below prove the start clears
    // them, not that they were false already.
    UI::Revive = true;
    UI::skip = true;
    // The arguments are mode, level index and latest unlocked index. Indices count from zero and
    // the label from one, padded to two digits, so 8 shows as 09.
    build(2, 8, 11);
    EXPECT_EQ(s.ui->LevelText->text(), "09");
    EXPECT_EQ(s.ui->currentLevelIndex, 8);
    EXPECT_EQ(s.ui->latestLevelUnlock, 11);
    EXPECT_EQ(s.ui->currentMode, 2);
    EXPECT_FALSE(UI::Revive);
    EXPECT_FALSE(UI::skip);
    EXPECT_EQ(UI::instance.get(), s.ui);

    // Field and store are changed together, so the restart sees index 9 whichever it reads; 9 + 1
    // gives 10 with no padding.
    s.ui->currentLevelIndex = 9;
    prefs().setInt(keys::LevelSelected, 9);
    s.ui->startLevel();
    EXPECT_EQ(s.ui->LevelText->text(), "10");
}

TEST_F(Level, WinPaysIntoStoreAndBalanceOnceWhateverStartsIt) {
    build(1, 5, 5);
    fightTheLevel();
    // Set after the fight so that anything earned during it does not shift the expected total.
    CashManager::currentCash = kStartCash;
    CountManager::currentEnemies = 0;
    SpawnController::lastKillByGrenade = true;

    // The grenade path, the final-kill camera and the kit's hook all fire.
    s.ui->checkLevelCompleteStatus();
    s.ui->waitAfterObjectiveCompleted();
    s.ui->checkLevelCompleteStatus();
    EXPECT_TRUE(s.ui->gameEnded);
    EXPECT_TRUE(s.ui->gameCompleted);

    // The waits add up: 0.4 s is short of the first 0.5 s, 1.6 s in total passes the 1.5 s mark
    // for the victory object, and 4.2 s reaches the result panel. Other win tests run 4.2 s for
    // this reason.
    runReal(0.4);
    EXPECT_FALSE(s.ui->victoryObject->activeSelf());
    runReal(1.2);  // 0.5 s, then 1 s
    EXPECT_TRUE(s.ui->victoryObject->activeSelf());
    EXPECT_FALSE(s.shown(UI::LevelCompletePanel));
    runReal(2.6);
    EXPECT_TRUE(s.shown(UI::LevelCompletePanel));
    // Store and in-memory balance must both hold 3350. Three starters fired, so a payment for each
    // would give 500 + 3 x 2850 = 9050.
    EXPECT_EQ(prefs().getInt(keys::Cash), kStartCash + 2850);
    EXPECT_EQ(CashManager::currentCash, kStartCash + 2850);
    EXPECT_EQ(s.ui->TotalRwrd, 2850);
    EXPECT_EQ(s.ui->LvlReward, 1200);
    // The count goes from 1 to 2 for this win; the restart test further down shows it staying at 1
    // when a win is not counted.
    EXPECT_EQ(UI::playedLevelsForGift, 2);

    // Late taps and a defeat starter change nothing.
    s.ui->onCompleteLevel();
    s.ui->checkGiftGunProgress();
    s.ui->waitAfterObjectiveFailed();
    runReal(5.0);
    EXPECT_EQ(prefs().getInt(keys::Cash), kStartCash + 2850);
    // Store keys number maps from one, so mode 1 is map 2. Winning index 5 as the latest level
    // unlocks 6, and the late calls must not push it to 7.
    EXPECT_EQ(prefs().getInt(keys::mapLevelUnlock(2)), 6);
    EXPECT_EQ(UI::playedLevelsForGift, 2);
    EXPECT_FALSE(s.shown(UI::LevelFailedPanel));
    EXPECT_FALSE(s.ui->defeatObject);
    EXPECT_FALSE(s.ui->victoryObject);
    EXPECT_FALSE(s.ui->poolingManagerObject);
    EXPECT_FALSE(s.ui->fPSPlayer);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(Level, VictoryWaitsInGameTime) {
    build();
    s.ui->waitAfterObjectiveCompleted();
    engine.time().setTimeScale(0.0f);  // paused at once: nothing moves on
    // Ten real seconds are far more than the 4.2 s the sequence takes, so only a wait tied to game
    // time can still be pending.
    runReal(10.0);
    EXPECT_FALSE(s.ui->victoryObject->activeSelf());
    EXPECT_FALSE(s.shown(UI::LevelCompletePanel));
    engine.time().setTimeScale(1.0f);
    runReal(4.2);
    EXPECT_TRUE(s.shown(UI::LevelCompletePanel));
}

TEST_F(Level, DefeatPaysIntoStoreOnlyOnceInRealTime) {
    build(0, 4, 4);
    fightTheLevel();
    CashManager::currentCash = kStartCash;
    prefs().setString(keys::slot(0), "HMG");  // not owned
    // The first call claims the ending; the two further defeat calls and the win that follow must
    // neither pay again nor change the outcome.
    s.ui->reviveBeforeFailed();
    s.ui->levelFailed();
    s.ui->waitAfterObjectiveFailed();
    s.ui->waitAfterObjectiveCompleted();  // a kill arriving meanwhile wins nothing

    // Time is stopped by now, yet the failed panel still appears after 3.1 s in total, so the
    // defeat waits cannot depend on the time scale.
    runReal(0.6);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(s.ui->defeatObject->activeSelf());
    EXPECT_EQ(prefs().getInt(keys::Cash), kStartCash + 1850);
    // Unlike a win, a defeat pays into the store alone: 2350 there, while the in-memory balance
    // stays at 500.
    EXPECT_EQ(CashManager::currentCash, kStartCash);
    EXPECT_FALSE(s.shown(UI::LevelFailedPanel));
    runReal(2.5);
    EXPECT_TRUE(s.shown(UI::LevelFailedPanel));
    EXPECT_FALSE(s.shown(UI::LevelCompletePanel));
    EXPECT_FALSE(s.ui->defeatObject);
    EXPECT_FALSE(s.ui->fPSPlayer);
    // The gun in slot 0 that is not owned is replaced by the AK47, and the selection moves to 1
    // with it.
    EXPECT_EQ(prefs().getString(keys::slot(0)), "AK47");
    EXPECT_EQ(prefs().getInt(keys::SelectedGun), 1);
    EXPECT_EQ(s.sound->musicSource->clip(), "result");
    EXPECT_TRUE(s.sound->gameObject().getComponent<eng::AudioListener>());

    s.ui->onCompleteLevel();  // the result panel's sound ending late
    runReal(5.0);
    EXPECT_EQ(prefs().getInt(keys::Cash), kStartCash + 1850);
    // Still 4, the value the level was built with: neither the defeat nor the late completion call
    // unlocks a level.
    EXPECT_EQ(prefs().getInt(keys::mapLevelUnlock(1)), 4);
}

TEST_F(Level, UnlockTable) {
    struct Case {
        int mode, latest, index;
        int unlock, selected, completed;  // expected map keys; -1: absent
    };
    // In the first row the selection grows from its seeded 0 to 1; in the second it becomes the
    // played index 3. At 19, the last index, the unlock stays put and the completed key is written
    // whichever level was won.
    const Case cases[] = {
        {1, 5, 5, 6, 1, -1},    // latest level won: one more unlocked
        {1, 6, 3, 6, 3, -1},    // an earlier level: only the selection moves
        {0, 19, 4, 19, 4, 1},   // all unlocked: the map is completed
        {0, 19, 19, 19, 19, 1},
        {5, 5, 5, -1, -1, -1},  // deathmatch: nothing
    };
    for (const Case& c : cases) {
        levelfx::resetRun();
        // Keys left by the previous row would hide a missing write, so the store is emptied before
        // the row's own values go in.
        prefs().deleteAll();
        const int map = c.mode + 1;
        // Only modes 0 to 3 have a map; mode 5 would give map 6, which gets no seed.
        if (c.mode <= 3) prefs().setInt(keys::mapLevelSelected(map), 0);
        build(c.mode, c.index, c.latest);
        s.ui->unlockNextLevel();
        // Absence reads as -1, which keeps a key that was never written apart from one that holds
        // 0.
        const auto read = [&](const std::string& key) {
            return prefs().hasKey(key) ? prefs().getInt(key) : -1;
        };
        if (c.mode > 3) {
            // All four maps are checked, so a deathmatch win cannot slip progress into another
            // mode's map.
            for (int m = 1; m <= 4; ++m) {
                EXPECT_FALSE(prefs().hasKey(keys::mapCompleted(m)));
                EXPECT_FALSE(prefs().hasKey(keys::mapLevelUnlock(m)));
            }
        } else {
            EXPECT_EQ(read(keys::mapLevelUnlock(map)), c.unlock) << c.latest << "," << c.index;
            EXPECT_EQ(read(keys::mapLevelSelected(map)), c.selected) << c.latest << "," << c.index;
            EXPECT_EQ(read(keys::mapCompleted(map)), c.completed) << c.latest << "," << c.index;
        }
        engine.loadScene(0);
        engine.applyPendingLoad();
        engine.frame();
    }
}

// Stored values are outside input: counts read at the int limit stay there, never wrap.
TEST_F(Level, StoredValuesAtTheIntLimitNeverWrap) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    build(1, kMost, 5);
    // One more than the largest 32-bit value, so the level number has to be computed in a wider
    // type than the stored index.
    EXPECT_EQ(s.ui->LevelText->text(), "2147483648");

    // A win of the latest level moves the map's selection on, and keeps it at the limit.
    prefs().setInt(keys::mapLevelSelected(2), kMost);
    // The index goes back to 5 to equal the latest unlock, since only a win of the latest level
    // moves the selection on.
    s.ui->currentLevelIndex = 5;
    s.ui->unlockNextLevel();
    EXPECT_EQ(prefs().getInt(keys::mapLevelSelected(2)), kMost);
    EXPECT_EQ(prefs().getInt(keys::mapLevelUnlock(2)), 6);

    // The skip never selects past the last level.
    prefs().setInt(keys::mapLevelSelected(2), kMost);
    s.ui->skipToNextLvl();
    // Nineteen is the last index of twenty levels, so an oversized selection is brought down to
    // it.
    EXPECT_EQ(prefs().getInt(keys::mapLevelSelected(2)), 19);

    s.ui->healthKits = kMost;  // as read from the store
    s.ui->addOneHealthKit();
    EXPECT_EQ(s.ui->healthKits, kMost);
    EXPECT_EQ(prefs().getInt(keys::HealthKits), kMost);
}

TEST_F(Level, FourthLevelAsksForARatingBeforeTheResult) {
    // Index 3 is the fourth level, counted from zero.
    build(0, 3, 3);
    fightTheLevel();
    s.ui->waitAfterObjectiveCompleted();
    runReal(4.2);
    EXPECT_TRUE(s.shown(UI::RatePanel));
    EXPECT_FALSE(s.shown(UI::LevelCompletePanel));
    // The fallback makes this hold whether the cash key is absent or still at its opening value;
    // either way nothing has been paid while the rating panel waits.
    EXPECT_EQ(prefs().getInt(keys::Cash, kStartCash), kStartCash);

    s.ui->onRateUsNow();
    const auto& urls = engine.service<eng::Device>().openedUrls();
    // An assertion, because reading the first entry of an empty list would be undefined.
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "market://details?id=com.example.shooter");
    EXPECT_EQ(prefs().getInt(keys::Rated), 1);
    EXPECT_FALSE(s.shown(UI::RatePanel));
    // No time is run after the answer: the same call closes the rating, opens the result and pays.
    EXPECT_TRUE(s.shown(UI::LevelCompletePanel));
    EXPECT_EQ(prefs().getInt(keys::Cash), kStartCash + 2850);
}

TEST_F(Level, OtherLevelsAndRatedGamesGoStraightToTheResult) {
    struct Case {
        int index, rated;
    };
    // Indices 2 and 4 are the neighbours of the level that asks, and the last case is that level
    // with the rating already given.
    for (const Case c : {Case{2, 0}, Case{4, 0}, Case{3, 1}}) {
        levelfx::resetRun();
        prefs().setInt(keys::Rated, c.rated);
        build(0, c.index, c.index);
        s.ui->waitAfterObjectiveCompleted();
        runReal(4.2);
        EXPECT_FALSE(s.shown(UI::RatePanel)) << c.index;
        EXPECT_TRUE(s.shown(UI::LevelCompletePanel)) << c.index;
        engine.loadScene(0);
        engine.applyPendingLoad();
        engine.frame();
    }
}

TEST_F(Level, RestartAfterAWinDoesNotCountTowardsTheGift) {
    build(0, 1, 1);
    s.ui->RestartLevelAfterWin();
    engine.frame();
    // Scene numbers are the mode plus 2, so mode 0 loads scene 2, mode 1 scene 3 and mode 2 scene
    // 4. Scene 1 is the menu.
    EXPECT_TRUE(loaded(2));
    EXPECT_TRUE(UI::dontShowGiftProgress);

    // The run is not reset here, so the static flag raised by the restart reaches this second
    // play.
    s = levelfx::buildScene(engine);
    engine.frame();
    s.ui->waitAfterObjectiveCompleted();
    runReal(4.2);
    EXPECT_EQ(UI::playedLevelsForGift, 1);
    // The uncounted win uses the flag up, so it covers one win and not the ones after it.
    EXPECT_FALSE(UI::dontShowGiftProgress);
}

TEST_F(Level, NextLevelGoesThroughTheAdBreak) {
    build(1, 5, 5);
    s.ui->seOnNextBool(true);
    EXPECT_EQ(Ads_Manager::requested, 1);
    EXPECT_EQ(prefs().getInt(keys::IsAdNumber, -1), 0);  // mediation: no app-open after it
    EXPECT_EQ(engine.service<eng::Audio>().volume(), 0.0f);
    EXPECT_TRUE(s.overlay->activeSelf());
    // The break lasts about two seconds: at 1.9 s the scene has not changed, at 2.1 s it has.
    runReal(1.9);
    EXPECT_FALSE(loaded(3));
    runReal(0.2);
    EXPECT_TRUE(loaded(3));
    EXPECT_EQ(prefs().getInt(keys::LevelSelected), 6);
}

TEST_F(Level, AdBreakOnTheSecondNetworkCopiesTheAdNumber) {
    // The configuration is stored before the level is built, so it is in place whenever the level
    // reads it.
    RemoteConfig::setShowOrbixonadbrake(prefs(), true);
    RemoteConfig::setIsAdsnumber(prefs(), 7);
    build(0, 2, 2);
    s.ui->seOnNextBool(true);
    // The configured 7 is carried over here, where the mediated path in the test above writes 0.
    EXPECT_EQ(prefs().getInt(keys::IsAdNumber), 7);
    EXPECT_EQ(Ads_Manager::requested, 1);
}

TEST_F(Level, NextOnTheLastLevelReturnsToTheMapSelection) {
    build(0, 19, 19);
    s.ui->seOnNextBool(true);
    EXPECT_TRUE(s.ui->Mode);
    EXPECT_FALSE(s.ui->onNext);
    s.ui->onClickNextLevel();  // a stray tap on the last level does nothing
    engine.frame();
    // One frame would be enough for a direct load, so this shows that the stray tap started none;
    // the menu arrives only after the break.
    EXPECT_FALSE(loaded(1));
    EXPECT_EQ(prefs().getInt(keys::LevelSelected), 19);
    runReal(2.1);
    EXPECT_TRUE(loaded(1));
    EXPECT_TRUE(UIManager::MapSel);
}

TEST_F(Level, MenuExitsSetTheirReturnTarget) {
    struct Case {
        std::function<void(UI&)> exit;
        bool* flag;
        bool loadoutChecked;
    };
    // Each row pairs an exit with the static flag it must raise. The pointers stay valid across
    // resets because the flags are statics.
    const Case cases[] = {
        {[](UI& ui) { ui.gotToMainMenuLvlSel(); }, &UIManager::LvlSel, true},
        {[](UI& ui) { ui.gotToMainMenuWeaponSel(); }, &UIManager::WeaponSel, false},
        {[](UI& ui) { ui.gotToMainMenuModeSel(); }, &UIManager::MapSel, true},
    };
    for (const Case& c : cases) {
        levelfx::resetRun();
        // A gun that is not owned goes into the slot so that a loadout check leaves a visible
        // trace.
        prefs().setString(keys::slot(0), "HMG");
        prefs().setInt(keys::SelectedGun, 9);
        build(0, 3, 3);
        engine.service<eng::Audio>().setPaused(true);
        c.exit(*s.ui);
        engine.frame();
        EXPECT_TRUE(loaded(1));
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(CountManager::currentEnemies, 0);
        EXPECT_FALSE(engine.service<eng::Audio>().paused());
        // Compares two truths: the exits that check the loadout must have put the AK47 in the
        // slot, and the weapon selection exit must have left HMG there.
        EXPECT_EQ(prefs().getString(keys::slot(0)) == "AK47", c.loadoutChecked);
    }
}

TEST_F(Level, RestartReloadsTheModesScene) {
    build(2, 6, 6);
    UI::autoShoot = true;
    // Sound and time are left stopped, as a pause would leave them, because both outlive the scene
    // and would carry into the reloaded level.
    engine.service<eng::Audio>().setPaused(true);
    engine.time().setTimeScale(0.0f);
    s.ui->onClickRestartLevel();
    engine.frame();
    EXPECT_TRUE(loaded(4));
    EXPECT_FALSE(UI::autoShoot);
    EXPECT_FALSE(engine.service<eng::Audio>().paused());
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(prefs().getInt(keys::LevelSelected), 6);
}

TEST_F(Level, SkipOnTheDefeatPanelLoadsTheNextLevelWithOneMoreUnlocked) {
    videos();
    build(1, 2, 5);
    s.ui->waitAfterObjectiveFailed();
    // Past the roughly three seconds of real time a defeat takes to reach its panel.
    runReal(3.2);
    ASSERT_TRUE(s.shown(UI::LevelFailedPanel));

    // Held so that the reward comes when the test says, after the skip has been asked for.
    videos().hold();
    s.ui->levelskip();
    videos().reward();
    EXPECT_TRUE(s.overlay->activeSelf());
    runReal(2.1);
    EXPECT_TRUE(loaded(3));
    EXPECT_EQ(prefs().getInt(keys::LevelSelected), 3);
    // Skipping index 2 selects 3, but the unlock grows from the latest level, 5 to 6, not from the
    // skipped one.
    EXPECT_EQ(prefs().getInt(keys::mapLevelUnlock(2)), 6);
    EXPECT_FALSE(UI::skip);
    // The defeat had stopped time, so the skip has to start it again for the next level.
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(Level, SkipWithEveryLevelUnlockedStillLoadsTheNextOne) {
    videos();
    build(0, 4, 19);
    videos().hold();
    s.ui->levelskip();
    videos().reward();
    runReal(2.1);
    EXPECT_TRUE(loaded(2));
    EXPECT_EQ(prefs().getInt(keys::LevelSelected), 5);
    // The unlock is already at the last index and stays there, while the selected level still
    // moves from 4 to 5.
    EXPECT_EQ(prefs().getInt(keys::mapLevelUnlock(1)), 19);
    EXPECT_LE(prefs().getInt(keys::mapLevelSelected(1)), 19);
}

TEST_F(Level, SkippingTheLastLevelCompletesTheMap) {
    videos();
    build(3, 19, 19);
    videos().hold();
    s.ui->levelskip();
    videos().reward();
    runReal(2.1);
    // No level follows index 19, so the skip leads to the menu scene, with mode 3 recorded as map
    // 4.
    EXPECT_TRUE(loaded(1));
    EXPECT_EQ(prefs().getInt(keys::mapCompleted(4)), 1);
    EXPECT_TRUE(UIManager::MapSel);
    EXPECT_FALSE(UI::skip);
}

TEST_F(Level, AdBreakLabelRoundsHalvesToEven) {
    build();
    auto& slider = s.overlay->addComponent<eng::ui::Slider>(0.0f, 1.0f, 0.0f);
    auto& text = s.overlay->addComponent<eng::ui::Text>();
    auto* overlay = s.overlay->getComponent<showAD>();
    overlay->loadingSlider = slider;
    overlay->loadingText = text;
    overlay->autoEndSeconds = 0.0f;
    s.overlay->setActive(true);
    // An eighth and three eighths are exact in binary, so 12.5 and 37.5 are true ties: the even
    // neighbours are 12 and 38. Ordinary rounding up would show 13 for the first. The leading
    // std::pair also fixes the element type for the bare braces after it.
    for (const auto& [value, shown] : {std::pair{0.125f, "12"}, {0.375f, "38"}, {1.0f, "100"}}) {
        slider.setValue(value);
        engine.frame();
        EXPECT_EQ(text.text(), shown);
    }
}

TEST_F(Level, ScreenHelpers) {
    build();
    engine.frame();
    s.ui->turnFXEffectsOnOff(true);
    EXPECT_TRUE(s.shown(UI::EffectsPanel));
    s.ui->SetQuality(2);
    EXPECT_EQ(engine.service<eng::Device>().qualityLevel(), 2);
    s.panel(UI::PausePanel).setActive(true);
    s.ui->onClickSettings(UI::PausePanel);
    EXPECT_TRUE(s.shown(UI::LevelFailedPanel));
    EXPECT_FALSE(s.shown(UI::PausePanel));

    auto& a = engine.create("A").addComponent<eng::ui::Button>();
    auto& b = engine.create("B").addComponent<eng::ui::Button>();
    UI::shiftButtonInteractability({a, b}, false);
    EXPECT_FALSE(a.interactable());
    EXPECT_TRUE(b.interactable());

    // These counters are statics, so they are given nonzero values first; otherwise the reset
    // could pass without doing anything.
    TDMController::headShots = 3;
    TDMController::totalKills = 4;
    CountManager::currentEnemies = 2;
    s.ui->ResetEverything();
    EXPECT_EQ(TDMController::headShots + TDMController::totalKills, 0);
    EXPECT_EQ(CountManager::currentEnemies, 0);

    // Buttons reach the controller by operation name.
    auto& pause = engine.create("Pause").addComponent<eng::ui::Button>();
    // The method is reached through its name as text, so a rename of onClickPause has to be
    // carried into such strings too.
    pause.bindOperation(*s.ui, "onClickPause");
    EXPECT_TRUE(pause.click());
    EXPECT_TRUE(s.shown(UI::PausePanel));
}

}  // namespace
