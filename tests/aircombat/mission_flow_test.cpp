// The air-combat scenes as a person meets them, through the built scenes' own wiring: the
// start-up, a pause and its resume, a hit that lands after the win, the locked missions of a
// fresh store and a double tap on a mission.
#include <gtest/gtest.h>

#include <string>

#include "aircombat/ZorvEvents.h"
#include "aircombat/flight/PlayerControl.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/mission/GameController.h"
#include "mission/JoystickMobile.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/aircombat/flight_ui.h"
#include "scenes/aircombat/menu_ui.h"
#include "scenes/aircombat/mission_ui.h"
#include "scenes/build_lists.h"
#include "state/ClassWideState.h"

namespace {

namespace ui = scenes::aircombat::ui;
namespace fui = scenes::aircombat::flight_ui;
namespace mu = scenes::aircombat::menu_ui;

// Plays the built scenes at a fixed 30 frames a second with nothing running between calls, so a
// test's waits are exact frame counts. The class-wide state is reset on both sides of a test
// because the rules and events live in statics that outlast the engine.
class MissionFlow : public ::testing::Test {
protected:
    MissionFlow() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.setFrameTime(1.0 / 30.0);
        engine.setBuildList(scenes::airCombatBuildList());
    }
    ~MissionFlow() override { resetClassWideState(); }

    // Asking for a scene only leaves a load pending. Applying it at once and running one frame
    // means the caller finds the new scene's objects already started.
    void load(const std::string& scene) {
        engine.loadScene(scene);
        engine.applyPendingLoad();
        engine.frame();
    }
    // Counts real time, so the wait also ends while a pause holds the time scale at 0. The 1e-9
    // keeps rounding from adding a frame: 0.5 s is 15 frames, not 16.
    void runFor(double seconds) {
        const double end = engine.time().exactRealtime() + seconds - 1e-9;
        while (engine.time().exactRealtime() < end) {
            engine.frame();
            // A load that a button or the game asked for during the wait is carried out within it.
            engine.applyPendingLoad();
        }
    }
    // The lookup includes inactive objects. A path that does not exist reads as not shown, just
    // like a hidden one.
    bool shown(std::string_view path) {
        auto* o = engine.find(path, true);
        return o && o->activeInHierarchy();
    }
    std::string text(std::string_view path) {
        auto* o = engine.find(path, true);
        auto* t = o ? o->getComponent<eng::ui::Text>() : nullptr;
        // The marker tells a missing label from one that is there but empty.
        return t ? t->text() : "<none>";
    }
    // The result says whether the tap reached something that takes it, which is how the tests
    // recognise a locked mission. The extra frame lets the effect show before the next check.
    bool tap(std::string_view path) {
        const bool hit = eng::ui::tap(engine, path);
        engine.frame();
        return hit;
    }
    // Through the calibration (upright) and, on the first six starts, the tutorial card, then
    // the count-down: the HUD is up and the aircraft flies.
    void startFlying() {
        // A failed ASSERT leaves only this helper, and the test itself goes on after it.
        runFor(0.5);
        ASSERT_TRUE(tap(fui::Mode70));
        ASSERT_TRUE(tap(fui::Start));
        runFor(1.5);
        if (shown(ui::Tutorial)) {
            ASSERT_TRUE(tap(ui::TutorialOk));
        }
        runFor(4.5);
        ASSERT_TRUE(shown(ui::Hud));
    }
    // The menu, through the day's bonus and the shop to the missions.
    void toMissions() {
        load("MainMenu");
        runFor(0.5);
        // The bonus is asked for only when it is up, so the helper can be called again on the same
        // store.
        if (shown(mu::DailyBonus)) {
            ASSERT_TRUE(tap(mu::Days[0]));
        }
        ASSERT_TRUE(tap(mu::Play));
        ASSERT_TRUE(tap(mu::Select));
        runFor(0.5);
        ASSERT_TRUE(shown(mu::Missions));
    }
    // Valid only once a mission scene is loaded, since it goes through the static controller
    // without a null check.
    PlayerControl& aircraft() { return *GameController::Static->PlayerScript; }
    eng::AudioSource* loop(const std::string& name) {
        auto* o = engine.find("SoundController/" + name, true);
        return o ? o->getComponent<eng::AudioSource>() : nullptr;
    }

