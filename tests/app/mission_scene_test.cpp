#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/script.h"
#include "app/session.h"
#include "menu/SoundMananger.h"
#include "menu/ZorvResolutionManager.h"
#include "menu/deviceInfo.h"
#include "mission/CamAndWeapAnims.h"
#include "mission/InGameUIManager.h"
#include "mission/JoysticInputs.h"
#include "mission/MultiDimensionalInt.h"
#include "mission/MultiDimensionalWeapons.h"
#include "mission/TDMController.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/device.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/anim/renderer.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/fps_walker.h"
#include "platform/engine/physics/character_controller.h"
#include "platform/kits/fps/player_weapons.h"
#include "scenes/mission_scene.h"
#include "scenes/mission_ui.h"
#include "scenes/tables/guns.h"
#include "scenes/tables/wave_tables.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

namespace {

namespace ui = scenes::ui;

// The real mission scenes, played in this process so the test can look inside them.
class MissionScene : public ::testing::Test {
protected:
    void start(int level, int memoryMb = 4096, std::vector<std::string> sets = {}, int mode = 0) {
        runner::Options o;
        o.mode = mode;
        o.sets = std::move(sets);
        o.store = ":memory:";
        o.quiet = true;
        o.level = level;
        o.memoryMb = memoryMb;
        session = std::make_unique<runner::Session>(o);
        session->bootGameplay();
    }
    eng::Engine& engine() { return session->engine(); }
    eng::Audio& audio() { return engine().service<eng::Audio>(); }

    // The automatic player fights until the test is satisfied or the time is up.
    template <class Done>
    void autoplay(double skill, Done done, double seconds = 120.0) {
        runner::AutoPlayer player(*session, skill, 1);
        const double end = session->simSeconds() + seconds;
        while (!done() && session->simSeconds() < end) {
            player.think();
            session->frame();
        }
        player.release();
    }
    void tap(std::string_view path) {
        ASSERT_TRUE(eng::ui::tap(engine(), path)) << path;
        session->frame();
    }
    void waitReal(double seconds) {
        for (double t = 0.0; t < seconds; t += engine().frameTime()) session->frame();
    }
    std::string text(std::string_view path) {
        eng::GameObject* o = engine().find(path, true);
        auto* label = o ? o->getComponent<eng::ui::Text>() : nullptr;
        return label ? label->text() : "(no label at " + std::string(path) + ")";
    }
    bool shown(std::string_view path) { return runner::AutoPlayer::shown(engine(), path); }
    void play(const std::string& script) {
        const auto failure = runner::Script::parse(script, "test").run(*session);
        ASSERT_EQ(failure, "");
    }

