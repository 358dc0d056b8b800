/*
 * Plays through the moment a mission player goes down: the damage rule, the revive offer with its
 * frozen time and countdown, and the ways out by video, refusal, timeout or victory. Health kits,
 * pausing and the staggered restart of soldiers are covered too. The tests hit the player, let
 * real time pass and compare the controller's panels with the player's hit points, the time scale,
 * the sound and the stored values. While an offer is open the time scale is 0, so waiting is done
 * in real seconds. Tests that need the ad videos ask for them before build().
 */
#include <string>
#include <utility>
#include <vector>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "level_fixture.h"
#include "mission/ReviveTimer.h"
#include "mission/VideoRewards.h"
#include "platform/engine/anim/animator.h"
#include "platform/kits/soldier/soldier_health.h"

namespace {

using levelfx::Level;
using UI = InGameUIManager;

using levelfx::hit;

class Revive : public Level {
protected:
    // The player beaten down to the offer.
    void knockDown() {
        // A hit of 30 on 20 points is more than is left, so the mission rule opens the offer and
        // does not kill. It also needs a live enemy, which build() provides by setting the count
        // to 3.
        s.player->setHitPoints(20.0f);
        s.player->applyDamage(hit(30.0f));
        ASSERT_TRUE(s.ui->reviveOfferOpen());
    }

    // Every change of the countdown label, with the real time it showed at.
    std::vector<std::pair<double, std::string>> watchCountdown(double seconds) {
        // Only changes are recorded. The text shown at the start is taken as known, so a label
        // that is still empty adds no entry.
        std::vector<std::pair<double, std::string>> seen;
        const double end = engine.time().exactRealtime() + seconds;
        std::string last = s.ui->reviveTimer->text();
        while (engine.time().exactRealtime() < end) {
            engine.frame();
            if (s.ui->reviveTimer->text() != last) {
                last = s.ui->reviveTimer->text();
                seen.emplace_back(engine.time().exactRealtime(), last);
            }
        }
        return seen;
    }
};

TEST_F(Revive, MissionDamageRule) {
    struct Case {
        float hp, damage, left;
        bool offer;
    };
    const Case cases[] = {
        {30, 40, 1.5f, true},   // more than is left
        {10, 12, 1.5f, true},   // ten or more at ten or less
        {10, 9, 1.0f, true},    // a plain hit, low enough for the offer
        {25, 25, 1.5f, true},   // exactly what is left: never 0
        {1.5f, 1.5f, 1.5f, true},
        {50, 20, 30.0f, false},
        {100, 0, 100.0f, false},
    };
    for (const Case& c : cases) {
        levelfx::resetRun();
        engine.time().setTimeScale(1.0f);  // the scale outlives scenes
        build();
        s.player->setHitPoints(c.hp);
        s.player->applyDamage(hit(c.damage));
        EXPECT_FLOAT_EQ(s.player->hitPoints, c.left) << c.hp << " - " << c.damage;
        EXPECT_FALSE(s.player->dead);
        EXPECT_FLOAT_EQ(s.ui->healthSlide->value(), c.left);
        EXPECT_EQ(s.ui->reviveOfferOpen(), c.offer) << c.hp << " - " << c.damage;
        EXPECT_EQ(s.shown(UI::RevivePanel), c.offer);
        EXPECT_EQ(engine.time().timeScale(), c.offer ? 0.0f : 1.0f);
        // Loading an empty scene removes this round's controller and player before the next round
        // builds its own.
        engine.loadScene(0);
        engine.applyPendingLoad();
        engine.frame();
    }
}

// With no enemy left the hit is still held at 1.5 points, but no offer opens and time runs on. An
// invulnerable player loses nothing, so a hit of 50 opens no offer even with enemies about.
TEST_F(Revive, DownTestNeedsALiveEnemyAndAMission) {
    build();
    CountManager::currentEnemies = 0;
    s.player->setHitPoints(20.0f);
    s.player->applyDamage(hit(30.0f));
    EXPECT_FLOAT_EQ(s.player->hitPoints, 1.5f);
    EXPECT_FALSE(s.ui->reviveOfferOpen());
    EXPECT_EQ(engine.time().timeScale(), 1.0f);

    s.player->invulnerable = true;
    CountManager::currentEnemies = 2;
    s.player->applyDamage(hit(50.0f));
    EXPECT_FLOAT_EQ(s.player->hitPoints, 1.5f);
    EXPECT_FALSE(s.ui->reviveOfferOpen());

    // Outside missions the kit's own death applies.
    EXPECT_FLOAT_EQ(UI::missionDamage(5, 25.0f, 25.0f), 0.0f);
    EXPECT_FLOAT_EQ(UI::missionDamage(5, 25.0f, 10.0f), 15.0f);
}

// Both loops are started by hand first, so that their silence afterwards is the work of going
// down. The sound manager's own source plays the timer clip instead.
TEST_F(Revive, GoingDownFreezesTimeAndStopsTheAmbienceLoop) {
    build();
    s.ambienceLoop->play();
    s.sound->birdsAudioSource->play();
    knockDown();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_FALSE(s.ambienceLoop->isPlaying());
    EXPECT_FALSE(s.sound->birdsAudioSource->isPlaying());
    EXPECT_EQ(s.sound->source->clip(), "timer");
    EXPECT_TRUE(s.sound->source->isPlaying());
}

// After a silent second the label shows 10, then one number a second down to 0, which makes 11
// changes. Label 10 - k is due 1 + k seconds after the fall, so 0 comes at 11 seconds; half a
// frame over one frame is allowed for rounding to frames.
TEST_F(Revive, CountdownShowsTenToZeroInRealTimeThenFails) {
    build();
    fightTheLevel();
    const double downAt = engine.time().exactRealtime();
    knockDown();
    EXPECT_EQ(s.ui->reviveTimer->text(), "");  // the first second is silent
    const auto seen = watchCountdown(12.0);
    ASSERT_EQ(seen.size(), 11u);
    const double frame = engine.frameTime();
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(seen[static_cast<std::size_t>(k)].second, std::to_string(10 - k));
        EXPECT_NEAR(seen[static_cast<std::size_t>(k)].first - downAt, 1.0 + k, 1.5 * frame);
    }
    EXPECT_TRUE(s.ui->levelEnded());
    EXPECT_FALSE(s.sound->source->isPlaying());
    runReal(3.0);
    EXPECT_TRUE(s.shown(UI::LevelFailedPanel));
    // A defeat still pays for the fight. Cash and other rewards give 200 + 450 = 650 of the 1850,
    // and 500 is the balance before the level.
    EXPECT_EQ(prefs().getInt(keys::Cash, 500), 500 + 1850);
}

