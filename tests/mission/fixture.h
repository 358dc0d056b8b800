/*
 * Gives mission tests a fresh starting point and a ready-made wave scene. The fixture resets
 * process-wide state around each test and gathers the engine's error lines, while free functions
 * build the scene and count or find soldiers in it. Building runs no frame, so a test steps the
 * engine itself before it expects any behaviour. The scene is handed back as plain pointers into
 * objects the engine owns, so they must not be used after those objects are destroyed.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aircombat/PerspectiveSwitcher.h"
#include "deathmatch/NamesManager.h"
#include "menu/SoundMananger.h"
#include "menu/deviceInfo.h"
#include "mission/CountManager.h"
#include "mission/HeadShotIcon.h"
#include "mission/Healthbar.h"
#include "mission/InGameUIManager.h"
#include "mission/SpawnController.h"
#include "mission/SpawnManager.h"
#include "mission/TDMController.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/soldier/soldier_health.h"
#include "platform/kits/soldier/soldier_template.h"
#include "state/LevelAndModeHandler.h"
#include "state/ClassWideState.h"

namespace fixture {

inline void resetRun() { resetClassWideState(); }

// A fresh application start around a manual-time engine on the in-memory store.
class Mission : public ::testing::Test {
protected:
    // The sink captures this and writes into errors, which ties the fixture's lifetime to the
    // engine's log.
    Mission() {
        resetRun();
        engine.log().setSink([this](std::string_view line, bool isError) {
            if (isError) errors.emplace_back(line);
        });
    }
    // The body runs before the members are destroyed, so the statics are reset while the engine
    // still exists.
    ~Mission() override { resetRun(); }

    void runSeconds(double seconds) { engine.runFor(seconds); }
    // Error lines (not plain ones) that carry the fragment.
    int errorLines(const std::string& fragment) const {
        // Counts lines, not occurrences: a line that holds the fragment twice adds one.
        int n = 0;
        for (const auto& line : errors)
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // Declared before the engine so that it is destroyed after it; an error logged during engine
    // teardown still finds a live vector.
    std::vector<std::string> errors;
    eng::Engine engine;
};

// Twenty levels, each with one wave of that many soldiers, that many in at the start.
inline std::vector<LevelWavesDetails> tables(int waveEnemies, int enemyToSpawn) {
    // tables(5, 2) gives twenty identical levels, each with a single wave of 5 soldiers and 2 at
    // the start, so the chosen level index does not change the fight.
    std::vector<LevelWavesDetails> levels(20);
    for (auto& level : levels) level.LevelWaves = {{"Wave 1", waveEnemies, enemyToSpawn}};
    return levels;
}

// The pieces of a mission scene the wave logic touches.
struct WaveScene {
    // Borrowed pointers; they stay null until buildWaveScene fills them, and nothing here frees
    // them.
    InGameUIManager* ui = nullptr;
    SpawnController* waves = nullptr;
    SpawnManager* spawn = nullptr;
    kit::FPSPlayer* player = nullptr;
    eng::GameObject* actionCam = nullptr;
    eng::GameObject* target = nullptr;
    SoundMananger* sound = nullptr;
};

// The lambda captures nothing and builds in whichever engine it is given, so the template can be
// kept and used repeatedly.
inline eng::Template soldierTemplate() {
    return {"Soldier", [](eng::Engine& e) -> eng::GameObject& { return kit::buildSoldier(e); }};
}

// Wires player, sound, UI manager, spawn manager and wave controller together. The levels are
// taken by value and moved into the controller, so a caller may pass a temporary.
inline WaveScene buildWaveScene(eng::Engine& engine, std::vector<LevelWavesDetails> levels,
                                std::vector<glm::vec3> enemyPoints,
                                glm::vec3 playerAt = glm::vec3(0.0f)) {
    WaveScene s;
    // Held until the function returns, so references between the objects are all assigned before
    // the batch closes.
    auto batch = engine.batch();

    eng::GameObject& player = engine.create("Player");
    player.setTag("Player");
    s.player = &player.addComponent<kit::FPSPlayer>();
    player.transform().setPosition(playerAt);
    // Out of the soldiers' sight, so the fight stays the test's.
    s.player->invulnerable = true;

    eng::GameObject& sound = engine.create("Sound");
    s.sound = &sound.addComponent<SoundMananger>();
    s.sound->source = sound.addComponent<eng::AudioSource>();
    s.sound->HeadShot_Sound = "headshot";
    s.sound->EnemyDown = "enemy_down";

    eng::GameObject& controller = engine.create("Controller");
    s.ui = &controller.addComponent<InGameUIManager>();
    s.ui->enemyTexture = {"uniform_a", "uniform_b"};
    eng::GameObject& cam = engine.create("ActionCam");
    cam.setActive(false);
    s.actionCam = &cam;
    s.ui->actionCam = cam;
    s.target = &engine.create("ActionCamTarget");
    s.ui->actionCamTargetObject = *s.target;

    eng::GameObject& spawner = engine.create("Spawner");
    s.spawn = &spawner.addComponent<SpawnManager>();
    s.spawn->player = *s.player;
    eng::GameObject& home = engine.create("PlayerSpawn");
    // The spawn point shares the player's position, so a player placed on it stays where the test
    // asked.
    home.transform().setPosition(playerAt);
    engine.create("Marker", home).setActive(false);
    s.spawn->PlayerSpawnPoints = {home};
    // Spawn points keep the order of enemyPoints: entry 0 becomes EnemySpawn0 and the first
    // element of spawnPoints. With no points the list stays empty.
    for (std::size_t i = 0; i < enemyPoints.size(); ++i) {
        eng::GameObject& p = engine.create("EnemySpawn" + std::to_string(i));
        p.transform().setPosition(enemyPoints[i]);
        s.spawn->spawnPoints.emplace_back(p);
    }
    s.waves = &spawner.addComponent<SpawnController>();
    s.waves->enemyToBeSpawned = soldierTemplate();
    s.waves->LevelDetails = std::move(levels);
    return s;
}

// Null both for an empty reference and for an object without the component, so callers can test
// one result.
inline kit::SoldierHealth* health(const eng::Ref<eng::GameObject>& soldier) {
    return soldier ? soldier->getComponent<kit::SoldierHealth>() : nullptr;
}

// Soldiers brought onto the field so far (the fallen lie there too).
inline int shown(const SpawnController& waves) {
    int n = 0;
    for (const auto& e : waves.enemies)
        if (e && e->activeSelf()) ++n;
    return n;
}

// Needs a SoldierHealth on every active soldier, as buildSoldier's are expected to have; empty
// references and inactive soldiers are skipped before it is read.
inline int alive(const SpawnController& waves) {
    int n = 0;
    for (const auto& e : waves.enemies)
        if (e && e->activeSelf() && !health(e)->dead) ++n;
    return n;
}

// The first soldier on the field that is still alive.
inline kit::SoldierHealth* firstAlive(const SpawnController& waves) {
    for (const auto& e : waves.enemies)
        if (auto* h = health(e); h && e->activeSelf() && !h->dead) return h;
    return nullptr;
}

}  // namespace fixture