    std::unique_ptr<runner::Session> session;
};

TEST_F(MissionScene, DefeatPanelShowsEveryResultLabel) {
    start(4);
    // A few kills first, so the labels have something to show, then the player stands.
    autoplay(1.0, [] { return TDMController::totalKills >= 2; });
    ASSERT_GE(TDMController::totalKills, 2);
    autoplay(0.0, [this] { return shown(ui::Panels[InGameUIManager::RevivePanel]); }, 300.0);
    ASSERT_TRUE(shown(ui::Panels[InGameUIManager::RevivePanel]));
    tap(ui::ReviveDecline);
    waitReal(3.5);
    ASSERT_TRUE(shown(ui::Panels[InGameUIManager::LevelFailedPanel]));

    const auto* controller = InGameUIManager::instance.get();
    ASSERT_NE(controller, nullptr);
    const int paid = controller->TotalRwrd;
    EXPECT_EQ(paid, 100 * TDMController::totalKills + controller->otherRewards +
                        controller->pickUpCash);
    EXPECT_EQ(engine().prefs().getInt(keys::Cash), 500 + paid);
    EXPECT_EQ(text("Canvas/LevelFailed/Kills"), std::to_string(100 * TDMController::currentKills));
    EXPECT_EQ(text("Canvas/LevelFailed/HeadShotBonus"),
              std::to_string(150 * TDMController::headShots));
    EXPECT_EQ(text("Canvas/LevelFailed/HeadShots"), eng::pad2(TDMController::headShots));
    EXPECT_EQ(text("Canvas/LevelFailed/LevelReward"), std::to_string(controller->LvlReward));
    EXPECT_EQ(text("Canvas/LevelFailed/TotalReward"), std::to_string(paid));
}

// Each exit turns the volume down for its ad break; the level after it plays at full volume
// with the stored switches applied.
// Whoever walks to the edge of the ground stops there rather than falling for ever, on a
// mission map and on a deathmatch map alike.
TEST_F(MissionScene, TheEdgeOfTheMapHoldsThePlayer) {
    for (const int mode : {0, 4}) {
        SCOPED_TRACE(mode);
        start(0, 4096, {}, mode);
        waitReal(0.5);
        auto* fps = engine().findObjectOfType<kit::FPSPlayer>();
        ASSERT_NE(fps, nullptr);
        auto* walker = fps->gameObject().getComponent<kit::FPSWalker>();
        eng::CharacterController* body = walker ? walker->controller() : nullptr;
        ASSERT_NE(body, nullptr);
        const glm::vec3 start = fps->gameObject().transform().position();
        for (int i = 0; i < 600; ++i) {  // ten seconds of walking west, further than any map is wide
            body->move({-0.5f, 0.0f, 0.0f});
            session->frame();
        }
        const glm::vec3 end = fps->gameObject().transform().position();
        EXPECT_LT(end.x, start.x - 5.0f) << "it walked";
        EXPECT_GT(end.y, start.y - 1.0f) << "it stands on the ground at the edge, x " << end.x;
        session.reset();
        resetClassWideState();
    }
}

TEST_F(MissionScene, TheLevelAfterAnExitIsNotMuted) {
    struct Exit {
        const char* name;
        const char* toTheBreak;
        const char* afterIt;
    };
    const Exit exits[] = {
        {"next level", "autoplay until victory 300\ntap Canvas/LevelComplete/Next\n",
         "wait real 3\nexpect scene Mission1\nexpect pref LEVEL_SELECTED 1\n"},
        // The skip's ad break leaves the volume as it was: here, as the next level left it.
        {"skip after next level",
         "autoplay until victory 300\ntap Canvas/LevelComplete/Next\n",
         "wait real 3\nskill 0\nautoplay until revive 300\ntap Canvas/Revive/Decline\n"
         "wait real 3.5\ntap Canvas/LevelFailed/Skip\nwait ad\nwait real 3\nexpect scene Mission1\n"
         "expect pref LEVEL_SELECTED 2\n"},
        {"menu", "autoplay until victory 300\ntap Canvas/LevelComplete/Menu\n",
         "wait real 3\nexpect scene MainMenu\nload Mission1\nwait 1\n"},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.name);
        // Music off, effects on, on a store past its first run.
        start(0, 4096, {"CASH=500", "MUSIC=1"});
        play(exit.toTheBreak);
        EXPECT_EQ(audio().volume(), 0.0f);
        play(exit.afterIt);
        EXPECT_EQ(audio().volume(), 1.0f);
        EXPECT_EQ(audio().mixerFloat(SoundMananger::MusicMixerParameter), -80.0f);
        EXPECT_EQ(audio().mixerFloat(SoundMananger::EffectsMixerParameter), 0.0f);
    }
}

// The stored quality is the device's class; the run's first scene then sets the engine's level
// by the resolution manager's own memory rule.
TEST_F(MissionScene, FirstRunStraightIntoAMissionKeepsTheDevicesQuality) {
    for (const int mb : {2000, 3000, 8000}) {
        start(0, mb);
        session->frame();
        EXPECT_EQ(engine().prefs().getInt(keys::Quality), deviceInfo::qualityFor(mb)) << mb;
        EXPECT_EQ(engine().service<eng::Device>().qualityLevel(),
                  ZorvResolutionManager::qualityFor(mb)) << mb;
        EXPECT_EQ(engine().prefs().getInt(keys::Cash), 500) << "the first run was set up";
    }
}