// The level ends in the same frame in which 0 appears: it is still open at 1, and no further frame
// runs between seeing 0 and the check.
TEST_F(Revive, LevelFailsAtTheMomentZeroShows) {
    build();
    knockDown();
    while (s.ui->reviveTimer->text() != "1") engine.frame();
    EXPECT_FALSE(s.ui->levelEnded());
    while (s.ui->reviveTimer->text() != "0") engine.frame();
    EXPECT_TRUE(s.ui->levelEnded());
}

// No frame runs between the reward and the checks, so the revive has to complete inside the reward
// call: health, time, panel, flags and sound. The flag set before the ad keeps the countdown from
// running on.
TEST_F(Revive, AcceptedAtThreeRestoresTheLevel) {
    videos();
    build();
    knockDown();
    while (s.ui->reviveTimer->text() != "3") engine.frame();
    UI::reviveBtnPressed = true;
    videos().hold();
    s.ui->setReviveBool(true);
    videos().reward();

    EXPECT_FLOAT_EQ(s.player->hitPoints, 100.0f);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(s.shown(UI::RevivePanel));
    EXPECT_FALSE(s.ui->Timerhealth->activeSelf());
    EXPECT_FALSE(UI::Revive);
    EXPECT_FALSE(UI::reviveBtnPressed);
    EXPECT_FALSE(s.sound->source->isPlaying());
    EXPECT_TRUE(engine.log().seen("Revive bool:  True"));
    EXPECT_TRUE(engine.log().seen("Showing revive Ad"));
    // The revive ad goes to the second network by default, so it may be followed.
    EXPECT_EQ(Ads_Manager::rewarded, 1);
    EXPECT_EQ(Ads_Manager::orbixInterstitials, 1);
    EXPECT_EQ(prefs().getInt(keys::IsAdNumber), 1);

    // Fifteen seconds is far more than the three left on the clock, so a countdown that was still
    // alive would have ended the level by now.
    runReal(15.0);
    EXPECT_FALSE(s.ui->levelEnded());
    EXPECT_EQ(s.ui->reviveTimer->text(), "3");
    EXPECT_FALSE(s.shown(UI::LevelFailedPanel));
}

