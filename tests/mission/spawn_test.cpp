/*
 * Checks SpawnManager in scenes built by hand: the draw of enemy points, the rotation of player
 * points, arming from saved slots, the scope zoom, the match respawn and the weather panels. A
 * test wires a manager to a new player, sets the static mode and counters it depends on, calls one
 * entry point and reads the result from the scene, the prefs or the log. The counters are static
 * and outlive a manager, which is what lets one test follow a rotation across several scenes.
 */
#include <algorithm>

#include "ads/Ads_Manager.h"
#include "aircombat/MatrixBlender.h"
#include "fixture.h"
#include "mission/ExtendedBehavior.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/renderer.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/engine/device/device.h"
#include "platform/engine/ui/slider.h"
#include "state/PrefKeys.h"

namespace {

using fixture::Mission;

class Spawns : public Mission {
protected:
    // Each call makes another player and repoints the fixture's player at it, so checks made after
    // a second call look at the newest one. The batch stays open until the return, so the
    // manager's links are set before it closes.
    SpawnManager& manager(const std::vector<glm::vec3>& enemyPoints) {
        auto batch = engine.batch();
        eng::GameObject& p = engine.create("Player");
        p.setTag("Player");
        player = &p.addComponent<kit::FPSPlayer>();
        eng::GameObject& o = engine.create("Spawner");
        auto& m = o.addComponent<SpawnManager>();
        m.player = *player;
        for (const glm::vec3& at : enemyPoints) {
            eng::GameObject& point = engine.create("EnemySpawn");
            point.transform().setPosition(at);
            m.spawnPoints.emplace_back(point);
        }
        return m;
    }
    kit::FPSPlayer* player = nullptr;
};

TEST_F(Spawns, DrawsStayNearTheWalkingPlayerAndNeverRepeat) {
    // A road of points every 15 units; the player walks along it.
    std::vector<glm::vec3> road;
    // The points span x 0 to 435 and the walk ends at 1.4 * 299 = 418.6. At least four points lie
    // within 50 units at each step (0, 15, 30 and 45 at the start), so leaving out the previous
    // one never empties the choice.
    for (int i = 0; i < 30; ++i) road.emplace_back(15.0f * static_cast<float>(i), 0.0f, 0.0f);
    SpawnManager& m = manager(road);
    int previous = -1;
    for (int step = 0; step < 300; ++step) {
        const glm::vec3 at(1.4f * static_cast<float>(step), 0.0f, 3.0f);
        player->transform().setPosition(at);
        const int i = m.drawSpawnPoint();
        ASSERT_GE(i, 0);
        EXPECT_NE(i, previous) << "step " << step;
        EXPECT_LE(glm::distance(road[static_cast<std::size_t>(i)], at), 50.0f) << "step " << step;
        // The draw is called directly here, so the test records its result itself; the next draw
        // avoids whatever lastEnemyIndex holds.
        m.lastEnemyIndex = previous = i;
    }
}

TEST_F(Spawns, TooFewNearPointsStillEndsOnTheNearestOther) {
    // One point near the player, the rest far away.
    SpawnManager& m = manager({{5, 0, 0}, {200, 0, 0}, {90, 0, 0}, {400, 0, 0}});
    // The player stands at the origin, so the points are 5, 200, 90 and 400 away. With index 0
    // just used, the nearest other is 90 away at index 2, beyond the 50 units of the road test;
    // with 2 just used, index 0 wins again.
    m.lastEnemyIndex = 0;
    EXPECT_EQ(m.drawSpawnPoint(), 2);
    m.lastEnemyIndex = 2;
    EXPECT_EQ(m.drawSpawnPoint(), 0);
}

TEST_F(Spawns, ASinglePointIsReused) {
    SpawnManager& m = manager({{300, 0, 0}});
    // The only point is both far away and the last one used, yet it is returned because there is
    // no other. With no points at all the result is -1, which a caller must not use as an index.
    m.lastEnemyIndex = 0;
    EXPECT_EQ(m.drawSpawnPoint(), 0);
    SpawnManager& none = manager({});
    EXPECT_EQ(none.drawSpawnPoint(), -1);
}

// Player spawn points of one scene, each with its marker child.
std::vector<eng::Ref<eng::GameObject>> playerPoints(eng::Engine& e, int count, float x0) {
    std::vector<eng::Ref<eng::GameObject>> points;
    for (int i = 0; i < count; ++i) {
        eng::GameObject& p = e.create("PlayerSpawn" + std::to_string(i));
        p.transform().setPosition({x0 + static_cast<float>(i), 0.0f, 0.0f});
        // Starts inactive, so finding it active later proves that the spawn used this point.
        e.create("Marker", p).setActive(false);
        points.emplace_back(p);
    }
    return points;
}

TEST_F(Spawns, RotationCountersWrapShareAndShrink) {
    struct Play {
        int mode;
        int points;     // the scene's player spawn points
        float expected;  // x of the point used
    };
    // Map 1 cycles its three points; maps 3 and 4 share one counter; a counter left past
    // the next scene's count is reduced before use.
    const Play plays[] = {{0, 3, 0}, {0, 3, 1}, {0, 3, 2}, {0, 3, 0},
                          {2, 3, 100}, {3, 2, 101}, {2, 3, 100}};
    // Modes 2 and 3 both move this counter: the play at 100 leaves it at 1, the two-point scene
    // uses 101 and wraps it to 0, and the last play is back at 100.
    SpawnManager::mode3SpawnIndex = 0;
    for (const Play& play : plays) {
        LevelAndModeHandler::currentMode = play.mode;
        // A new manager for each play, so only static state can carry the rotation forward.
        SpawnManager& m = manager({});
        m.PlayerSpawnPoints = playerPoints(engine, play.points, play.mode == 0 ? 0.0f : 100.0f);
        m.Spawn_Player();
        EXPECT_FLOAT_EQ(player->transform().position().x, play.expected) << "mode " << play.mode;
        // Turns the x back into a list index: 101 becomes 1, while 2 stays 2.
        const int used = static_cast<int>(play.expected) % 100;
        EXPECT_TRUE(m.PlayerSpawnPoints[static_cast<std::size_t>(used)]->transform().child(0)
                        ->gameObject().activeSelf());
    }

    // A stale 7 with two points is reduced to 7 % 2 = 1, hence x 101, and the step after it wraps
    // to 0.
    SpawnManager::mode3SpawnIndex = 7;
    LevelAndModeHandler::currentMode = 3;
    SpawnManager& m = manager({});
    m.PlayerSpawnPoints = playerPoints(engine, 2, 100.0f);
    m.Spawn_Player();
    EXPECT_FLOAT_EQ(player->transform().position().x, 101.0f);
    EXPECT_EQ(SpawnManager::mode3SpawnIndex, 0);

    // Mode 5 rotates on the match counter instead: 9 % 4 = 1, so the player lands at x 1.
    SpawnManager::TDMSpawnIndex = 9;
    LevelAndModeHandler::currentMode = 5;
    SpawnManager& match = manager({});
    match.PlayerSpawnPoints = playerPoints(engine, 4, 0.0f);
    match.Spawn_Player();
    EXPECT_FLOAT_EQ(player->transform().position().x, 1.0f);
}

TEST_F(Spawns, MissionSpawnShowsTheMapAndStartsTheMusic) {
    LevelAndModeHandler::currentMode = 1;
    eng::GameObject& counter = engine.create("Counter");
    auto& kills = counter.addComponent<TDMController>();
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& map = engine.create("Map" + std::to_string(i));
        // All maps start hidden, so the active one must have been shown by the spawn; mode 1 shows
        // the map at index 1.
        map.setActive(false);
        kills.maps.emplace_back(map);
    }
    eng::GameObject& sound = engine.create("Sound");
    auto& sm = sound.addComponent<SoundMananger>();
    sm.musicSource = sound.addComponent<eng::AudioSource>("music");
    SpawnManager& m = manager({});
    m.PlayerSpawnPoints = playerPoints(engine, 2, 0.0f);
    m.Spawn_Player();
    EXPECT_TRUE(kills.maps[1]->activeSelf());
    EXPECT_FALSE(kills.maps[0]->activeSelf());
    EXPECT_TRUE(sm.musicSource->isPlaying());
}

