/*
 * Plays enemy waves from scene construction to the last kill and checks which wave tables and
 * stored level numbers are refused. The flow tests build a scene through start, let the spawn
 * delay pass, then kill soldiers one by one and compare the scene's soldier list with the static
 * counters of CountManager, TDMController and SpawnController. The parameterized tests feed
 * unplayable input and expect one logged line and no enemies. Preferences, mode and names have to
 * be set before the scene is built, and a frame has to run before its soldiers are read.
 */
#include <cstdint>
#include <limits>
#include <set>

#include "fixture.h"
#include "mission/WaveTables.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/nav/nav_agent.h"
#include "state/PrefKeys.h"

namespace {

using fixture::Mission;

// Four points lie 10 units from the origin and the last about 28 away; there are fewer points than
// soldiers in the largest wave below.
const std::vector<glm::vec3> kNearPoints = {
    {10, 0, 0}, {-10, 0, 0}, {0, 0, 10}, {0, 0, -10}, {20, 0, 20}};

class WaveFlow : public Mission {
protected:
    // waveEnemies is the size of the whole wave, enemyToSpawn the number that appears together at
    // the start. The frame brings the controllers up, so the soldiers exist on return but are
    // still hidden.
    fixture::WaveScene start(int waveEnemies, int enemyToSpawn) {
        NamesManager::setResource("Ace,Bolt,Cobra,Dagger");
        auto s = fixture::buildWaveScene(engine, fixture::tables(waveEnemies, enemyToSpawn),
                                         kNearPoints);
        engine.frame();
        return s;
    }
    // The assertion leaves only this helper when nobody is alive; the calling test carries on. The
    // frame afterwards lets the kill take effect, such as bringing out a replacement.
    void killOne(const fixture::WaveScene& s) {
        kit::SoldierHealth* h = fixture::firstAlive(*s.waves);
        ASSERT_NE(h, nullptr);
        h->kill();
        engine.frame();
    }
};

TEST_F(WaveFlow, EightSoldiersThreeAtTheStartOneMorePerKill) {
    auto s = start(8, 3);
    ASSERT_EQ(s.waves->enemies.size(), 8u);
    EXPECT_EQ(fixture::shown(*s.waves), 0);
    EXPECT_EQ(CountManager::currentEnemies, 8);
    EXPECT_EQ(TDMController::requiredKills, 8);

    // The first group appears between 1.4 and 1.6 seconds, so the delay is checked from both
    // sides.
    runSeconds(1.4);
    EXPECT_EQ(fixture::shown(*s.waves), 0);
    runSeconds(0.2);
    EXPECT_EQ(fixture::shown(*s.waves), 3);
    for (const auto& e : s.waves->enemies) {
        if (e->activeSelf()) {
            EXPECT_TRUE(e->getComponent<eng::NavAgent>()->enabled());
        }
    }

    // Shown includes the fallen, alive does not. After kill 1 there are 4 shown and 3 alive; after
    // kill 5 all 8 are shown and the reserve is used up, so later kills shrink the number alive.
    for (int kill = 1; kill <= 5; ++kill) {
        killOne(s);
        EXPECT_EQ(fixture::shown(*s.waves), 3 + kill) << "kill " << kill;
        EXPECT_EQ(fixture::alive(*s.waves), 3) << "kill " << kill;
    }
    EXPECT_EQ(SpawnController::currentEnemyCounter, 8);
    killOne(s);
    killOne(s);
    EXPECT_EQ(fixture::alive(*s.waves), 1);
    EXPECT_EQ(CountManager::currentEnemies, 1);
    EXPECT_FALSE(s.actionCam->activeSelf());

    kit::SoldierHealth* last = fixture::firstAlive(*s.waves);
    ASSERT_NE(last, nullptr);
    // Taken before the kill, because the camera target must end up exactly where the last soldier
    // stood.
    const glm::vec3 fell = last->transform().position();
    killOne(s);
    EXPECT_EQ(CountManager::currentEnemies, 0);
    EXPECT_EQ(TDMController::currentKills, 8);
    EXPECT_TRUE(TDMController::objectiveCompleted);
    EXPECT_TRUE(s.actionCam->activeSelf());
    EXPECT_EQ(s.target->transform().position(), fell);
}

TEST_F(WaveFlow, AllOnTheFieldWhenEveryoneSpawnsAtOnce) {
    auto s = start(4, 4);
    runSeconds(1.6);
    EXPECT_EQ(fixture::shown(*s.waves), 4);
    killOne(s);
    EXPECT_EQ(fixture::shown(*s.waves), 4);
    EXPECT_EQ(fixture::alive(*s.waves), 3);
    EXPECT_EQ(SpawnController::currentEnemyCounter, 4);
}

TEST_F(WaveFlow, UniformsAlternateAndNamesWrap) {
    auto s = start(6, 3);
    // The soldiers are still hidden here; uniforms are given out by list position, even ones a and
    // odd ones b.
    for (std::size_t i = 0; i < s.waves->enemies.size(); ++i) {
        auto* body = s.waves->enemies[i]->getComponentInChildren<eng::Renderer>(true);
        EXPECT_EQ(body->materials()[1].texture, i % 2 ? "uniform_b" : "uniform_a") << i;
    }
    runSeconds(1.6);
    // The kill brings out the fourth soldier. With three names in the list, index 3 wraps to name
    // 0, while index 2 still has name 2.
    killOne(s);
    ASSERT_EQ(s.waves->names.size(), 3u);
    EXPECT_EQ(s.waves->enemies[3]->name(), s.waves->names[0]);
    EXPECT_EQ(s.waves->enemies[2]->name(), s.waves->names[2]);
}

TEST_F(WaveFlow, SecondToLastSoldierIsMarkedForTheCamera) {
    auto s = start(3, 3);
    runSeconds(1.6);
    kit::SoldierHealth* first = fixture::firstAlive(*s.waves);
    // No frame runs between a kill and its check, so the mark must be set during the kill itself.
    // The first kill leaves two soldiers and no mark, the second leaves one and sets it.
    first->kill();
    EXPECT_FALSE(first->actionCam);
    kit::SoldierHealth* second = fixture::firstAlive(*s.waves);
    second->kill();
    EXPECT_TRUE(second->actionCam);
}

TEST_F(WaveFlow, KillHandlerRunsOncePerSoldier) {
    auto s = start(3, 3);
    runSeconds(1.6);
    kit::SoldierHealth* h = fixture::firstAlive(*s.waves);
    // A blast and a bullet in the same frame.
    kit::Damage blast;
    // Two blasts, a direct kill and a repeated signal all hit one soldier, yet the enemies go from
    // 3 to 2 and the kills from 0 to 1.
    blast.amount = 500.0f;
    blast.grenade = true;
    h->takeDamage(blast, false);
    h->takeDamage(blast, false);
    h->kill();
    // Even a hook reached twice counts once.
    h->onKilled.emit(*h, blast);
    EXPECT_EQ(CountManager::currentEnemies, 2);
    EXPECT_EQ(TDMController::currentKills, 1);
}

TEST_F(WaveFlow, HeadShotsPayAndShowTheIcon) {
    auto s = start(3, 3);
    eng::GameObject& iconHolder = engine.create("HeadShotIcon");
    auto& icon = iconHolder.addComponent<HeadShotIcon>();
    icon.headshotUi = {"HS", [](eng::Engine& e) -> eng::GameObject& { return e.create("HS"); }};
    runSeconds(1.6);

    kit::SoldierHealth* h = fixture::firstAlive(*s.waves);
    kit::Damage shot;
    shot.amount = 1.0f;
    // Of the three hits only the first counts: the second is to the head but with a melee weapon,
    // the third is not to the head. Hence one head shot, one reward of 150, one sound and one
    // icon.
    h->takeDamage(shot, true);
    kit::Damage knife = shot;
    knife.melee = true;
    h->takeDamage(knife, true);
    h->takeDamage(shot, false);

    EXPECT_EQ(TDMController::headShots, 1);
    EXPECT_EQ(s.ui->otherRewards, 150);
    EXPECT_EQ(engine.service<eng::Audio>().playedCount("headshot"), 1);
    EXPECT_EQ(iconHolder.transform().childCount(), 1);
    runSeconds(3.1);
    EXPECT_EQ(iconHolder.transform().childCount(), 0);
}

TEST_F(WaveFlow, DeathmatchKillsCountNoMissionKill) {
    LevelAndModeHandler::currentMode = 4;
    NamesManager::setResource("Ace");
    // In this mode empty tables are accepted and simply produce no soldiers.
    auto s = fixture::buildWaveScene(engine, {}, kNearPoints);
    engine.frame();
    EXPECT_TRUE(s.waves->tablesAccepted());
    EXPECT_TRUE(s.waves->enemies.empty());
    // A bot of the match's enemy team, as the match controller would spawn it.
    eng::GameObject& bot = fixture::soldierTemplate().build(engine);
    auto* h = bot.getComponent<kit::SoldierHealth>();
    h->onKilled.connect([&](kit::SoldierHealth& dead, const kit::Damage& d) {
        s.waves->onEnemyKilled(dead, d);
    });
    // No wave has filled the counters, so they are set by hand. The kill must lower the enemies
    // from 4 to 3 and leave the mission kills alone.
    CountManager::currentEnemies = 4;
    TDMController::requiredKills = 4;
    h->kill();
    EXPECT_EQ(CountManager::currentEnemies, 3);
    EXPECT_EQ(TDMController::currentKills, 0);
    EXPECT_FALSE(s.actionCam->activeSelf());
}

struct BadTable {
    // Also becomes the test's name, so it must differ from case to case.
    const char* what;
    std::vector<LevelWavesDetails> levels;
};

class RejectedTables : public Mission, public ::testing::WithParamInterface<BadTable> {};

TEST_P(RejectedTables, LogOneErrorAndLeaveForTheMenu) {
    eng::BuildList list;
    // The position in the list is the scene index: the mission is 2, and the menu that a refusal
    // leads to is 1.
    list.add("Splash", [](eng::Engine&) {});
    list.add("Menu", [](eng::Engine&) {});
    list.add("Mission", [&](eng::Engine& e) {
        fixture::buildWaveScene(e, GetParam().levels, kNearPoints);
    });
    engine.setBuildList(std::move(list));
    engine.prefs().setInt(keys::LevelSelected, 0);
    engine.loadScene(2);
    engine.applyPendingLoad();
    EXPECT_EQ(errorLines("Wave tables"), 1);
    engine.runFrames(3);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(CountManager::currentEnemies, 0);
    // Counted again after three frames, so a refused controller may not repeat its error while the
    // scene is being left.
    EXPECT_EQ(errorLines("Wave tables"), 1);
}

std::vector<LevelWavesDetails> withFirst(::Waves wave) {
    auto levels = fixture::tables(5, 2);
    levels[0].LevelWaves = {wave};
    return levels;
}

std::vector<LevelWavesDetails> emptyLevel() {
    auto levels = fixture::tables(5, 2);
    // Level 0 is the one selected, so this is refused only if the levels not being played are
    // checked too.
    levels[7].LevelWaves.clear();
    return levels;
}

std::vector<LevelWavesDetails> nineteenLevels() {
    auto levels = fixture::tables(5, 2);
    levels.pop_back();
    return levels;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RejectedTables,
    ::testing::Values(BadTable{"more to spawn than soldiers", withFirst({"W", 3, 5})},
                      BadTable{"nobody to spawn", withFirst({"W", 3, 0})},
                      BadTable{"no soldiers", withFirst({"W", 0, 0})},
                      BadTable{"a level without waves", emptyLevel()},
                      BadTable{"nineteen levels", nineteenLevels()}),
    [](const auto& tc) {
        std::string name = tc.param.what;
        // Test names may hold letters, digits and underscores but no spaces: "no soldiers" becomes
        // "no_soldiers".
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(WaveTables, AcceptsPlayableTables) {
    EXPECT_FALSE(checkWaveTables(fixture::tables(8, 3)).has_value());
    // The upper limit: spawning the whole wave at once is still playable.
    EXPECT_FALSE(checkWaveTables(fixture::tables(4, 4)).has_value());
}

// Stored values are outside input: any level index is refused with a readable line.
struct StoredLevel {
    // Counted from zero, while the line counts from one, so 25 is reported as level 26. At the
    // largest 32-bit value the sum no longer fits 32 bits and needs a wider type.
    std::int32_t stored;
    const char* line;
};

class StoredLevelBeyondTheTables : public Mission, public ::testing::WithParamInterface<StoredLevel> {};

TEST_P(StoredLevelBeyondTheTables, IsRejectedWithOneLine) {
    engine.prefs().setInt(keys::LevelSelected, GetParam().stored);
    auto s = fixture::buildWaveScene(engine, fixture::tables(5, 2), kNearPoints);
    engine.frame();
    EXPECT_FALSE(s.waves->tablesAccepted());
    EXPECT_EQ(errorLines(GetParam().line), 1);
    EXPECT_TRUE(s.waves->enemies.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Mission, StoredLevelBeyondTheTables,
    ::testing::Values(StoredLevel{25, "Wave tables: no level 26"}, StoredLevel{-1, "Wave tables: no level 0"},
                      StoredLevel{std::numeric_limits<std::int32_t>::max(), "Wave tables: no level 2147483648"},
                      StoredLevel{std::numeric_limits<std::int32_t>::min(), "Wave tables: no level -2147483647"}));

}  // namespace
