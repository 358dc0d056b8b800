/*
 * Runs a mission level's soldiers wave by wave. The wave tables and stored level index are checked
 * in awake, and start either returns to the menu or places the player and begins the first wave.
 * startLevel copies the wave's numbers into shared statics, and initialSpawn creates the soldiers
 * hidden, with kill and hit handlers attached. SpawnManager then picks the points and calls back
 * into spawn, which activates the next soldier. A mission kill lowers the shared enemy count,
 * reports to TDMController and asks SpawnManager for a replacement.
 */
#include "mission/SpawnController.h"

#include <memory>

#include "deathmatch/NamesManager.h"
#include "menu/SoundMananger.h"
#include "mission/CountManager.h"
#include "mission/HeadShotIcon.h"
#include "mission/InGameUIManager.h"
#include "mission/SpawnManager.h"
#include "mission/TDMController.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/kits/hud/hud_marker.h"
#include "platform/kits/soldier/soldier_health.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {
constexpr float kOpeningDelay = 1.5f;
constexpr std::int32_t kHeadShotBonus = 150;

// The mode the scene plays: the controller's once the spawn set it, else the run's.
int sceneMode() {
    if (auto* controller = InGameUIManager::instance.get()) return controller->currentMode;
    return LevelAndModeHandler::currentMode;
}
// The sign test comes first, so isMission is not asked about a negative mode.
bool missionMode(int mode) { return mode >= 0 && modes::isMission(mode); }
}  // namespace

void SpawnController::awake() {
    sharedInstance = *this;
    currentLevel();
    spawnManager = gameObject().getComponent<SpawnManager>();
    if (!missionMode(LevelAndModeHandler::currentMode)) return;
    // Unplayable tables would index past the soldiers or leave a level nobody can win.
    if (auto fault = checkWaveTables(LevelDetails)) {
        tablesAccepted_ = false;
        engine().log().error(*fault);
    } else if (currentLevelIndex < 0 || currentLevelIndex >= modes::LevelsPerMap) {
        tablesAccepted_ = false;
        // Levels are stored from zero and logged from one: index 20 reads as level 21. Widening to
        // 64 bits keeps the addition from overflowing at the largest 32-bit index.
        engine().log().error("Wave tables: no level " + std::to_string(std::int64_t{currentLevelIndex} + 1));
    }
}

void SpawnController::start() {
    const int mode = LevelAndModeHandler::currentMode;
    if (missionMode(mode)) {
        if (!tablesAccepted_) {
            rejectLevel();
            return;
        }
        const LevelWavesDetails& level = LevelDetails[static_cast<std::size_t>(currentLevelIndex)];
        WaveCount = 0;
        TotalWaves = static_cast<std::int32_t>(level.LevelWaves.size());
        numberOfEnemies = level.LevelWaves.front().waveEnemies;
        // Comes before spawnFirstWave because Spawn_Player hands the mode to the UI controller,
        // and sceneMode reads it from there.
        if (spawnManager) spawnManager->Spawn_Player();
    } else if (auto* controller = InGameUIManager::instance.get()) {
        controller->currentMode = mode;
    }
    spawnFirstWave();
}

// Back to the menu: a level without a playable wave can be neither won nor lost.
void SpawnController::rejectLevel() {
    CountManager::currentEnemies = 0;
    checkLoadout(engine().prefs());
    if (engine().buildList().valid(modes::MenuScene)) engine().loadScene(modes::MenuScene);
}

void SpawnController::currentLevel() {
    currentLevelIndex = engine().prefs().getInt(keys::LevelSelected);
}

void SpawnController::spawnFirstWave() {
    if (!missionMode(sceneMode()) || !tablesAccepted_) return;
    // WaveCount is both the index of the next wave and the number already begun. With TotalWaves
    // 3, calls at 0, 1 and 2 can start a wave and a call at 3 does nothing. A call while soldiers
    // are still counted does nothing either.
    if (CountManager::currentEnemies > 0 || WaveCount >= TotalWaves) return;
    startLevel();
    if (WaveCount == 0)
        startRoutine(spawnStartingAfterDelay());
    else if (spawnManager)
        spawnManager->spawnStartingEnemies();
    // Raised last, because startLevel uses the old value as its index into the waves.
    WaveCount += 1;
}

eng::Routine SpawnController::spawnStartingAfterDelay() {
    engine().releaseUnusedAssets();
    co_await eng::WaitSeconds{kOpeningDelay};
    // Tested after the wait, since the manager may be gone by the time the routine resumes.
    if (spawnManager) spawnManager->spawnStartingEnemies();
}

void SpawnController::startLevel() {
    currentSpawnIndex = 0;
    currentEnemyCounter = 0;
    lastKillByGrenade = false;
    currentLevel();
    const auto& level = LevelDetails[static_cast<std::size_t>(currentLevelIndex)];
    const Waves& wave = level.LevelWaves[static_cast<std::size_t>(WaveCount)];
    // Must be set before initialSpawn, which creates this many soldiers, and before
    // setRequiredKills, which copies it into the kill goal. A wave with waveEnemies 10 and
    // enemyToSpawn 4 creates ten and sends in four at the start.
    numberOfEnemies = wave.waveEnemies;
    numberToSpawn = wave.enemyToSpawn;
    TDMController::requiredKills = wave.waveEnemies;
    TDMController::currentKills = 0;
    names.assign(static_cast<std::size_t>(numberToSpawn), std::string());
    initialSpawn();
    TDMController::setRequiredKills();
    for (std::string& name : names) name = NamesManager::getRandomName(engine());
}