// The remote setting is changed before the ad controller is started. Reading with -1 as the
// default tells a stored 0 from a key that is absent, and the ad that follows is counted on
// mediation this time.
TEST_F(Revive, ReviveAdOnMediationWritesNoAdNumber) {
    RemoteConfig::setIsShoworbixonrevived(prefs(), false);
    videos();
    build();
    knockDown();
    videos().hold();
    s.ui->setReviveBool(true);
    videos().reward();
    EXPECT_EQ(prefs().getInt(keys::IsAdNumber, -1), 0);
    EXPECT_EQ(Ads_Manager::mediationInterstitials, 1);
}

// The refusal comes within the first silent second, so the label is still empty. It must stay
// empty for the whole wait, which is longer than a full countdown.
TEST_F(Revive, RefusedFailsAtOnce) {
    build();
    knockDown();
    s.ui->levelFailed();
    EXPECT_TRUE(s.ui->levelEnded());
    EXPECT_FALSE(s.shown(UI::RevivePanel));
    runReal(3.1);
    EXPECT_TRUE(s.shown(UI::LevelFailedPanel));
    runReal(12.0);  // the stopped countdown stays stopped
    EXPECT_EQ(s.ui->reviveTimer->text(), "");
}

// More hits, or another call for the offer, must not start a second countdown. Two running at once
// could leave one behind after the revive, and it would fail the level later.
TEST_F(Revive, HitsWhileDownKeepOneCountdown) {
    videos();
    build();
    s.player->setHitPoints(20.0f);
    for (int i = 0; i < 3; ++i) s.player->applyDamage(hit(30.0f));  // one frame, three bullets
    ASSERT_TRUE(s.ui->reviveOfferOpen());
    const auto first = s.ui->TimerRoutine;
    s.ui->reviveBeforeFailed();  // the kit calling again
    EXPECT_EQ(s.ui->TimerRoutine, first);

    runReal(5.0);
    s.ui->setReviveBool(true);
    // 5 and 15 seconds together pass the 11 at which the countdown would have reached 0.
    runReal(15.0);
    EXPECT_FALSE(s.ui->levelEnded());
    EXPECT_FALSE(s.shown(UI::LevelFailedPanel));
}

// Accepting an offer hides the countdown object, so the next offer has to show it again and start
// afresh. The second one is left to run out to prove that it really counts.
TEST_F(Revive, SecondOfferInALevelShowsItsCountdownAgain) {
    videos();
    build();
    knockDown();
    videos().hold();
    s.ui->setReviveBool(true);
    videos().reward();
    EXPECT_FALSE(s.ui->Timerhealth->activeSelf());
    knockDown();
    EXPECT_TRUE(s.ui->Timerhealth->activeSelf());
    while (s.ui->reviveTimer->text() != "0") engine.frame();
    EXPECT_TRUE(s.ui->levelEnded());
}

// A ReviveTimer of its own keeps counting after the revive and reaches 0. It may end the level
// only while an offer is open, and here the offer is already closed.
TEST_F(Revive, LeftoverSecondCountdownNeverFailsARevivedLevel) {
    videos();
    build();
    knockDown();
    eng::GameObject& extra = engine.create("ExtraTimer");
    auto& timer = extra.addComponent<ReviveTimer>();
    timer.reviveTimer = engine.create("ExtraCount", extra).addComponent<eng::ui::Text>();
    engine.frame();
    EXPECT_EQ(timer.reviveTimer->text(), "10");  // no silent second
    videos().hold();
    s.ui->setReviveBool(true);
    videos().reward();
    runReal(12.0);
    EXPECT_EQ(timer.reviveTimer->text(), "0");
    EXPECT_FALSE(s.ui->levelEnded());
}