TEST_F(Spawns, NoPlayerSpawnPointsOnlyLogs) {
    SpawnManager& m = manager({});
    // A place away from the origin, so that any move would show. With no points the player stays
    // put and the counter does not advance.
    player->transform().setPosition({7, 0, 7});
    m.Spawn_Player();
    EXPECT_EQ(player->transform().position(), glm::vec3(7, 0, 7));
    EXPECT_EQ(SpawnManager::mode1SpawnIndex, 0);
    EXPECT_TRUE(engine.log().seen("no player spawn points"));
}

// The kit's weapon order, with a WeaponBehavior on each gun.
kit::PlayerWeapons& weapons(eng::Engine& e, const std::vector<std::string>& order) {
    eng::GameObject& holder = e.create("Weapons");
    auto& w = holder.addComponent<kit::PlayerWeapons>();
    for (const std::string& name : order) {
        eng::GameObject& gun = e.create(name, holder);
        gun.addComponent<kit::WeaponBehavior>();
        // A gun's place in this list is the index that weapon(), selectWeapon() and firstWeapon
        // work with.
        w.weaponOrder.emplace_back(gun);
    }
    return w;
}

TEST_F(Spawns, ArmsExactlyTheSlotGunsOrTheAK47) {
    struct Case {
        std::vector<std::string> slots;  // "" leaves the key absent
        std::vector<std::string> armed;
        int first;
    };
    const std::vector<std::string> order = {"HMG", "AK47", "SMG", "M1911"};
    // An unknown name is skipped, and the AK47 is given only when no slot yields a gun. The last
    // column is an index into order: with AK47 (1) and M1911 (3) armed, the first weapon is 3.
    const Case cases[] = {{{"AK47", "M1911"}, {"AK47", "M1911"}, 3},
                          {{"Nope", "SMG"}, {"SMG"}, 2},
                          {{"", ""}, {"AK47"}, 1},
                          {{"Nope", ""}, {"AK47"}, 1}};
    for (const Case& c : cases) {
        // A case may leave a slot unwritten, and the previous case's gun would then still be
        // stored there.
        engine.prefs().deleteAll();
        for (int i = 0; i < 2; ++i)
            if (!c.slots[static_cast<std::size_t>(i)].empty())
                engine.prefs().setString(keys::slot(i), c.slots[static_cast<std::size_t>(i)]);
        kit::PlayerWeapons* armed = nullptr;
        {
            // No call below asks for the arming: it has happened once this batch closes. The slots
            // must therefore be saved, and playerWeapons linked, before that.
            auto batch = engine.batch();
            armed = &weapons(engine, order);
            engine.create("Spawner").addComponent<SpawnManager>().playerWeapons = *armed;
        }
        const kit::PlayerWeapons& w = *armed;
        for (std::size_t g = 0; g < order.size(); ++g) {
            auto* gun = w.weapon(static_cast<int>(g));
            const bool want = std::find(c.armed.begin(), c.armed.end(), order[g]) != c.armed.end();
            EXPECT_EQ(gun->haveWeapon, want) << order[g];
            EXPECT_EQ(gun->ammo, want ? 999 : 0) << order[g];
        }
        EXPECT_EQ(w.firstWeapon, c.first);
    }
}