    eng::Engine engine;
};

TEST_F(MissionFlow, CalibrationThenTheTutorialCardOnTheFirstSixStartsThenTheCountDown) {
    // All seven starts share one store, so the stored count climbs from 1 to 6 and the seventh
    // start, still reading 6, gets no card.
    for (int start = 1; start <= 7; ++start) {
        load("Level02");
        runFor(0.5);
        EXPECT_TRUE(shown(fui::Calibration));
        EXPECT_FALSE(shown(ui::Hud));
        ASSERT_TRUE(tap(fui::Mode30));
        ASSERT_TRUE(tap(fui::Start));
        runFor(1.2);
        EXPECT_EQ(aircraft().selectedMode, 30) << "the calibration's start carries its mode";
        EXPECT_EQ(engine.prefs().getInt("Infocount"), std::min(start, 6)) << "start " << start;
        if (start <= 6) {
            ASSERT_TRUE(shown(ui::Tutorial)) << "start " << start;
            runFor(3.0);
            EXPECT_TRUE(shown(ui::Tutorial)) << "the card waits for its button";
            EXPECT_FALSE(shown(ui::Hud));
            ASSERT_TRUE(tap(ui::TutorialOk));
        }
        EXPECT_FALSE(shown(ui::Tutorial));
        ASSERT_TRUE(shown(ui::CountDown)) << "start " << start;
        EXPECT_EQ(text(ui::CountDownText), "3");
        std::string seen = "3";
        // At most 150 frames, 5 s, so a count-down that sticks fails the check below instead of
        // hanging the test.
        for (int i = 0; i < 150 && shown(ui::CountDown); ++i) {
            engine.frame();
            const std::string now = text(ui::CountDownText);
            // Compares with the last word only: after "3 2" another frame of "2" adds nothing, and
            // "1" makes it "3 2 1". While there is no space yet, rfind gives npos, and npos + 1
            // wraps to 0, so the whole string is compared.
            if (now != seen.substr(seen.rfind(' ') + 1)) seen += " " + now;
        }
        EXPECT_EQ(seen, "3 2 1 GO");
        EXPECT_TRUE(shown(ui::Hud));
        EXPECT_FALSE(shown(fui::Calibration));
        EXPECT_EQ(aircraft().selectedMode, 30) << "the count-down's start leaves the mode";
    }
}

TEST_F(MissionFlow, PauseThenResumeFliesOnWithItsSound) {
    load("Level01");
    startFlying();
    auto& audio = engine.service<eng::Audio>();
    ASSERT_TRUE(loop("BG_MUSIC") && loop("BG_MUSIC")->enabled());
    ASSERT_TRUE(tap(ui::PauseButton));
    EXPECT_TRUE(shown(ui::Pause));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(audio.volume(), 0.0f);
    EXPECT_FALSE(loop("BG_MUSIC")->enabled());
    // Two real seconds pass with the game's clock stopped, and the resume button must still
    // answer.
    runFor(2.0);
    ASSERT_TRUE(tap(ui::ResumeButton));
    EXPECT_FALSE(shown(ui::Pause));
    EXPECT_TRUE(shown(ui::Hud));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(audio.volume(), 1.0f);
    EXPECT_TRUE(loop("BG_MUSIC")->enabled());
    // And it flies: full stick forward moves it.
    auto* stick = engine.find(fui::Stick)->getComponent<JoystickMobile>();
    const glm::vec3 before = aircraft().transform().position();
    // Drags from the stick's rest position by its full range, straight up.
    stick->OnDrag(glm::vec2(stick->m_StartPos) + glm::vec2(0.0f, 1.0f) * static_cast<float>(stick->MovementRange));
    runFor(1.0);
    EXPECT_GT(glm::distance(aircraft().transform().position(), before), 5.0f);
}

