/*
 * Arms and places the player, picks where enemies enter and works the weapon's scope view.
 * SpawnController asks it to place the player, to send in the opening enemies and then to replace
 * the fallen; drawSpawnPoint chooses each place, SpawnController::spawn fills it, and
 * lastEnemyIndex remembers it. Player placement walks the spawn points in turn through static
 * counters that carry over until reset. The zoom hangs on the player's zoomed flag, which
 * onClickZoom changes and update watches to undo the view. The deathmatch respawn runs as a
 * routine spread over several frames.
 */
#include "mission/SpawnManager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "ads/Ads_Manager.h"
#include "aircombat/PerspectiveSwitcher.h"
#include "menu/SoundMananger.h"
#include "menu/deviceInfo.h"
#include "mission/ExtendedBehavior.h"
#include "mission/InGameUIManager.h"
#include "mission/SpawnController.h"
#include "mission/TDMController.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/kits/fps/fps_look.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {
constexpr int kFullAmmo = 999;
constexpr float kScopeHideDelay = 0.35f;
constexpr std::string_view kFallbackGun = "AK47";
constexpr int kWeatherA = 10;
constexpr int kWeatherB = 11;

// Modes above 3 share the deathmatch counter. A negative mode would land there too, but
// Spawn_Player returns before asking.
std::int32_t* counterFor(int mode) {
    switch (mode) {
    case 0: return &SpawnManager::mode1SpawnIndex;
    case 1: return &SpawnManager::mode2SpawnIndex;
    case 2:
    case 3: return &SpawnManager::mode3SpawnIndex;  // maps 3 and 4 share it
    default: return &SpawnManager::TDMSpawnIndex;
    }
}

eng::GameObject* panel(int index) {
    auto* controller = InGameUIManager::instance.get();
    // Index 11 needs at least 12 panels; a shorter list gives null, which callers must allow for.
    // Negative indexes are not tested here.
    if (!controller || index >= static_cast<int>(controller->panels.size())) return nullptr;
    return controller->panels[static_cast<std::size_t>(index)].get();
}
}  // namespace

void SpawnManager::awake() {
    sharedInstance = *this;
    // Must come before intializeWeapons, which arms whatever weaponNames lists.
    weaponNames = getPreferences();
    if (playerWeapons) intializeWeapons(*playerWeapons);
}

void SpawnManager::start() {
    const int mode = LevelAndModeHandler::currentMode;
    if (mode >= 0 && modes::isMission(mode)) setWheather();
}

std::vector<std::string> SpawnManager::getPreferences() const {
    std::vector<std::string> slots;
    for (int i = 0; i < keys::SlotCount; ++i)
        slots.push_back(engine().prefs().getString(keys::slot(i)));
    return slots;
}

void SpawnManager::intializeWeapons(kit::PlayerWeapons& weapons) {
    bool armed = false;
    const auto arm = [&](int index) {
        kit::WeaponBehavior* gun = weapons.weapon(index);
        if (!gun) return;
        gun->haveWeapon = true;
        gun->ammo = kFullAmmo;
        // The last weapon armed wins: with matches at positions 2 and 5, firstWeapon ends as 5. A
        // slot name that occurs twice only arms the same weapon again.
        weapons.firstWeapon = index;
        armed = true;
    };
    for (int w = 0; w < weapons.weaponCount(); ++w) {
        const eng::GameObject* object = weapons.weaponOrder[static_cast<std::size_t>(w)].get();
        if (!object) continue;
        for (const std::string& slot : weaponNames)
            if (object->name() == slot) arm(w);
    }
    if (armed) return;
    // A fresh profile has no slots yet (the armoury writes them); never start unarmed.
    for (int w = 0; w < weapons.weaponCount(); ++w) {
        const eng::GameObject* object = weapons.weaponOrder[static_cast<std::size_t>(w)].get();
        if (object && object->name() == kFallbackGun) arm(w);
    }
}

void SpawnManager::Spawn_Player() {
    const int mode = LevelAndModeHandler::currentMode;
    if (mode < 0) return;
    const int count = static_cast<int>(PlayerSpawnPoints.size());
    if (count == 0) {
        engine().log().line("Spawn_Player: the scene has no player spawn points");
        return;
    }
    const bool mission = modes::isMission(mode);
    if (mission)
        if (auto* sound = SoundMananger::instance.get())
            if (sound->musicSource) sound->musicSource->play();
    if (auto* controller = InGameUIManager::instance.get()) controller->currentMode = mode;

    // Another map sharing the counter may have more points than this one.
    std::int32_t& counter = *counterFor(mode);
    // Adding count before the second remainder lifts a negative result into range: with 3 points,
    // 4 becomes 1 and -1 becomes 2. The count is known to be non-zero here.
    counter = ((counter % count) + count) % count;

    eng::GameObject* point = PlayerSpawnPoints[static_cast<std::size_t>(counter)].get();
    if (point) {
        if (eng::Transform* marker = point->transform().child(0))
            marker->gameObject().setActive(true);
    }
    if (mission)
        if (auto* counterObject = TDMController::instance.get())
            if (mode < static_cast<int>(counterObject->maps.size()))
                if (auto* map = counterObject->maps[static_cast<std::size_t>(mode)].get())
                    map->setActive(true);
    if (point && player) player->transform().setPosition(point->transform().position());
    // Advanced even when the point is missing, so the next call tries the one after it.
    counter = (counter + 1) % count;
}