// The counterpart of the test before: the offer is still open when the extra timer reaches 0, so
// the level fails. That happens after about 10 seconds, as this timer has no silent second.
TEST_F(Revive, SecondCountdownFailsAnOpenOffer) {
    build();
    knockDown();
    UI::reviveBtnPressed = true;  // holds the controller's own countdown
    eng::GameObject& extra = engine.create("ExtraTimer");
    auto& timer = extra.addComponent<ReviveTimer>();
    timer.reviveTimer = engine.create("ExtraCount", extra).addComponent<eng::ui::Text>();
    engine.frame();
    runReal(10.1);
    EXPECT_EQ(timer.reviveTimer->text(), "0");
    EXPECT_TRUE(s.ui->levelEnded());
}

// A victory during the offer has to close it and stop its countdown, or the level would be paid
// twice. The 15 seconds cover both the wait for the victory panel and the 11 of a countdown left
// running. The win pays 2850, which is 1000 more than a defeat after the same fight.
TEST_F(Revive, WinUnderTheOfferClosesItAndNeverPaysADefeat) {
    build();
    fightTheLevel();
    knockDown();
    CountManager::currentEnemies = 0;
    s.ui->waitAfterObjectiveCompleted();
    EXPECT_FALSE(s.ui->reviveOfferOpen());
    EXPECT_FALSE(s.shown(UI::RevivePanel));
    engine.time().setTimeScale(1.0f);
    runReal(15.0);
    EXPECT_TRUE(s.shown(UI::LevelCompletePanel));
    EXPECT_FALSE(s.shown(UI::LevelFailedPanel));
    EXPECT_EQ(prefs().getInt(keys::Cash), 500 + 2850);
}

TEST_F(Revive, HealthKitUseAndFullHealth) {
    build();
    auto* rect = s.ui->healthKitBtn->gameObject().getComponent<eng::ui::Rect>();
    auto* pulse = s.ui->healthKitBtn->gameObject().getComponent<eng::Timeline>();
    // Position and scale are moved off their resting values, so the reset after using a kit can be
    // seen.
    rect->setAnchoredPosition({10.0f, 10.0f});
    s.ui->healthKitBtn->transform().setLocalScale(glm::vec3(1.3f));
    pulse->play("Pulse");

    s.ui->addHealthOnClick();  // full health: nothing
    EXPECT_EQ(s.ui->healthKits, 2);
    EXPECT_TRUE(pulse->isPlaying());

    // 100 - 40 leaves 60. One of the two kits fills it to 100, and the new count goes to the store
    // and the label.
    s.player->applyDamage(hit(40.0f));
    s.ui->addHealthOnClick();
    EXPECT_FLOAT_EQ(s.player->hitPoints, 100.0f);
    EXPECT_FLOAT_EQ(s.ui->healthSlide->value(), 100.0f);
    EXPECT_EQ(s.ui->healthKits, 1);
    EXPECT_EQ(prefs().getInt(keys::HealthKits), 1);
    EXPECT_EQ(s.ui->kits->text(), "1");
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(-251.5f, 50.0f));
    EXPECT_EQ(rect->scale(), glm::vec3(1.0f));

    s.player->setHitPoints(99.5f);  // above 99 counts as full
    s.ui->addHealthOnClick();
    EXPECT_EQ(s.ui->healthKits, 1);
}