TEST_F(MissionFlow, AHitAfterTheWinStillGivesAScoreCardWithButtonsThatPaysWhatItShows) {
    load("Level03");
    startFlying();
    // Seven coins picked up are worth 700 on the card and in the wallet, which the last checks
    // read.
    ZorvEvents::AddCoins.emit(std::int32_t{7});
    // Six turrets down: the objective is met half a second later.
    int downed = 0;
    for (eng::GameObject* o : engine.findAllWithTag("Enemy")) {
        auto* health = o->getComponent<HealthController>();
        // The tag covers more than turrets, so the health state picks them out, and the count
        // stops at the six the objective needs.
        if (downed < 6 && health && health->presentState == HealthStates::Turret && o->activeInHierarchy()) {
            health->ApplyDamageAndUpdateHealth(100.0f);
            ++downed;
        }
    }
    ASSERT_EQ(downed, 6);
    runFor(0.7);
    ASSERT_TRUE(shown(ui::MissionComplete));
    // A missile already in flight lands: more than the aircraft has left.
    auto* own = GameController::Static->playerObj->getComponent<HealthController>();
    own->ApplyDamageAndUpdateHealth(250.0f);
    runFor(0.5);
    // The hit is larger than the health left, yet after the win it must not bring the aircraft
    // down.
    EXPECT_GT(own->health, 0.0f);
    ASSERT_TRUE(tap(ui::TapToContinue));
    // A second hit lands with the score card already opening, and must not swap it for the
    // game-over panel.
    own->ApplyDamageAndUpdateHealth(250.0f);
    runFor(12.0);
    EXPECT_TRUE(shown(ui::ScoreCard));
    EXPECT_FALSE(shown(ui::GameOver));
    EXPECT_TRUE(shown(ui::Star1));
    EXPECT_TRUE(shown(ui::CardButtons));
    EXPECT_EQ(text(ui::CardCoins), " 700  ");
    EXPECT_EQ(engine.prefs().getInt("TotalCurrency"), 700);
    // The stars depend on the health left, so only a minimum of one is required here.
    EXPECT_GE(engine.prefs().getInt("Level03_stars"), 1);
}

TEST_F(MissionFlow, AFreshStoreOpensOnlyMissionOneAndAWinOpensTheNext) {
    toMissions();
    for (int n = 2; n <= 15; ++n) {
        // Pads to two digits: 9 gives "Level09", 10 gives "Level10".
        const std::string path = std::string(mu::Missions) + "/" + (n < 10 ? "Level0" : "Level") + std::to_string(n);
        EXPECT_FALSE(tap(path)) << path << " is locked";
        EXPECT_TRUE(shown(path + "/Lock")) << path;
    }
    EXPECT_FALSE(engine.sceneLoadPending());
    // Mission 1 won: mission 2 opens, mission 3 stays locked.
    engine.prefs().setInt("Level01", 1);
    // Goes through the menu again so that the locks are worked out from the changed store.
    toMissions();
    EXPECT_FALSE(shown(std::string(mu::Missions) + "/Level02/Lock"));
    EXPECT_FALSE(tap(std::string(mu::Missions) + "/Level03"));
    EXPECT_TRUE(tap(std::string(mu::Missions) + "/Level02"));
    // tap() runs a frame but applies no load, so the request is still pending here.
    EXPECT_TRUE(engine.sceneLoadPending());
}

TEST_F(MissionFlow, ADoubleTapOnAMissionLoadsItOnce) {
    // With loads taking half a second, the later taps arrive while the first one's load is still
    // under way.
    engine.setLoadDuration(0.5);
    toMissions();
    const std::string mission1 = std::string(mu::Missions) + "/Level01";
    // Taken after toMissions(), whose own menu load must not count.
    const std::int64_t loads = engine.sceneLoads();
    ASSERT_TRUE(tap(mission1));
    ASSERT_TRUE(tap(mission1));
    runFor(0.1);
    // The result is ignored: whether this late tap still finds the button does not matter, only
    // that it starts no second load.
    eng::ui::tap(engine, mission1);
    runFor(3.0);
    EXPECT_EQ(engine.activeSceneName(), "Level01");
    EXPECT_EQ(engine.sceneLoads(), loads + 1);
}

}  // namespace