int SpawnManager::drawSpawnPoint() {
    const int count = static_cast<int>(spawnPoints.size());
    if (count == 0) return -1;
    // Without a player reference or a tagged object, distances are measured from the world origin.
    glm::vec3 at(0.0f);
    if (player)
        at = player->transform().position();
    else if (const eng::GameObject* tagged = engine().findWithTag("Player"))
        at = tagged->transform().position();
    // A missing point is infinitely far away, so it fails both the radius test and the search for
    // the nearest. That is why callers may dereference the point at the index they get.
    const auto distanceTo = [&](int i) {
        const eng::GameObject* p = spawnPoints[static_cast<std::size_t>(i)].get();
        return p ? glm::distance(p->transform().position(), at)
                 : std::numeric_limits<float>::infinity();
    };
    for (int draw = 0; draw < kSpawnDraws; ++draw) {
        const int i = engine().random().rangeInclusive(0, count - 1);
        // Draws look for a point within 50 units that was not used last. If point 0 at distance 30
        // was the last one and points 1 and 2 lie at 60 and 80, all 32 draws fail and the scan
        // below returns 1.
        if (i != lastEnemyIndex && distanceTo(i) <= kEnemySpawnRadius) return i;
    }
    // The player stands where too few points are near: take the nearest other one.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const float d = distanceTo(i);
        // The strict comparison keeps the lower index when two points are equally near.
        if (i != lastEnemyIndex && d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best >= 0) return best;
    // Reached when the scan finds no other point, as with a single one, which is then used again
    // each time.
    return spawnPoints[0] ? 0 : -1;
}

void SpawnManager::spawnStartingEnemies() {
    SpawnController* waves = SpawnController::sharedInstance.get();
    if (!waves) return;
    for (int n = 0; n < SpawnController::numberToSpawn; ++n) {
        const int i = drawSpawnPoint();
        if (i < 0) {
            engine().log().line("spawnStartingEnemies: no enemy spawn point");
            return;
        }
        const eng::Transform& t = spawnPoints[static_cast<std::size_t>(i)]->transform();
        waves->spawn(t.position(), t.rotation());
        // Recorded at once, so the next draw in this loop avoids the point just used.
        lastEnemyIndex = i;
    }
}

void SpawnManager::spawnOnDeath() {
    numberOfEnemies = TDMController::requiredKills;
    // The counter holds the soldiers sent in so far. With a goal of 10 and 4 at the start, kills 1
    // to 6 each bring one more and kills 7 to 10 bring none.
    if (SpawnController::currentEnemyCounter >= TDMController::requiredKills) return;
    SpawnController* waves = SpawnController::sharedInstance.get();
    const int i = drawSpawnPoint();
    if (!waves || i < 0) return;
    const eng::Transform& t = spawnPoints[static_cast<std::size_t>(i)]->transform();
    waves->spawn(t.position(), t.rotation());
    lastEnemyIndex = i;
}

void SpawnManager::onClickZoom() {
    const auto fail = [this](std::string_view why) {
        engine().log().line("Exception caught at onClickZoom " + std::string(why));
    };
    if (!playerWeapons) return fail("no weapons");
    kit::WeaponBehavior* held = playerWeapons->heldWeapon();
    if (!held) return fail("no weapon held");
    const auto* scope = held->gameObject().getComponent<ExtendedBehavior>();
    if (!scope) return fail("no scope data on " + held->gameObject().name());
    if (!scope->getScopeStatus()) return;
    // A second press leaves the scope; the next frame puts the weapon back.
    if (player && player->zoomed) {
        player->zoomed = false;
        return;
    }
    // While this is set, update leaves the camera and the hidden objects alone instead of
    // restoring them every frame.
    if (player) player->zoomed = true;
    if (!weaponCamera) return;
    weaponCamera->switchPrespective();
    eng::Transform& cam = weaponCamera->transform();
    // The camera takes the local pose stored with this weapon; restoreZoom undoes it with an
    // identity rotation and a zero offset.
    cam.setLocalRotation(eng::math::fromEulerDegrees(scope->getRotation()));
    cam.setLocalPosition(scope->getPosition());
    startRoutine(timeToWait());
}

eng::Routine SpawnManager::timeToWait() {
    co_await eng::WaitSeconds{kScopeHideDelay};
    // Hiding waits 0.35 seconds and is skipped if the player has left the scope in the meantime.
    if (player && player->zoomed) showZoomObjects(false);
}

void SpawnManager::showZoomObjects(bool show) {
    // Only the renderers are switched; the active state of the objects is left alone.
    for (const auto& object : ObjectsToDisableWhileZoomIn)
        if (object)
            for (auto* r : object->getComponents<eng::Renderer>()) r->setEnabled(show);
}