class Zoom : public Spawns {
protected:
    // The outer batch also encloses those opened by manager() and the helper calls, so the guns,
    // the camera and the model are linked before anything in it is let go. Only gun 1 gets scope
    // data; tests that need it on gun 0 add it themselves.
    void SetUp() override {
        auto batch = engine.batch();
        m = &manager({});
        w = &weapons(engine, {"AK47", "BullSniper"});
        m->playerWeapons = *w;
        scope = &w->weaponOrder[1]->addComponent<ExtendedBehavior>();
        scope->hasScope = true;
        scope->scopeCameraPosition = {0.1f, -0.2f, 0.3f};
        scope->scopeCameraRotation = {0.0f, 90.0f, 0.0f};
        eng::GameObject& cam = engine.create("WeaponCamera");
        cam.addComponent<eng::Camera>();
        cam.addComponent<MatrixBlender>();
        m->weaponCamera = cam.addComponent<PerspectiveSwitcher>();
        eng::GameObject& model = engine.create("Model");
        renderer = &model.addComponent<eng::Renderer>();
        m->ObjectsToDisableWhileZoomIn = {model};
        for (auto* g : {w->weapon(0), w->weapon(1)}) g->haveWeapon = true;
    }
    // Runs a frame on each side of the selection so the gun is in hand before a test zooms. A
    // failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void hold(int i) {
        engine.frame();
        ASSERT_TRUE(w->selectWeapon(i));
        engine.frame();
    }
    SpawnManager* m = nullptr;
    kit::PlayerWeapons* w = nullptr;
    ExtendedBehavior* scope = nullptr;
    eng::Renderer* renderer = nullptr;
};