void SpawnController::initialSpawn() {
    enemies.clear();
    if (!enemyToBeSpawned) {
        engine().log().error("SpawnController: no soldier template");
        return;
    }
    const InGameUIManager* controller = InGameUIManager::instance.get();
    for (int i = 0; i < numberOfEnemies; ++i) {
        eng::GameObject& soldier = engine().instantiate(enemyToBeSpawned);
        // Uniforms alternate by creation order: soldiers 0 and 2 get texture 0, soldiers 1 and 3
        // get texture 1.
        const std::size_t uniform = static_cast<std::size_t>(i % 2);
        if (controller && uniform < controller->enemyTexture.size())
            if (auto* body = soldier.getComponentInChildren<eng::Renderer>(true))
                if (body->materials().size() > 1)
                    body->materials()[1].texture = controller->enemyTexture[uniform];
        auto* health = soldier.getComponentInChildren<kit::SoldierHealth>(true);
        // Overwritten on every pass, so after the loop it refers to the last soldier created.
        healthScript = health;
        if (health) {
            if (auto* marker = soldier.getComponentInChildren<kit::HudMarker>(true))
                health->hudMarker = *marker;
            // The kit reports a death once; the flag keeps it once even if a hook re-enters.
            auto handled = std::make_shared<bool>(false);
            // Connected with this controller as owner: they drop out when it goes.
            health->onKilled.connect(*this, [this, handled](kit::SoldierHealth& h,
                                                            const kit::Damage& d) {
                if (*handled) return;
                *handled = true;
                onEnemyKilled(h, d);
            });
            health->onHit.connect(*this, [this](kit::SoldierHealth& h, const kit::Damage& d,
                                                bool head) { onEnemyHit(h, d, head); });
        }
        soldier.setActive(false);
        enemies.emplace_back(soldier);
        // Hidden soldiers count from the moment they are created, so the total reaches zero only
        // when the reserves have fallen too, not merely those on the field.
        CountManager::currentEnemies += 1;
    }
}

void SpawnController::spawn(glm::vec3 position, glm::quat rotation) {
    if (currentSpawnIndex < 0 || currentSpawnIndex >= static_cast<int>(enemies.size())) return;
    const int index = currentSpawnIndex;
    // Both counters advance before the soldier is looked up, so one that no longer exists uses up
    // its turn. spawnOnDeath compares currentEnemyCounter with the kill goal to know when the
    // whole wave has been sent in.
    currentSpawnIndex += 1;
    currentEnemyCounter += 1;
    eng::GameObject* soldier = enemies[static_cast<std::size_t>(index)].get();
    if (!soldier) return;
    // Moved while still hidden, so the soldier appears at the spawn pose and not where it was
    // created.
    soldier->transform().setPositionAndRotation(position, rotation);
    soldier->setActive(true);
    if (auto* agent = soldier->getComponent<eng::NavAgent>()) agent->setEnabled(true);
    // Only numberToSpawn names are drawn, so they repeat: with 4 names, soldier 5 takes names[1].
    std::string name = numberToSpawn > 0
        ? names[static_cast<std::size_t>(index % numberToSpawn)]
        : NamesManager::getRandomName(engine());
    if (auto* health = soldier->getComponentInChildren<kit::SoldierHealth>(true))
        health->displayName = name;
    soldier->setName(std::move(name));
}

void SpawnController::removeAllEnemies() {
    // Takes hidden soldiers along with active ones. The emptied list makes spawn do nothing until
    // initialSpawn fills it again.
    for (auto& enemy : enemies) engine().destroy(enemy.get());
    enemies.clear();
}

void SpawnController::onEnemyKilled(kit::SoldierHealth& health, const kit::Damage& damage) {
    const bool enemy = health.team == kit::Team::Enemy;
    if (enemy) {
        // Either the blow itself or a mark on the soldier makes it a grenade kill. Each enemy
        // death overwrites the flag.
        lastKillByGrenade = damage.grenade || health.damageByGrenade;
        CountManager::currentEnemies -= 1;
        if (auto* sound = SoundMananger::instance.get()) sound->playEnemyDown();
    }
    if (!missionMode(sceneMode())) return;  // the match controller counts its own kills
    if (TDMController::requiredKills != 0) TDMController::incrementCurrentKills();
    if (CountManager::currentEnemies <= 0) {
        if (auto* controller = InGameUIManager::instance.get()) {
            // The final-kill camera flies to where the last soldier fell.
            if (auto* target = controller->actionCamTargetObject.get())
                target->transform().setPosition(health.transform().position());
            if (auto* cam = controller->actionCam.get()) cam->setActive(true);
        }
    } else if (CountManager::currentEnemies == 1) {
        health.actionCam = true;
    }
    if (enemy && spawnManager) spawnManager->spawnOnDeath();
}

void SpawnController::onEnemyHit(kit::SoldierHealth& health, const kit::Damage& damage,
                                 bool headShot) {
    if (!headShot || damage.melee || !missionMode(sceneMode())) return;
    if (health.team != kit::Team::Enemy) return;
    if (auto* sound = SoundMananger::instance.get()) sound->playHeadShot();
    TDMController::headShots += 1;
    if (auto* icon = HeadShotIcon::instance.get()) icon->InstantiateHS();
    // Added per hit, so three head shots raise the rewards by 450, whether or not they kill.
    if (auto* controller = InGameUIManager::instance.get())
        controller->otherRewards += kHeadShotBonus;
}

void SpawnController::reset() {
    numberOfEnemies = 0;
    numberToSpawn = 0;
    currentEnemyCounter = 0;
    sharedInstance.reset();
    currentLevelIndex = 0;
    WaveCount = 0;
    TotalWaves = 0;
    lastKillByGrenade = false;
}