void SpawnManager::update() {
    // Handled first, so a press that leaves the scope is followed by restoreZoom in this same
    // update.
    if (engine().input().buttonDown("Zoom")) onClickZoom();
    // restoreZoom uses weaponCamera without a test of its own, so this guard must stay ahead of
    // it.
    if (!weaponCamera || (player && player->zoomed)) return;
    restoreZoom();
}

void SpawnManager::restoreZoom() {
    showZoomObjects(true);
    eng::Transform& cam = weaponCamera->transform();
    cam.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    cam.setLocalPosition(glm::vec3(0.0f));
    // restoreZoom repeats on every unzoomed frame, so the perspective is switched only while
    // orthoOn is set.
    if (weaponCamera->orthoOn) weaponCamera->switchPrespective();
}

void SpawnManager::setWheather() {
    // Devices that fail the memory test keep both panels just as the scene has them.
    if (!deviceInfo::isRam4gb(engine())) return;
    eng::GameObject* a = panel(kWeatherA);
    eng::GameObject* b = panel(kWeatherB);
    // Without a position the second panel is shown where it already stands.
    const auto showB = [&](std::optional<glm::vec3> at) {
        if (b) {
            if (at) b->transform().setPosition(*at);
            b->setActive(true);
        }
        engine().destroy(a);
    };
    const auto none = [&] {
        engine().destroy(a);
        engine().destroy(b);
    };
    switch (engine().prefs().getInt(keys::GameMode)) {
    case 0:
        if (engine().random().chance(0.5f)) none();
        else showB(glm::vec3(-13.1f, -57.9f, -447.6f));
        break;
    case 1:
        if (engine().random().chance(0.5f)) none();
        else showB(glm::vec3(-13.1f, 10.0f, -299.4f));
        break;
    case 2:
        engine().log().line("device level is..." + deviceInfo::getSystemMemory(engine()));
        // One of three outcomes: the first panel, the second one in place, or neither.
        switch (engine().random().rangeInclusive(0, 2)) {
        case 0:
            if (a) a->setActive(true);
            engine().destroy(b);
            break;
        case 1: showB(std::nullopt); break;
        default: none(); break;
        }
        break;
    default: break;
    }
}

void SpawnManager::respawnPlayer() {
    // Whatever the last placement left there must not decide what follows this ad.
    engine().prefs().setInt(keys::IsAdNumber, 0);
    Ads_Manager::ShowOrbixInterstitial();
    engine().log().line("Hi 2");
    startRoutine(fillBarAndSpawnPlayer());
}

eng::Routine SpawnManager::fillBarAndSpawnPlayer() {
    if (weaponCameraMain) weaponCameraMain->setEnabled(true);
    // Emitted before the player is healed and moved, so listeners run ahead of those changes.
    onRespawn.emit();
    InGameUIManager* controller = InGameUIManager::instance.get();
    if (player) {
        player->setHitPoints(player->maximumHitPoints);
        player->dead = false;
    }
    if (weaponCamera)
        if (auto* cam = weaponCamera->gameObject().getComponent<eng::Camera>())
            cam->setEnabled(true);
    const int count = static_cast<int>(PlayerSpawnPoints.size());
    if (count > 0) {
        // The index is only brought into range here; it advances after the bar has filled.
        TDMSpawnIndex = ((TDMSpawnIndex % count) + count) % count;
        const auto& point = PlayerSpawnPoints[static_cast<std::size_t>(TDMSpawnIndex)];
        if (point && player) player->transform().setPosition(point->transform().position());
    }
    if (player && player->mouseLook) player->mouseLook->setEnabled(true);
    if (playerWeapons) playerWeapons->restoreDroppedWeapon();
    if (controller && controller->healthKitBtn) {
        eng::GameObject& button = controller->healthKitBtn->gameObject();
        if (auto* animator = button.getComponent<eng::Animator>()) animator->setEnabled(false);
        button.transform().setLocalScale(glm::vec3(1.0f));
        if (auto* rect = button.getComponent<eng::ui::Rect>())
            rect->setAnchoredPosition(glm::vec2(-251.5f, 50.0f));
    }
    // The bar climbs from 3 to 101 in one second, then the shield drops.
    float t = 0.0f;
    // The value is set before the exit test, so the last pass still shows the full bar: t of 0
    // gives 3, 0.5 gives 52, and anything from 1 up is clamped to 101.
    for (;;) {
        // Looked up again on each pass, because the UI controller may go away while the routine
        // waits.
        if (auto* c = InGameUIManager::instance.get())
            if (c->healthSlide) c->healthSlide->setValue(3.0f + 98.0f * std::clamp(t, 0.0f, 1.0f));
        if (t > 1.0f) break;
        t += engine().time().deltaTime();
        co_await eng::NextFrame{};
    }
    if (count > 0) TDMSpawnIndex = (TDMSpawnIndex + 1) % count;
    if (player) player->invulnerable = false;
}

void SpawnManager::reset() {
    sharedInstance.reset();
    // Static counters outlive the scene's objects, so each rotation is set back to its first point
    // by hand.
    mode1SpawnIndex = 0;
    mode2SpawnIndex = 0;
    mode3SpawnIndex = 0;
    TDMSpawnIndex = 0;
}