TEST_F(Zoom, AGunWithoutScopeChangesNothing) {
    // The data component is present but hasScope is left unset; the next test covers a gun with no
    // such component.
    w->weaponOrder[0]->addComponent<ExtendedBehavior>();
    hold(0);
    m->onClickZoom();
    // Long enough for a delayed change to appear, since hiding the model does not happen at once
    // when zooming in.
    engine.runFrames(30);
    EXPECT_FALSE(player->zoomed);
    EXPECT_FALSE(m->weaponCamera->orthoOn);
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(Zoom, AGunWithoutScopeDataOnlyLogs) {
    hold(0);
    m->onClickZoom();
    EXPECT_TRUE(engine.log().seen("Exception caught at onClickZoom "));
    EXPECT_FALSE(player->zoomed);
}

TEST_F(Zoom, ScopeSwitchesPoseHidesTheModelAndComesBack) {
    hold(1);
    // Zooms in through the button, held for one frame, and later out through a direct
    // onClickZoom(), so both routes must work the same toggle.
    engine.input().setButton("Zoom", true);
    engine.frame();
    engine.input().setButton("Zoom", false);
    EXPECT_TRUE(player->zoomed);
    EXPECT_TRUE(m->weaponCamera->orthoOn);
    const eng::Transform& cam = m->weaponCamera->transform();
    EXPECT_EQ(cam.localPosition(), scope->scopeCameraPosition);
    // The pose changes at once but the model is hidden only later, within the 0.6 seconds run
    // below. By then the camera's projection has also arrived exactly at ortho.
    EXPECT_TRUE(renderer->enabled());
    runSeconds(0.6);
    EXPECT_FALSE(renderer->enabled());
    const glm::mat4 ortho = m->weaponCamera->ortho;
    EXPECT_EQ(m->weaponCamera->gameObject().getComponent<eng::Camera>()->projectionMatrix(),
              ortho);

    m->onClickZoom();  // out again
    engine.frame();
    EXPECT_FALSE(player->zoomed);
    // Leaving the zoom has no such delay: one frame brings the model and the camera's resting
    // position back.
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FALSE(m->weaponCamera->orthoOn);
    EXPECT_EQ(cam.localPosition(), glm::vec3(0.0f));
}

}  // namespace

namespace {

TEST_F(Spawns, MatchRespawnFillsTheBarThenDropsTheShield) {
    LevelAndModeHandler::currentMode = 4;
    eng::GameObject& controller = engine.create("Controller");
    auto& ui = controller.addComponent<InGameUIManager>();
    ui.healthSlide = engine.create("Health").addComponent<eng::ui::Slider>(0.0f, 101.0f, 0.0f);
    SpawnManager& m = manager({});
    m.PlayerSpawnPoints = playerPoints(engine, 3, 0.0f);
    // The last of three points: the player must land at x 2 and the counter wrap to 0, which is
    // checked at the end.
    SpawnManager::TDMSpawnIndex = 2;
    engine.frame();
    player->dead = true;
    // Set by hand, so the later drop of the shield can be seen.
    player->invulnerable = true;
    player->setHitPoints(0.0f);

    engine.prefs().setInt(keys::IsAdNumber, 1);  // left by an earlier placement
    m.respawnPlayer();
    EXPECT_TRUE(engine.log().seen("Hi 2"));
    EXPECT_EQ(Ads_Manager::orbixInterstitials, 1);
    EXPECT_EQ(engine.prefs().getInt(keys::IsAdNumber, -1), 0);
    // Hit points are full at once, while the bar starts at 3 and climbs. It is about half full
    // after 0.5 seconds and reaches its maximum of 101 before 1.1, and the shield goes only when
    // it is full.
    EXPECT_FLOAT_EQ(ui.healthSlide->value(), 3.0f);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
    EXPECT_FALSE(player->dead);
    EXPECT_FLOAT_EQ(player->transform().position().x, 2.0f);
    runSeconds(0.5);
    EXPECT_GT(ui.healthSlide->value(), 40.0f);
    EXPECT_LT(ui.healthSlide->value(), 60.0f);
    EXPECT_TRUE(player->invulnerable);
    runSeconds(0.6);
    EXPECT_FLOAT_EQ(ui.healthSlide->value(), 101.0f);
    EXPECT_FALSE(player->invulnerable);
    EXPECT_EQ(SpawnManager::TDMSpawnIndex, 0);
}

TEST_F(Spawns, WeatherOnlyOnMidRangePhones) {
    eng::GameObject& controller = engine.create("Controller");
    auto& ui = controller.addComponent<InGameUIManager>();
    // Twelve panels, because setWheather() works on indexes 10 and 11.
    for (int i = 0; i < 12; ++i) {
        eng::GameObject& p = engine.create("Panel" + std::to_string(i));
        p.setActive(false);
        ui.panels.emplace_back(p);
    }
    SpawnManager& m = manager({});
    engine.service<eng::Device>().setSystemMemoryMB(8000);
    m.setWheather();
    // With 8000 MB neither weather object is removed; a reference that tests false means its
    // object is gone.
    EXPECT_TRUE(ui.panels[10] && ui.panels[11]);

    engine.service<eng::Device>().setSystemMemoryMB(4000);
    engine.prefs().setInt(keys::GameMode, 0);
    m.setWheather();
    EXPECT_FALSE(ui.panels[10]);
    // Either outcome passes for panel 11: it may be gone like panel 10, but if it is still there
    // it must be active and at this exact place.
    if (ui.panels[11]) {  // the rain, moved into the valley
        EXPECT_TRUE(ui.panels[11]->activeSelf());
        EXPECT_EQ(ui.panels[11]->transform().position(), glm::vec3(-13.1f, -57.9f, -447.6f));
    }
}

}  // namespace