TEST_F(MissionScene, HitsAndReloadsAreHeard) {
    start(19);
    const auto* fps = engine().findObjectOfType<kit::FPSPlayer>();
    ASSERT_NE(fps, nullptr);
    autoplay(1.0, [] { return InGameUIManager::instance && InGameUIManager::instance->levelEnded(); });
    ASSERT_GE(fps->hitsTaken(), 1);
    int hitSounds = 0, reloads = 0;
    for (const auto& played : audio().played()) {
        if (played.clip.rfind("hit_", 0) == 0) {
            ++hitSounds;
            EXPECT_EQ(played.source, "SoundManager/Hit" + played.clip.substr(4));
            EXPECT_FALSE(played.oneShot);
        }
        if (played.clip == "reload") {
            ++reloads;
            EXPECT_EQ(played.source, "SoundManager/Effects");
            EXPECT_TRUE(played.oneShot);
        }
        EXPECT_NE(played.source, "SoundManager/Loops") << played.clip;
    }
    EXPECT_GE(hitSounds, 1);
    EXPECT_LE(hitSounds, fps->hitsTaken()) << "at most one hit sound a hit, throttled";
    EXPECT_GE(reloads, 1);
    for (const auto& source : SoundMananger::instance->audioSources) {
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->loop()) << "a hit sound plays whole, once";
    }
}

}  // namespace

namespace {

// The last level has no next one: after a win there only the other ways out are on the panel.
TEST_F(MissionScene, LastLevelWinOffersNoNextLevel) {
    start(19, 4096, {"CASH=500"});
    play("autoplay until victory 300\nwait real 1\n");
    ASSERT_TRUE(shown(ui::Panels[InGameUIManager::LevelCompletePanel]));
    EXPECT_FALSE(shown(ui::NextLevel));
    EXPECT_TRUE(shown(ui::WinToMenu));
    EXPECT_EQ(eng::ui::probeTap(engine(), ui::NextLevel), eng::ui::TapResult::Inactive);
    play("tap Canvas/LevelComplete/Menu\nwait real 3\nexpect scene MainMenu\n");
}

// What the weapon kit and spawner views read is filled in from the level's own tables.
TEST_F(MissionScene, GunsAndWavesCarryTheirKitData) {
    start(3);
    const auto* weapons = engine().findObjectOfType<kit::PlayerWeapons>();
    ASSERT_NE(weapons, nullptr);
    int guns = 0;
    for (const auto& object : weapons->weaponOrder) {
        auto* pieces = object ? object->getComponent<MultiDimensionalWeapons>() : nullptr;
        if (!pieces) continue;
        ++guns;
        EXPECT_EQ(pieces->weaponObject.get(), object.get());
        ASSERT_TRUE(pieces->muzzleFlashRenderer && pieces->muzzleSmokePos && pieces->shellEjectPos);
        EXPECT_FALSE(pieces->muzzleFlashRenderer->enabled());
        EXPECT_NE(object->getComponent<CamAndWeapAnims>(), nullptr);
    }
    EXPECT_EQ(guns, static_cast<int>(scenes::armouryGuns().size()));

    const auto* counts = engine().findObjectOfType<MultiDimensionalInt>();
    ASSERT_NE(counts, nullptr);
    const auto waves = scenes::missionWaves(1);  // a copy: the table is built on each call
    const auto& level = waves.at(3).LevelWaves;
    ASSERT_EQ(counts->NpcCounts.size(), level.size());
    for (std::size_t i = 0; i < level.size(); ++i) {
        EXPECT_EQ(counts->NpcCounts[i], level[i].waveEnemies);
        EXPECT_EQ(counts->NpcLoads[i], level[i].enemyToSpawn);
    }
    ASSERT_EQ(counts->NpcTypes.size(), 1u);
    EXPECT_TRUE(counts->NpcTypes.front());
    EXPECT_EQ(engine().findObjectOfType<JoysticInputs>(), nullptr) << "a developer's switch";

    // The ledge's edge sits clear of its own block: nothing switches the climb on at the start.
    for (int i = 0; i < 30; ++i) session->frame();
    eng::GameObject* climb = engine().find("EdgeClimb/ClimbVolume", true);
    ASSERT_NE(climb, nullptr);
    EXPECT_FALSE(climb->getComponent<eng::BoxCollider>()->enabled());
}

TEST(MissionSceneOptions, StickDiagnosticsLogOnlyWhenAsked) {
    for (const bool asked : {false, true}) {
        resetClassWideState();
        eng::Engine engine;
        engine.log().setSink(eng::Log::silent());
        {
            auto batch = engine.batch();
            scenes::buildMissionScene(engine, 1, {.stickDiagnostics = asked});
        }
        engine.input().setAxis("Vertical", 0.25f);
        engine.frame();
        int lines = 0;
        for (const auto& line : engine.log().lines())
            lines += line == "joyStic Input Value Vertical0.25";
        EXPECT_EQ(lines, asked ? 1 : 0) << asked;
    }
    resetClassWideState();
}

}  // namespace