// With no kit left the button opens an offer and freezes time and sound. The kit arrives only with
// the reward, which also closes the offer and sets time and sound running again.
TEST_F(Revive, NoKitsLeftOffersOneForAVideo) {
    videos();
    build();
    s.ui->healthKits = 0;
    s.player->applyDamage(hit(40.0f));
    s.ui->addHealthOnClick();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(engine.service<eng::Audio>().paused());
    EXPECT_TRUE(s.shown(UI::HealthKitOfferPanel));
    EXPECT_TRUE(s.shown(UI::EffectsPanel));

    videos().hold();
    s.ui->showAdToAddHealthKit();
    EXPECT_EQ(s.ui->healthKits, 0);  // nothing before the video pays
    videos().reward();
    EXPECT_EQ(s.ui->healthKits, 1);
    EXPECT_EQ(prefs().getInt(keys::HealthKits), 1);
    EXPECT_FALSE(UI::healthKitRewardAd);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(engine.service<eng::Audio>().paused());
    EXPECT_FALSE(s.shown(UI::HealthKitOfferPanel));
    EXPECT_FALSE(s.shown(UI::EffectsPanel));
    EXPECT_FLOAT_EQ(s.player->hitPoints, 60.0f);  // the kit is stocked, not used
}

// No scene is built here, so there is no controller to receive the kit. The pending flag therefore
// stays set for a later grant, while the revive flag is cleared.
TEST_F(Revive, GrantWithoutAControllerKeepsTheRewardPending) {
    UI::healthKitRewardAd = true;
    UI::reviveBtnPressed = true;
    EXPECT_EQ(VideoRewards::checkVideoBasedRewards(), VideoRewards::Granted::None);
    EXPECT_TRUE(UI::healthKitRewardAd);
    EXPECT_FALSE(UI::reviveBtnPressed);
}

TEST_F(Revive, PauseAndResume) {
    build();
    eng::GameObject& soldier = engine.create("Soldier");
    soldier.addComponent<kit::SoldierHealth>();
    auto& animator = soldier.addComponent<eng::Animator>();
    animator.play("Aim");
    s.sound->musicSource->play();
    engine.frame();

    s.ui->onClickPause();
    EXPECT_TRUE(s.shown(UI::PausePanel));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    // A far plane of 0.1 leaves the camera almost nothing to draw behind the pause panel. The old
    // distance of 300 has to come back on resume.
    EXPECT_FLOAT_EQ(s.camera->farClip(), 0.1f);
    EXPECT_FALSE(s.sound->musicSource->isPlaying());
    EXPECT_FALSE(s.shown(UI::EffectsPanel));  // a low device gets no effects layer

    // Silenced by hand, so the full volume afterwards can only come from resuming.
    engine.service<eng::Audio>().setVolume(0.0f);
    s.ui->onClickResume(UI::PausePanel);
    EXPECT_FALSE(s.shown(UI::PausePanel));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(s.camera->farClip(), 300.0f);
    EXPECT_EQ(engine.service<eng::Audio>().volume(), 1.0f);
    EXPECT_TRUE(s.sound->musicSource->isPlaying());
    EXPECT_EQ(animator.state(), "Idle");  // the soldiers were staggered back into motion
}

// The device level is set before build() so that it is in place when the scene starts. On level 3
// the effects panel comes and goes with the pause panel.
TEST_F(Revive, EffectsLayerOnStrongDevices) {
    deviceInfo::deviceLevel = 3;
    build();
    s.ui->onClickPause();
    EXPECT_TRUE(s.shown(UI::EffectsPanel));
    s.ui->onClickResume(UI::PausePanel);
    EXPECT_FALSE(s.shown(UI::EffectsPanel));
}

// Soldiers are restarted only when the scale goes to 1. At 0.5 the animator keeps its Aim state,
// and at 1 it is put back to Idle.
TEST_F(Revive, SetTimeScaleStaggersOnlyWhenPlaying) {
    build();
    eng::GameObject& soldier = engine.create("Soldier");
    soldier.addComponent<kit::SoldierHealth>();
    auto& animator = soldier.addComponent<eng::Animator>();
    engine.frame();
    animator.play("Aim");
    s.ui->setTimeScale(0.5f);
    EXPECT_EQ(animator.state(), "Aim");
    s.ui->setTimeScale(1.0f);
    EXPECT_EQ(animator.state(), "Idle");
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

}  // namespace
