/*
 * Runs the air combat missions headless, frame by frame, and compares the live scene with the map
 * data it was built from. A shared fixture loads a mission by level, advances the engine clock and
 * shoots units down by name. Loading leaves a mission waiting, so a test that needs play emits
 * OnGameStart itself and then runs frames until the effect it checks has had time to happen. The
 * rules are read through GameController::Static, which belongs to the mission currently loaded,
 * and class-wide state is reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "aircombat/ZorvEvents.h"
#include "aircombat/enemies/AreaActivator.h"
#include "aircombat/enemies/EnemiesEnable.h"
#include "aircombat/enemies/EnemyMissileController.h"
#include "aircombat/enemies/EnemyMover.h"
#include "aircombat/enemies/RadarDisplayer.h"
#include "aircombat/enemies/TurretController.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/mission/GameController.h"
#include "aircombat/weapons/GunController.h"
#include "aircombat/weapons/PoolManager.h"
#include "periphery/CameraFacing.h"
#include "periphery/Follow3DObjectIn2D.h"
#include "periphery/HelicopterAI.h"
#include "periphery/Lightning.h"
#include "periphery/LookTowardsPlayer.h"
#include "periphery/Movement.h"
#include "periphery/Ship_Movement.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/aircombat/aircraft.h"
#include "scenes/aircombat/flight_ui.h"
#include "scenes/aircombat/mission_scene.h"
#include "scenes/aircombat/mission_ui.h"
#include "scenes/aircombat/units.h"
#include "scenes/build_lists.h"
#include "scenes/maps/air_map_file.h"
#include "state/ClassWideState.h"

namespace {

using scenes::AirMapFile;
using scenes::AirUnitKind;

// Expected HealthStates for a map unit. The map has no kind of its own for terrorists: they are
// Turret units told apart by "terrorist" in the name, so renaming such a unit in the map changes
// what is expected here. Tanker and Aircraft both give Tanker, which is why a downed aircraft
// raises the tanker count.
HealthStates kindOf(const scenes::AirUnit& u) {
    switch (u.kind) {
        case AirUnitKind::Turret:
            return u.name.find("terrorist") != std::string::npos ? HealthStates::terrorist
                                                                  : HealthStates::Turret;
        case AirUnitKind::WatchTower: return HealthStates::WatchTowers;
        case AirUnitKind::Ship: return HealthStates::Ships;
        case AirUnitKind::Boss: return HealthStates::Boss;
        case AirUnitKind::Tanker:
        case AirUnitKind::Aircraft: return HealthStates::Tanker;
    }
    // The switch has no default, so a kind it does not list ends up here and would be expected to
    // read as the player.
    return HealthStates::player;
}

// Fixture that owns one engine per test. Statics outlive an engine, so class-wide state is cleared
// both before the test and after it; otherwise counts or times from one test would reach the next.
class AirUnits : public ::testing::Test {
protected:
    AirUnits() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        // A fixed step makes the timings below repeatable: 0.02 s a frame means runFor(0.2) is ten
        // frames, whatever the speed of the machine.
        engine.setFrameTime(0.02);
        engine.setBuildList(scenes::airCombatBuildList());
    }
    // This body runs before the engine member is destroyed, so the reset happens while the scene's
    // objects still exist.
    ~AirUnits() override { resetClassWideState(); }

    // loadScene leaves the load pending and applyPendingLoad carries it out; the one frame after
    // that lets the new objects start. Play has not begun when this returns. The result is the
    // map's data, not the scene, so tests can go on using it as units are destroyed or the scene
    // is loaded again.
    const AirMapFile& load(int level) {
        engine.loadScene(scenes::aircombat::missionSceneName(level));
        engine.applyPendingLoad();
        engine.frame();
        return scenes::airMissionMap(level);
    }
    void runFor(double seconds) {
        // The small allowance absorbs rounding in the summed frame times. Without it, ten steps of
        // 0.02 that add up to a hair under 0.2 would cost an eleventh frame.
        const double end = engine.time().exactTime() + seconds - 1e-9;
        while (engine.time().exactTime() < end) engine.frame();
    }
    // Looks among inactive objects too, since units sit under an inactive parent until play begins
    // and hidden ones stay inactive after that. A missing name throws, which fails the test with
    // the name instead of dereferencing null.
    eng::GameObject& unit(const std::string& name) {
        eng::GameObject* o = engine.find(name, true);
        if (!o) throw std::runtime_error("no unit " + name);
        return *o;
    }
    // Shoots a unit down through its own health code, so the events and counts that follow a kill
    // really happen. The 0.2 s afterwards gives reinforcements, reveals and drops time to appear
    // before the caller checks them.
    void destroy(const std::string& name) {
        unit(name).getComponent<HealthController>()->ApplyDamageAndUpdateHealth(100.0f);
        runFor(0.2);
    }

    eng::Engine engine;
};

class EveryMission : public AirUnits, public ::testing::WithParamInterface<int> {};

TEST_P(EveryMission, HoldsEveryUnitOfItsMapWhereTheFilePutsItWaitingForPlayToBegin) {
    const AirMapFile& map = load(GetParam());
    eng::GameObject* parent = engine.find("Enemies_Parent", true);
    ASSERT_TRUE(parent);
    // The inactive parent is what holds the units back before play; their own active flags are not
    // looked at here.
    EXPECT_FALSE(parent->activeSelf());
    for (const scenes::AirUnit& u : map.units) {
        eng::GameObject& o = unit(u.name);
        EXPECT_TRUE(o.transform().isChildOf(parent->transform())) << u.name;
        EXPECT_EQ(o.tag(), "Enemy") << u.name;
        EXPECT_EQ(o.layer(), scenes::aircombat::kEnemyLayer) << u.name;
        EXPECT_LT(glm::distance(o.transform().position(), u.position), 1e-3f) << u.name;
        EXPECT_TRUE(o.getComponent<eng::BoxCollider>()) << u.name;
        const auto* health = o.getComponent<HealthController>();
        ASSERT_TRUE(health) << u.name;
        EXPECT_EQ(health->presentState, kindOf(u)) << u.name;
        EXPECT_FALSE(health->isPlayer) << u.name;
        EXPECT_TRUE(health->DestroyedObj) << u.name;
        // Turrets and bosses carry guns. The comparison below works both ways, so a tower or ship
        // with a TurretController fails just as an unarmed turret does.
        const bool armed = u.kind == AirUnitKind::Turret || u.kind == AirUnitKind::Boss;
        const auto* turret = o.getComponent<TurretController>();
        EXPECT_EQ(turret != nullptr, armed) << u.name;
        if (turret) {
            EXPECT_TRUE(turret->RotateObject && turret->AttackTrigger && turret->gunScript) << u.name;
            EXPECT_EQ(turret->gunScript->QuadrapleGunlocation.size(), 4u) << u.name;
            // Rounds are expected from a turret whose map entry does not ask for missiles. A boss
            // is expected to have this flag off whatever its missiles entry says.
            EXPECT_EQ(turret->isbullet, u.kind == AirUnitKind::Turret && !u.missiles) << u.name;
        }
        const auto* mover = o.getComponent<EnemyMover>();
        // A missing mover counts as zero way points, so a unit without a route passes with no
        // EnemyMover or with an empty one.
        EXPECT_EQ(mover ? mover->wayPoints.size() : 0u, u.wayPoints.size()) << u.name;
    }
    for (const char* tag : {"EnemyBulletPool", "EnemyMissilePool"}) {
        eng::GameObject* pool = engine.findWithTag(tag);
        ASSERT_TRUE(pool) << tag;
        EXPECT_TRUE(pool->getComponent<PoolManager>()->PoolTemplate) << tag;
    }
    for (const scenes::AirPickup& p : map.pickups) {
        eng::GameObject* o = engine.find(p.name);
        ASSERT_TRUE(o) << p.name;
        EXPECT_EQ(o->transform().position(), p.position);
        EXPECT_TRUE(o->getComponent<eng::SphereCollider>()->isTrigger());
    }
    for (const scenes::AirScenery& s : map.scenery) {
        eng::GameObject* o = engine.find(s.name);
        ASSERT_TRUE(o) << s.name;
        // One frame in: a ship has set sail, a helicopter has not come far.
        EXPECT_LT(glm::distance(o->transform().position(), s.position), 1.0f) << s.name;
        switch (s.kind) {
            case scenes::AirSceneryKind::Helicopter: EXPECT_TRUE(o->getComponent<HelicopterAI>()); break;
            case scenes::AirSceneryKind::Ship: EXPECT_TRUE(o->getComponent<Ship_Movement>()->target); break;
            case scenes::AirSceneryKind::Lightning: EXPECT_TRUE(o->getComponent<Lightning>()->lightning); break;
            case scenes::AirSceneryKind::Billboard: EXPECT_TRUE(o->getComponent<CameraFacing>()); break;
            case scenes::AirSceneryKind::Cloud:
                EXPECT_TRUE(o->getComponent<LookTowardsPlayer>());
                // Compares the length of the vector, so a cloud's speed is checked but not its
                // direction.
                EXPECT_NEAR(glm::length(o->getComponent<Movement>()->movementVector), s.speed, 1e-4f);
                break;
        }
    }
}

TEST_P(EveryMission, OncePlayBeginsTheUnitsStandAsTheFileSaysAndMeetTheObjective) {
    const AirMapFile& map = load(GetParam());
    ZorvEvents::OnGameStart.emit();
    runFor(1.2);
    const std::vector<bool> active = map.activeAtStart();
    int up = 0;
    std::map<HealthStates, int> reachable;
    for (std::size_t i = 0; i < map.units.size(); ++i) {
        eng::GameObject& o = unit(map.units[i].name);
        EXPECT_EQ(o.activeInHierarchy(), active[i]) << map.units[i].name;
        up += active[i] ? 1 : 0;
        // Counts units that are still inactive as well, by the state they hold in the scene and
        // not by the map's kind.
        ++reachable[o.getComponent<HealthController>()->presentState];
    }
    // Every unit can be reached (reinforcements and hidden areas come up as the file says), so
    // shooting them all down must meet the objective.
    GameController& rules = *GameController::Static;
    ASSERT_TRUE(rules.playerObj);
    // Detection missions are not won by kills, so the kill counts say nothing here; what matters
    // is that the map holds enough areas to find.
    if (rules.PresentMission == Missions::Detect_2_Areas) {
        EXPECT_GE(map.areas.size(), 2u);
    } else {
        // Sets the counts as if all units had been shot down, instead of shooting them. Terrorists
        // are added to the turrets: 5 turrets and 3 terrorists give 8. A state with no units reads
        // as 0, because indexing the map creates a zero entry.
        rules.DestroyedTurretCount = reachable[HealthStates::Turret] + reachable[HealthStates::terrorist];
        rules.DestroyedTowerCount = reachable[HealthStates::WatchTowers];
        rules.DestroyedShipCount = reachable[HealthStates::Ships];
        rules.DestroyedTankerCount = reachable[HealthStates::Tanker];
        rules.DestroyedBossCount = reachable[HealthStates::Boss];
        EXPECT_TRUE(rules.objectiveMet());
    }
    // The guns aim at the aircraft flown; the radar shows what stands and the aircraft.
    for (auto* turret : engine.findObjectsOfType<TurretController>()) {
        ASSERT_TRUE(turret->target) << turret->name();
        EXPECT_TRUE(turret->target->transform().isChildOf(rules.playerObj->transform()));
    }
    const auto* radar = engine.findObjectOfType<RadarDisplayer>();
    ASSERT_TRUE(radar);
    // The extra one is the aircraft: with 9 units up, the radar must list 10 objects.
    EXPECT_EQ(radar->AllObjects.size(), static_cast<std::size_t>(up) + 1);
    EXPECT_EQ(radar->player.get(), rules.playerObj.get());

    // A few seconds in, the units that do not drive stand where they were put.
    runFor(3.0);
    for (const scenes::AirUnit& u : map.units) {
        // Units with a route are expected to have moved, and inactive ones are not standing yet,
        // so neither is compared with its map position.
        if (!u.wayPoints.empty() || !unit(u.name).activeInHierarchy()) continue;
        EXPECT_LT(glm::distance(unit(u.name).transform().position(), u.position), 1e-3f) << u.name;
    }
}

// The end of Range is excluded, so this covers missions 1 to 15.
INSTANTIATE_TEST_SUITE_P(Missions, EveryMission, ::testing::Range(1, 16));

TEST_F(AirUnits, AReinforcementComesUpWhenAnEnemyIsShotDown) {
    const AirMapFile& map = load(7);
    ASSERT_FALSE(map.reinforcements.empty());
    const scenes::AirReinforcements& list = map.reinforcements.front();
    ASSERT_GE(list.units.size(), 2u);
    ZorvEvents::OnGameStart.emit();
    engine.frame();
    // The list holds indices into map.units, not names, so k is a place in the reinforcement list
    // and is translated here.
    const auto name = [&](std::size_t k) { return map.units[static_cast<std::size_t>(list.units[k])].name; };
    // The first activeCount entries stand from the start, so the entry at that index is the first
    // one waiting. With activeCount 2, entries 0 and 1 are up and entry 2 should appear after the
    // first kill.
    const auto next = static_cast<std::size_t>(list.activeCount);
    ASSERT_LT(next, list.units.size());
    EXPECT_FALSE(unit(name(next)).activeInHierarchy());
    destroy(name(0));
    EXPECT_TRUE(unit(name(next)).activeInHierarchy());
    EXPECT_EQ(GameController::Static->DestroyedTankerCount, 1);
}

TEST_F(AirUnits, AHiddenAreaShowsOnceItsGuardsAreShotDown) {
    const AirMapFile& map = load(2);
    ASSERT_FALSE(map.hidden.empty());
    const scenes::AirHiddenArea& area = map.hidden.front();
    ZorvEvents::OnGameStart.emit();
    engine.frame();
    const auto& revealed = map.units[static_cast<std::size_t>(area.reveals.front())].name;
    for (std::size_t k = 0; k < area.objects.size(); ++k) {
        // Checked before each kill, the last included, so the area must stay hidden until all its
        // guards are down, not just some of them.
        EXPECT_FALSE(unit(revealed).activeInHierarchy()) << k;
        destroy(map.units[static_cast<std::size_t>(area.objects[k])].name);
    }
    for (int i : area.reveals)
        EXPECT_TRUE(unit(map.units[static_cast<std::size_t>(i)].name).activeInHierarchy());
}

TEST_F(AirUnits, LeavingAMissionCountsNoneOfItsUnitsAsDestroyed) {
    const AirMapFile& map = load(2);
    int destroyed = 0;
    ZorvEvents::OnEnemyDestroyed.connect([&] { ++destroyed; });
    ZorvEvents::OnGameStart.emit();
    runFor(1.5);
    ASSERT_FALSE(map.hidden.empty());
    // Loads the same mission over itself, which removes units that are alive. Their removal must
    // not pass for a kill, or it would raise the count and could reveal hidden areas.
    engine.loadScene(scenes::aircombat::missionSceneName(2));
    engine.applyPendingLoad();
    runFor(0.5);
    EXPECT_EQ(destroyed, 0);
    ZorvEvents::OnGameStart.emit();
    runFor(0.5);
    const auto& revealed = map.units[static_cast<std::size_t>(map.hidden.front().reveals.front())].name;
    // Play has started a second time with no guard shot, so a revealed unit or a tower count above
    // 0 would mean something leaked across the reload.
    EXPECT_FALSE(unit(revealed).activeInHierarchy());
    EXPECT_EQ(GameController::Static->DestroyedTowerCount, 0);
}

TEST_F(AirUnits, TheGunsRoundsAndHomingMissilesReachTheAircraftFlownNearThem) {
    load(15);
    int missileHits = 0;
    EnemyMissileController::OnEnemyMissileHit.connect([&] { ++missileHits; });
    GameController& rules = *GameController::Static;
    eng::GameObject& plane = *rules.playerObj;
    ASSERT_NE(plane.getComponent<HealthController>(), nullptr);
    auto& health = *plane.getComponent<HealthController>();
    health.health = 100.0f;  // plenty, so the game goes on and the turrets keep firing
    std::vector<TurretController*> bullets, missiles;
    // The search includes inactive objects because play has not begun and the turrets are still
    // under their inactive parent.
    for (auto* t : engine.findObjectsOfType<TurretController>(true)) (t->isbullet ? bullets : missiles).push_back(t);
    ASSERT_FALSE(bullets.empty());
    ASSERT_FALSE(missiles.empty());
    // Placed relative to a missile turret, so the test follows the map if that turret is moved.
    plane.transform().setPosition(missiles.front()->transform().position() + glm::vec3(0, 40, -80));
    ZorvEvents::OnGameStart.emit();
    runFor(10.0);
    // Needed for the next check too: with no hits, that one would speak for the rounds alone. With
    // 3 hits, health must be below 100 - 0.3 - 0.1 = 99.6, so missiles by themselves cannot
    // satisfy it.
    EXPECT_GT(missileHits, 0);
    // Each missile takes a tenth; what went beyond that came from the rounds.
    EXPECT_LT(health.health, 100.0f - 0.1f * static_cast<float>(missileHits) - 0.1f);
}

TEST_F(AirUnits, TheHudsHitCounterPunchesUpWithEachHitAndClearsAfterwards) {
    engine.prefs().setInt("Infocount", 6);  // past the tutorial card's starts
    load(1);
    // Through the calibration screen and the count-down, which shows the HUD.
    ASSERT_TRUE(eng::ui::tap(engine, scenes::aircombat::flight_ui::Start));
    runFor(6.5);
    const auto text = [this] {
        return engine.find(scenes::aircombat::flight_ui::HitCount, true)->getComponent<eng::ui::Text>()->text();
    };
    ZorvEvents::ZorvActionCall.emit(std::string("HitCount"));
    ZorvEvents::ZorvActionCall.emit(std::string("HitCount"));
    // No frame runs between the two events and this check, so the text has to change while the
    // event is being handled. The clearing afterwards is what takes time.
    EXPECT_EQ(text(), "Hit + 2");
    runFor(1.6);
    EXPECT_EQ(text(), "");
}

// What the pilot flies to for an objective or for health shows: detection areas and health
// pickups have bodies on screen and markers over them, and go as the game's rules say.
TEST_F(AirUnits, DetectionAreasAndHealthPickupsAreDrawnAndMarkedAndGoAsBefore) {
    namespace ui = scenes::aircombat::ui;
    namespace looks = scenes::aircombat::looks;
    const AirMapFile& map = load(6);
    ASSERT_GE(map.areas.size(), 2u);
    const std::string markers = std::string(ui::Hud) + "/Markers/";
    // Name of the first material, or "(none)" when there is no renderer or no material, so a
    // failed comparison prints something readable.
    const auto drawnAs = [](const eng::GameObject& o) {
        const auto* body = o.getComponent<eng::Renderer>();
        return body && !body->materials().empty() ? body->materials().front().name : std::string("(none)");
    };
    // Gives null both when the marker object is gone and when it lacks the follower component, so
    // it serves for checking presence and absence.
    const auto markerOver = [&](const std::string& name) -> Follow3DObjectIn2D* {
        eng::GameObject* o = engine.find(markers + name, true);
        return o ? o->getComponent<Follow3DObjectIn2D>() : nullptr;
    };
    // Nothing new carries "Area" in its name: such objects are the map's areas and the HUD's
    // out-of-area warning.
    std::vector<std::string> named, expected{"OutOfArea"};
    for (const scenes::AirArea& area : map.areas) expected.push_back(area.name);
    std::vector<eng::Transform*> open;
    for (eng::GameObject* root : engine.roots()) open.push_back(&root->transform());
    // Walks the whole scene with an explicit stack, children included, without asking whether an
    // object is active.
    while (!open.empty()) {
        eng::Transform* t = open.back();
        open.pop_back();
        if (t->gameObject().name().find("Area") != std::string::npos) named.push_back(t->gameObject().name());
        for (eng::Transform* child : t->children()) open.push_back(child);
    }
    // The walk's order is not the map's, so both lists are sorted. Comparing them whole also
    // catches duplicates and extra names.
    std::sort(named.begin(), named.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(named, expected);
    for (std::size_t i = 0; i < map.areas.size(); ++i) {
        const scenes::AirArea& area = map.areas[i];
        eng::GameObject& o = unit(area.name);
        EXPECT_EQ(drawnAs(o), looks::DetectionZone) << area.name;
        glm::vec3 centre;
        float radius = 0.0f;
        o.getComponent<eng::Renderer>()->worldBounds(centre, radius);
        EXPECT_LT(glm::distance(centre, area.box.center()), 1e-3f) << area.name;
        // The bounding sphere of a box has half its diagonal as radius: a 40 x 40 x 20 box has a
        // diagonal of 60 and a radius of 30.
        EXPECT_NEAR(radius, 0.5f * glm::length(area.box.size()), 1e-3f) << area.name;
        // The trigger is as it was: one box of the area's size, and nothing else collides.
        EXPECT_EQ(o.getComponents<eng::Collider>().size(), 1u) << area.name;
        EXPECT_TRUE(o.getComponent<eng::BoxCollider>()->isTrigger()) << area.name;
        // Markers are numbered from 1 while areas are indexed from 0, so areas[1], used further
        // down, goes with Marker_Zone_2.
        const Follow3DObjectIn2D* marker = markerOver("Marker_Zone_" + std::to_string(i + 1));
        ASSERT_TRUE(marker) << area.name;
        EXPECT_EQ(marker->target.get(), &o);
    }
    for (const scenes::AirPickup& p : map.pickups) {
        EXPECT_EQ(drawnAs(unit(p.name)), looks::HealthPickup) << p.name;
        ASSERT_TRUE(markerOver("Marker_" + p.name)) << p.name;
    }

    // In play, with the HUD up: the marker shows while the area is in view.
    ZorvEvents::OnGameStart.emit(std::int32_t{70});
    // This test skips the start screen and count-down, so it has to switch the HUD on itself.
    engine.find(ui::Hud, true)->setActive(true);
    GameController& rules = *GameController::Static;
    eng::GameObject& plane = *rules.playerObj;
    const scenes::AirArea& area = map.areas[1];
    const eng::GameObject* marker = engine.find(markers + "Marker_Zone_2", true);
    const auto shown = [&] { return marker && marker->getComponent<eng::ui::Image>()->enabled(); };
    plane.transform().setPosition(area.box.center() + glm::vec3(0.0f, 40.0f, -300.0f));
    runFor(1.0);
    EXPECT_TRUE(shown());
    // Flown through: counted once, renamed, gone from the screen at once and from the scene 2 s on.
    eng::GameObject* zone = &unit(area.name);
    // The zone is held by pointer from before this move, because flying through renames it and a
    // search for its map name would then fail.
    plane.transform().setPosition(area.box.center());
    runFor(0.2);
    EXPECT_EQ(rules.DetectAreaCount, 1);
    EXPECT_EQ(zone->name(), "detected");
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_FALSE(shown());
    runFor(2.0);
    // Looks the marker up again by name, as the pointer taken earlier must not be used once the
    // marker has been removed.
    EXPECT_EQ(engine.find(markers + "Marker_Zone_2", true), nullptr);
    EXPECT_EQ(rules.DetectAreaCount, 1);

    // A unit shot down drops a health pickup 45 m above it, drawn and marked like the map's.
    HealthController::lastHealthPickUpTime = -100.0f;
    const scenes::AirUnit& tower = map.units.front();
    destroy(tower.name);
    const std::string dropName = "HealthPickUp_" + tower.name;
    eng::GameObject* drop = engine.find(dropName);
    ASSERT_TRUE(drop);
    EXPECT_LT(glm::distance(drop->transform().position(), tower.position + glm::vec3(0.0f, 45.0f, 0.0f)), 1e-3f);
    EXPECT_EQ(drawnAs(*drop), looks::HealthPickup);
    ASSERT_TRUE(markerOver("Marker_" + dropName));
    // Taken, it leaves no marker behind.
    auto& health = *plane.getComponent<HealthController>();
    // Lowered first, so there is room for the pickup to add health and the gain can be seen.
    health.health = 0.5f;
    // The position is read while the drop still exists; from here on it is looked up by name,
    // since taking it destroys it.
    plane.transform().setPosition(drop->transform().position());
    runFor(0.2);
    EXPECT_EQ(engine.find(dropName), nullptr);
    EXPECT_GT(health.health, 0.5f);
    EXPECT_EQ(markerOver("Marker_" + dropName), nullptr);
}

}  // namespace
