/*
 * Runs turrets, the enemy missile, way-point vehicles, reinforcements and hidden areas in a real
 * engine at a fixed 0.02 s a frame, and checks what they do from outside: positions, states and
 * signals. A turret takes its target from the rules set up by flown(), or else from
 * Gameplay_Manager, and hands it on to its gun. The parts talk to each other through static
 * events, so class-wide state is reset around each test. Scenes are wired inside a batch, which
 * has to end before time runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "aircombat/ZorvEvents.h"
#include "aircombat/enemies/AreaActivator.h"
#include "aircombat/enemies/AreaObj.h"
#include "aircombat/enemies/EnemiesEnable.h"
#include "aircombat/enemies/EnemyMissileController.h"
#include "aircombat/enemies/EnemyMover.h"
#include "aircombat/enemies/Gameplay_Manager.h"
#include "aircombat/enemies/TurretController.h"
#include "aircombat/enemies/TurretTrigger.h"
#include "aircombat/mission/GameController.h"
#include "aircombat/weapons/BulletController.h"
#include "aircombat/weapons/GunController.h"
#include "aircombat/weapons/PoolManager.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/transform.h"
#include "state/ClassWideState.h"

namespace {

class Enemies : public ::testing::Test {
protected:
    Enemies() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        // Several expected values depend on this step of 50 frames a second, among them the turn
        // allowed per frame and the speed a missile gains.
        engine.setFrameTime(0.02);
    }
    ~Enemies() override { resetClassWideState(); }

    void runFor(double seconds) {
        // The small slack stops rounding from adding a frame: 0.5 s should be 25 frames, but a sum
        // that lands just under the end would start a 26th.
        const double end = engine.time().exactTime() + seconds - 1e-9;
        while (engine.time().exactTime() < end) engine.frame();
    }

    // The aircraft flown, with its aim point, and the rules that know it.
    eng::GameObject& flown(glm::vec3 at) {
        auto batch = engine.batch();
        auto& plane = engine.create("Player_Flown");
        plane.setTag("Player");
        plane.transform().setPosition(at);
        // The aim point is 1 above the aircraft, so a plane flown at y 3 is aimed at in y 4.
        engine.create("EnemyShootTarget", plane).transform().setLocalPosition({0, 1, 0});
        engine.create("GameController").addComponent<GameController>();
        return plane;
    }

    struct Turret {
        TurretController* turret;
        GunController* gun;
        eng::GameObject* head;
    };
    // The barrel hangs under the head and so turns with it. The trigger is a sphere of radius 50
    // around the turret: a plane 20 away is inside and one 200 away is outside. With bullets false
    // the turret starts out as a missile turret.
    Turret turret(const std::string& name, bool bullets) {
        auto batch = engine.batch();
        auto& o = engine.create(name);
        auto& head = engine.create("Head", o);
        head.transform().setLocalPosition({0, 3, 0});
        auto& barrel = engine.create("Barrel", head);
        barrel.transform().setLocalPosition({0, 0, 2});
        auto& gun = o.addComponent<GunController>();
        gun.singleGunlocation = {barrel};
        auto& t = o.addComponent<TurretController>();
        t.RotateObject = head;
        t.gunScript = gun;
        t.isbullet = bullets;
        auto& trigger = engine.create("AttackTrigger", o);
        trigger.addComponent<eng::SphereCollider>(50.0f).setTrigger(true);
        trigger.addComponent<TurretTrigger>();
        t.AttackTrigger = trigger;
        return {&t, &gun, &head};
    }

    PoolManager& bulletPool() {
        auto& o = engine.create("EnemyBulletPool");
        o.setTag("EnemyBulletPool");
        auto& p = o.addComponent<PoolManager>();
        p.NameToAppend = "EnemyBullet";
        p.PoolTemplate = {"EnemyBullet", [](eng::Engine& e) -> eng::GameObject& {
                              // The pool makes its bullets through this function, so a bullet here
                              // is a bare object with its controller and nothing else.
                              auto& b = e.create("EnemyBullet");
                              b.addComponent<BulletController>();
                              return b;
                          }};
        return p;
    }

    eng::Engine engine;
};

// --- turrets ----------------------------------------------------------------------------

TEST_F(Enemies, TurretsAimAtTheAircraftFlownNotAtTheSceneHoldersStandIn) {
    // The decoy is a valid target in the holder, so the turret has to prefer the aircraft of the
    // rules and not merely fall back on it.
    auto& decoy = engine.create("Placeholder");
    engine.create("Gameplay_Manager").addComponent<Gameplay_Manager>().playerObject = decoy;
    flown({0, 40, 100});
    const Turret t = turret("Turret_01", true);
    engine.frame();
    ASSERT_TRUE(t.turret->target);
    EXPECT_EQ(t.turret->target->name(), "EnemyShootTarget");
    // Turret and gun must hold the same object, or the head would turn to one target while the gun
    // fired at another.
    EXPECT_EQ(t.gun->PlayerTransfrom.get(), t.turret->target.get());
    EXPECT_EQ(t.turret->PresentState, TurretStates::attack);
}

TEST_F(Enemies, WithoutTheRulesATurretTakesTheHoldersAircraftAndWithNeitherItHoldsStill) {
    auto& held = engine.create("Held");
    held.transform().setPosition({50, 0, 0});
    auto& holder = engine.create("Gameplay_Manager").addComponent<Gameplay_Manager>();
    holder.playerObject = held;
    Turret a = turret("Turret_A", true);
    engine.frame();
    EXPECT_EQ(a.turret->target.get(), &held);

    // Turret_B is built after the holder has gone, so it finds neither source. Turret_A keeps the
    // target it took earlier, which lets the end of the test destroy that target under it.
    engine.destroy(&holder.gameObject());
    engine.frame();
    // A pool is there, so a turret that does not fire is held back by its missing target and not
    // by a lack of bullets.
    bulletPool();
    const Turret b = turret("Turret_B", true);
    const glm::quat before = b.head->transform().rotation();
    runFor(1.0);
    EXPECT_FALSE(b.turret->target);
    EXPECT_EQ(b.head->transform().rotation(), before);
    EXPECT_EQ(b.gun->currentFireTime, 0.0f);

    // A target that goes away is let go: the first turret stops turning.
    engine.destroy(&held);
    engine.frame();
    const glm::quat now = a.head->transform().rotation();
    runFor(0.5);
    EXPECT_FALSE(a.turret->target);
    EXPECT_EQ(a.head->transform().rotation(), now);
}

TEST_F(Enemies, ATurretTurnsAtMostItsSpeedAFrameAndThenFiresAtTheAircraft) {
    auto& pool = bulletPool();
    flown({100, 3, 0});  // square to the turret's right, at its head's height
    const Turret t = turret("Turret_01", true);
    // At 1 radian a second the quarter turn of about 1.57 radians takes some 79 frames, so the
    // head is still turning through the whole loop of 30.
    t.turret->rotationSpeed = 1.0f;
    engine.frame();
    glm::vec3 last = t.head->transform().forward();
    for (int i = 0; i < 30; ++i) {
        engine.frame();
        const glm::vec3 now = t.head->transform().forward();
        // Rounding can take the dot product of two unit vectors slightly past 1, where acos gives
        // NaN; the clamp prevents that. The limit checked below is 0.02 radians a frame plus a
        // small tolerance.
        const float turned = std::acos(std::clamp(glm::dot(last, now), -1.0f, 1.0f));
        EXPECT_LE(turned, 1.0f * 0.02f + 1e-4f) << i;
        last = now;
    }
    runFor(2.0);
    // The direction runs from the head at y 3 to the aim point at y 4, not to the aircraft itself.
    const glm::vec3 aim = glm::normalize(glm::vec3(100, 4, 0) - glm::vec3(0, 3, 0));
    EXPECT_GT(glm::dot(t.head->transform().forward(), aim), 0.999f);
    ASSERT_FALSE(pool.AllObjects.empty());
    EXPECT_TRUE(pool.AllObjects.front()->activeSelf());
}

TEST_F(Enemies, ALowAimingTurretAimsTwoAboveItsHeadAndKeepsFiringBulletsAfterTheAircraftLeaves) {
    flown({0, 80, 60});
    struct Case {
        std::string name;
        bool applyYLimits;
    };
    // Low aiming is reached in two ways, by the name Turret_terrorist_1 or by ApplyYLimits. Both
    // turrets are built without bullets, and both must end up with isbullet and ApplyYLimits set.
    for (const Case& c : {Case{"Turret_terrorist_1", false}, Case{"Turret_Low", true}}) {
        const Turret t = turret(c.name, false);
        t.turret->ApplyYLimits = c.applyYLimits;
        t.turret->rotationSpeed = 10.0f;
        runFor(1.0);
        EXPECT_TRUE(t.turret->isbullet) << c.name;
        EXPECT_TRUE(t.turret->ApplyYLimits) << c.name;
        // Head at y 3, aim at y 5 sixty metres ahead, whatever the aircraft's 80.
        const glm::vec3 aim = glm::normalize(glm::vec3(0, 2, 60));
        EXPECT_GT(glm::dot(t.head->transform().forward(), aim), 0.9999f) << c.name;
        // The exit is reported by hand, as the trigger would do it. The 3 s that follow are longer
        // than the two seconds after which a missile turret goes idle, so still attacking shows
        // that a bullet turret ignores the exit.
        t.turret->OnAttackTriggerExit("Player");
        runFor(3.0);
        EXPECT_EQ(t.turret->PresentState, TurretStates::attack) << c.name;
        // Destroyed before the next case, so one turret at a time is in the scene.
        engine.destroy(&t.turret->gameObject());
    }
}

TEST_F(Enemies, AMissileTurretIdlesTwoSecondsAfterTheAircraftLeavesItsTriggerUnlessItComesBack) {
    auto& plane = flown({0, 0, 20});
    plane.addComponent<eng::SphereCollider>(1.0f);
    auto& body = plane.addComponent<eng::Rigidbody>();
    // The body lets the physics report the plane entering and leaving the trigger; being
    // kinematic, it stays where the test puts it and does not fall.
    body.setKinematic(true);
    const Turret t = turret("Turret_01", false);
    runFor(0.5);
    ASSERT_EQ(t.turret->PresentState, TurretStates::attack);

    plane.transform().setPosition({0, 0, 200});  // out of the trigger
    runFor(1.5);
    EXPECT_EQ(t.turret->PresentState, TurretStates::attack);
    plane.transform().setPosition({0, 0, 20});  // back within the two seconds
    // By the end of this run 3.5 s have passed since the plane left. The countdown begun then
    // would have ended by now, so its return must have cancelled it.
    runFor(2.0);
    EXPECT_EQ(t.turret->PresentState, TurretStates::attack);

    plane.transform().setPosition({0, 0, 200});
    // The new exit starts a full two seconds again: after 1.9 s the turret still attacks, and
    // after 2.1 s it is idle.
    runFor(1.9);
    EXPECT_EQ(t.turret->PresentState, TurretStates::attack);
    runFor(0.2);
    EXPECT_EQ(t.turret->PresentState, TurretStates::idle);
    // Idle, the head swings back to rest.
    runFor(2.0);
    // A dot product near 1 with the identity rotation means that the head is back at its rest pose
    // relative to the turret.
    EXPECT_GT(glm::dot(t.head->transform().localRotation(), glm::quat(1, 0, 0, 0)), 0.9999f);
}

TEST_F(Enemies, TheHubSetsATurretsState) {
    flown({0, 0, 100});
    const Turret t = turret("Turret_01", true);
    engine.frame();
    struct Case {
        ZorvEvent* event;
        TurretStates after;
    };
    // The rows run in order on one turret, so each starts from the state the row before left. The
    // respawn rows sit between the others to bring it back to attack, which makes each idle that
    // follows a real change.
    for (const Case& c : {Case{&ZorvEvents::OnGameEnd, TurretStates::idle},
                          Case{&ZorvEvents::OnPlayerRespawn, TurretStates::attack},
                          Case{&ZorvEvents::OnMissionComplete, TurretStates::idle},
                          Case{&ZorvEvents::OnPlayerRespawn, TurretStates::attack},
                          Case{&ZorvEvents::OnGameStart, TurretStates::attack},
                          Case{&ZorvEvents::StopShooting, TurretStates::idle}}) {
        c.event->emit();
        engine.frame();
        EXPECT_EQ(t.turret->PresentState, c.after);
    }
    // Holding fire also shrinks the trigger to nothing.
    EXPECT_EQ(t.turret->AttackTrigger->transform().localScale(), glm::vec3(0.0f));
    // The time of the last shot must stand still for two seconds. Idle here means holding fire:
    // the turret is not dead.
    const float lastShot = t.gun->currentFireTime;
    runFor(2.0);
    EXPECT_EQ(t.gun->currentFireTime, lastShot);
    EXPECT_NE(t.turret->PresentState, TurretStates::dead);
}

// --- the enemy missile --------------------------------------------------------------------

class EnemyMissile : public Enemies {
protected:
    EnemyMissile() {
        auto& cam = engine.create("Main Camera");
        cam.setTag("MainCamera");
        // A missile picks targets that a camera can see, so the scene needs one. It stands at the
        // origin and looks along +z to a depth of 2000, which takes in the candidates placed in
        // front of it.
        cam.addComponent<eng::Camera>().setFarClip(2000.0f);
        ZorvEvents::OnGameEnd.connect([] {});
        // The two lists keep the endings apart: hits gets the position when a missile strikes the
        // aircraft, bursts when it ends in another way, on the ground or by running out of time.
        EnemyMissileController::OnEnemyMissileHit.connect([this](glm::vec3 p) { hits.push_back(p); });
        EnemyMissileController::OnEnemyMissileSelfExplode.connect(
            [this](glm::vec3 p) { bursts.push_back(p); });
    }

    EnemyMissileController& missile(glm::vec3 at) {
        auto batch = engine.batch();
        auto& o = engine.create("EnemyMissile5");
        o.transform().setPosition(at);
        o.addComponent<eng::SphereCollider>(0.5f);
        auto& body = o.addComponent<eng::Rigidbody>();
        // Without gravity a missile keeps its line, so speeds and impact points follow from its
        // thrust and heading alone.
        body.setUseGravity(false);
        engine.create("Flame", o);
        return o.addComponent<EnemyMissileController>();
    }

    eng::GameObject& candidate(const std::string& name, glm::vec3 at) {
        auto& o = engine.create(name);
        // The tag is what makes the object a possible target for the missile.
        o.setTag("Player");
        o.transform().setPosition(at);
        return o;
    }

    std::vector<glm::vec3> hits;
    std::vector<glm::vec3> bursts;
};

TEST_F(EnemyMissile, ItPicksTheNearestVisibleTargetAheadOrFliesStraightUnderThrust) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> candidates;
        const char* picked;  // null: none, straight on
    };
    // The missile stands at z 100 with its nose along +z. In the first row the candidates are 200,
    // 50 and 500 ahead, so c1 wins. In the second, c0 is a mere 10 away but behind, and c1 wins at
    // 300. The square one lies at exactly 90 degrees, which does not count as ahead.
    const std::vector<Case> cases = {
        {"nearest ahead wins", {{0, 0, 300}, {0, 0, 150}, {0, 0, 600}}, "c1"},
        {"behind loses to farther ahead", {{0, 0, 90}, {0, 0, 400}}, "c1"},
        {"only behind", {{0, 0, 60}}, nullptr},
        {"exactly square", {{20, 0, 100}}, nullptr},
        {"ahead but out of every view", {{1500, 0, 110}}, nullptr},
        {"nobody", {}, nullptr},
    };
    for (const Case& c : cases) {
        auto& m = missile({0, 0, 100});
        // The target is chosen when the fuse has burnt down, not at the start: nothing is picked
        // after 0.3 s, and by 0.6 s the choice has been made.
        m.fuseDelay = 0.5f;
        m.startForce = 0.0f;  // held where it is, so "square" stays square
        std::vector<eng::GameObject*> made;
        for (std::size_t i = 0; i < c.candidates.size(); ++i)
            made.push_back(&candidate("c" + std::to_string(i), c.candidates[i]));
        engine.frame();
        m.StartMissile();
        runFor(0.3);
        EXPECT_FALSE(m.target) << c.what;  // the fuse still burns
        EXPECT_FALSE(m.autoTarget) << c.what;
        runFor(0.3);
        if (c.picked) {
            ASSERT_TRUE(m.target) << c.what;
            EXPECT_EQ(m.target->name(), c.picked) << c.what;
            EXPECT_FALSE(m.autoTarget) << c.what;
        } else {
            EXPECT_FALSE(m.target) << c.what;
            EXPECT_TRUE(m.autoTarget) << c.what;
            // A thousand along the nose each step: 20 m/s more every step of 0.02 s at mass 1.
            const float before = m.homingMissile->velocity().z;
            engine.frame();
            EXPECT_NEAR(m.homingMissile->velocity().z - before, 20.0f, 0.5f) << c.what;
        }
        // Missile and candidates go before the next case, and the frame lets that take effect, or
        // the next missile could pick one of these.
        engine.destroy(&m.gameObject());
        for (auto* o : made) engine.destroy(o);
        engine.frame();
    }
}

TEST_F(EnemyMissile, ItLivesFiveToSevenSecondsAndAReusedOneCarriesNoTimerFromItsLastFlight) {
    auto& m = missile({0, 0, 0});
    engine.frame();
    m.StartMissile();
    runFor(4.9);
    EXPECT_TRUE(m.gameObject().activeSelf());
    // The lifetime lies between 5 and 7 s, so the missile has to be alive at 4.9 s and gone at 7.1
    // s, wherever in that range it falls.
    runFor(2.2);
    EXPECT_FALSE(m.gameObject().activeSelf());
    ASSERT_EQ(bursts.size(), 1u);
    // Ending a flight also puts the missile back at its starting place, ready to be handed out
    // again.
    EXPECT_EQ(m.transform().position(), glm::vec3(0.0f));

    // Handed out again at once, then again 4 s into that flight: the earlier flights' resets
    // must not cut the third short.
    m.gameObject().setActive(true);
    m.StartMissile();
    runFor(4.0);
    // The flight before this one would end 5 to 7 s after its own start, which is 1 to 3 s into
    // this one. Being still active at 4.9 s shows that StartMissile() dropped the older timer.
    m.StartMissile();
    runFor(4.9);
    EXPECT_TRUE(m.gameObject().activeSelf());
    runFor(2.2);
    EXPECT_FALSE(m.gameObject().activeSelf());
}

TEST_F(EnemyMissile, ItBurstsOncePerFlightWhereItHitsTheAircraftOrWhereItIsWhenItMeetsTheGround) {
    auto& ground = engine.create("Terrain");
    ground.setTag("Terrain");
    ground.transform().setPosition({0, -20, 0});
    ground.addComponent<eng::BoxCollider>(glm::vec3(400, 2, 400));
    auto& plane = candidate("Aircraft", {0, 0, 60});
    plane.addComponent<eng::BoxCollider>(glm::vec3(10, 10, 2));

    // Straight at the aircraft.
    auto& m = missile({0, 0, 0});
    engine.frame();
    m.StartMissile();
    runFor(2.0);
    EXPECT_FALSE(m.gameObject().activeSelf());
    ASSERT_EQ(hits.size(), 1u);
    // The aircraft's box is 2 deep around z 60, so its near face is at z 59, and the hit is
    // reported there and not at the aircraft's centre.
    EXPECT_NEAR(hits[0].z, 59.0f, 1.5f);
    EXPECT_TRUE(bursts.empty());
    // The flight has already ended, so this call must not signal again, or one missile would show
    // two explosions.
    m.ResetMissile();  // a second reset of the same flight shows nothing more
    EXPECT_EQ(hits.size(), 1u);

    // Nose down into the ground.
    engine.destroy(&plane);
    m.gameObject().setActive(true);
    // The heading is set after the object is switched on and before the start, so the missile
    // flies straight down from the first step.
    m.transform().setRotation(eng::math::lookRotation({0, -1, 0}));
    m.StartMissile();
    runFor(2.0);
    EXPECT_FALSE(m.gameObject().activeSelf());
    EXPECT_EQ(hits.size(), 1u);
    ASSERT_EQ(bursts.size(), 1u);
    // The ground's top is at -20 + 1 = -19. A missile of radius 0.5 touches it with its centre at
    // -18.5, and that own position is what the burst reports.
    EXPECT_NEAR(bursts[0].y, -18.5f, 1.5f);
}

// --- vehicles on way points ------------------------------------------------------------------

TEST_F(Enemies, AVehicleWaitsFiveSecondsThenDrivesItsLoopForEver) {
    // The batch is held by pointer so that it can end in the middle of the function while the
    // references made under it stay in use.
    auto batch = std::make_unique<eng::Engine::Batch>(engine);
    auto& loop = engine.create("Loop");
    loop.transform().setPosition({0, 10, 0});
    auto& truck = engine.create("Tanker_01");
    truck.transform().setPosition({0, 10, 0});
    auto& mover = truck.addComponent<EnemyMover>();
    mover.speed = 10.0f;
    mover.turningSpeed = 50.0f;
    mover.nearDistance = 2.0f;
    // These are local to a loop at y 10, so the points begin at heights 13, 6 and 10. The vehicle
    // must bring them to its own height, or it would climb and dive along the way.
    const std::vector<glm::vec3> at = {{0, 3, 30}, {30, -4, 30}, {30, 0, 0}};
    for (std::size_t i = 0; i < at.size(); ++i) {
        auto& p = engine.create("P" + std::to_string(i), loop);
        p.transform().setLocalPosition(at[i]);
        mover.wayPoints.emplace_back(p);
    }
    batch.reset();
    runFor(4.9);
    EXPECT_EQ(truck.transform().position(), glm::vec3(0, 10, 0));
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_EQ(mover.wayPoints[i]->name(), "wayPoint_" + std::to_string(i));
        EXPECT_EQ(mover.wayPoints[i]->transform().position().y, 10.0f);  // levelled
        EXPECT_FALSE(mover.wayPoints[i]->getComponent<eng::Rigidbody>());
    }
    std::vector<int> visited;
    // 60 * 50 frames of 0.02 s are 60 s of driving. At 10 units a second that is up to about 600
    // units, several laps of a triangle whose sides are 30, 30 and about 42.
    for (int f = 0; f < 60 * 50; ++f) {
        engine.frame();
        // An index is noted when it differs from the last one, so the list holds the order of the
        // points and not one entry a frame. After 2 the next must be 0.
        if (visited.empty() || visited.back() != mover.ArrayCount) visited.push_back(mover.ArrayCount);
    }
    ASSERT_GE(visited.size(), 5u);
    for (std::size_t i = 1; i < visited.size(); ++i)
        EXPECT_EQ(visited[i], (visited[i - 1] + 1) % 3) << i;
    EXPECT_NEAR(truck.transform().position().y, 10.0f, 1e-3f);
}

TEST_F(Enemies, AVehicleWithoutWayPointsOrWhoseWayPointsWentStandsStill) {
    for (bool destroyLater : {false, true}) {
        auto& truck = engine.create("Truck");
        auto& mover = truck.addComponent<EnemyMover>();
        auto& p = engine.create("P");
        p.transform().setPosition({0, 0, 50});
        if (destroyLater) mover.wayPoints.emplace_back(p);
        // 6 s are longer than the five-second wait, so a vehicle with a way point has set off by
        // now. That makes the later standstill the result of losing the point.
        runFor(6.0);
        if (destroyLater) {
            EXPECT_NE(truck.transform().position(), glm::vec3(0.0f));
            engine.destroy(&p);
            engine.frame();
        }
        const glm::vec3 stood = truck.transform().position();
        runFor(1.0);
        EXPECT_EQ(truck.transform().position(), stood) << destroyLater;
        engine.destroy(&truck);
        engine.frame();
    }
}

TEST_F(Enemies, ATankSettlesItsWayPointsOnTheGroundWithBodiesItDropsWhenItSetsOff) {
    auto& ground = engine.create("Ground");
    ground.transform().setPosition({0, -1, 0});
    // A box 2 high centred at y -1 puts the ground's surface at y 0.
    ground.addComponent<eng::BoxCollider>(glm::vec3(200, 2, 200));
    auto batch = std::make_unique<eng::Engine::Batch>(engine);
    auto& loop = engine.create("Loop");
    auto& tank = engine.create("tank_1");
    tank.transform().setPosition({0, 1, 0});
    auto& mover = tank.addComponent<EnemyMover>();
    for (int i = 0; i < 2; ++i) {
        auto& p = engine.create("P", loop);
        p.transform().setLocalPosition({i * 20.0f, 7, 20});
        mover.wayPoints.emplace_back(p);
    }
    batch.reset();
    engine.frame();
    // The test does not set this flag: the mover turns it on itself for an object named tank_1,
    // whereas Tanker_01 above got no bodies.
    EXPECT_TRUE(mover.canAddRigidBodies);
    // The points are lifted with their parent before they fall, so that they start above the
    // ground: the tank's 1 plus 3 gives 4.
    EXPECT_EQ(loop.transform().localPosition().y, 4.0f);  // the tank's height plus 3
    for (const auto& p : mover.wayPoints) {
        EXPECT_EQ(p->layer(), 2);
        EXPECT_TRUE(p->getComponent<eng::Rigidbody>());
    }
    runFor(5.0);
    for (const auto& p : mover.wayPoints) {
        // The bodies and boxes serve to drop the points onto the ground. Once the tank sets off
        // they must be gone, or the points could still move or be bumped into.
        EXPECT_FALSE(p->getComponent<eng::Rigidbody>());
        EXPECT_FALSE(p->getComponent<eng::BoxCollider>());
        // The surface is at y 0 and a point comes to rest with its centre half a unit above it.
        EXPECT_NEAR(p->transform().position().y, 0.5f, 0.1f);  // fell onto the ground
    }
    EXPECT_TRUE(mover.canUpdate);
}

// --- reinforcements ------------------------------------------------------------------------

TEST_F(Enemies, ReinforcementsComeUpOnePerDestructionUntilTheListRunsOut) {
    // A start count outside the list is brought into its range: 5 of 3 means three, and -2 means
    // none. In the first row one of three units is up; two losses raise the others, and the third
    // loss finds nobody left.
    struct Case {
        int activeCount;
        int listed;
        std::vector<int> activeAfterEach;  // how many stand up after 0, 1, 2, ... destructions
        int restarts;
    };
    const std::vector<Case> cases = {
        {1, 3, {1, 2, 3, 3}, 2},
        {0, 2, {0, 1, 2, 2}, 2},
        {5, 3, {3, 3}, 0},   // more to start with than listed: all, and nothing more
        {-2, 2, {0, 1, 2}, 2},
    };
    int restarts = 0;
    // The radar is restarted once for each unit that comes up through a loss. Units up from the
    // start do not count, so the row with 5 expects none.
    ZorvEvents::RestartRadar.connect([&] { ++restarts; });
    for (const Case& c : cases) {
        restarts = 0;
        auto batch = std::make_unique<eng::Engine::Batch>(engine);
        auto& list = engine.create("Reinforcements");
        auto& enable = list.addComponent<EnemiesEnable>();
        enable.EnemyActiveCount = c.activeCount;
        std::vector<eng::GameObject*> units;
        for (int i = 0; i < c.listed; ++i) {
            auto& u = engine.create("Tanker_" + std::to_string(i));
            u.setActive(false);
            enable.enemies.emplace_back(u);
            units.push_back(&u);
        }
        batch.reset();
        for (std::size_t step = 0; step < c.activeAfterEach.size(); ++step) {
            // Step 0 looks at the scene before any loss, which checks the starting count on its
            // own.
            if (step > 0) ZorvEvents::OnEnemyDestroyed.emit();
            int up = 0;
            for (auto* u : units) up += u->activeSelf() ? 1 : 0;
            EXPECT_EQ(up, c.activeAfterEach[step]) << c.activeCount << " step " << step;
        }
        EXPECT_EQ(restarts, c.restarts) << c.activeCount;
        EXPECT_LE(static_cast<std::size_t>(enable.EnemyCount), enable.enemies.size());
        // The list has to go before the next case, or it would also answer that case's
        // destructions.
        engine.destroy(&list);
        for (auto* u : units) engine.destroy(u);
        engine.frame();
    }
}

TEST_F(Enemies, AMissingReinforcementEndsTheList) {
    auto batch = std::make_unique<eng::Engine::Batch>(engine);
    auto& enable = engine.create("Reinforcements").addComponent<EnemiesEnable>();
    enable.EnemyActiveCount = 0;
    auto& gone = engine.create("Gone");
    auto& last = engine.create("Last");
    gone.setActive(false);
    last.setActive(false);
    enable.enemies = {gone, last};
    batch.reset();
    // The first entry is destroyed while the list still refers to it. Neither loss moves on past
    // it to the second entry, so last stays down and the radar is not restarted.
    engine.destroy(&gone);
    int restarts = 0;
    ZorvEvents::RestartRadar.connect([&] { ++restarts; });
    ZorvEvents::OnEnemyDestroyed.emit();
    ZorvEvents::OnEnemyDestroyed.emit();
    EXPECT_FALSE(last.activeSelf());
    EXPECT_EQ(restarts, 0);
    // Switched off, it hears no more.
    enable.setEnabled(false);
    // The list was the sole listener, so an empty event proves that switching the component off
    // disconnects it.
    EXPECT_TRUE(ZorvEvents::OnEnemyDestroyed.empty());
}

// --- hidden areas ---------------------------------------------------------------------------

TEST_F(Enemies, AHiddenAreaShowsAtItsLastObjectsLossAndCountsOnlyItsOwn) {
    auto batch = std::make_unique<eng::Engine::Batch>(engine);
    auto& hidden = engine.create("Hidden");
    hidden.setActive(false);
    auto& guards = engine.create("Outpost").addComponent<AreaActivator>();
    // A second area listens at the same time. Losses are told apart by AreaName, taken from the
    // name of the activator's object, so the two objects need different names.
    auto& other = engine.create("Harbour").addComponent<AreaActivator>();
    std::vector<eng::GameObject*> mine;
    for (int i = 0; i < 3; ++i) {
        mine.push_back(&engine.create("Guard_" + std::to_string(i)));
        guards.Objects.emplace_back(*mine.back());
    }
    auto& stranger = engine.create("Stranger");
    other.Objects.emplace_back(stranger);
    guards.Area = hidden;
    batch.reset();

    // Enabled again: still one mark per object, so one loss counts once.
    guards.setEnabled(false);
    // Enabling marks the objects. A second mark on one of them would count its loss twice and show
    // the area a loss too early.
    guards.setEnabled(true);
    EXPECT_EQ(mine[0]->getComponents<AreaObj>().size(), 1u);
    EXPECT_EQ(mine[0]->getComponent<AreaObj>()->AreaName, "Outpost");

    engine.destroy(&stranger);
    engine.destroy(mine[0]);
    engine.frame();
    mine[1]->setActive(false);  // switched off counts too
    // One guard destroyed and one switched off make 2. The stranger belongs to the other area and
    // adds nothing here, so the hidden area waits for the third.
    EXPECT_EQ(guards.count, 2);
    EXPECT_FALSE(hidden.activeSelf());
    engine.destroy(mine[2]);
    engine.frame();
    EXPECT_EQ(guards.count, 3);
    EXPECT_TRUE(hidden.activeSelf());
    EXPECT_EQ(other.count, 1);
}

TEST_F(Enemies, AHiddenAreaSkipsAMissingObject) {
    auto batch = std::make_unique<eng::Engine::Batch>(engine);
    auto& area = engine.create("Outpost").addComponent<AreaActivator>();
    auto& guard = engine.create("Guard");
    // The empty entry stands first on purpose: if it ended the loop, the guard behind it would get
    // no mark.
    area.Objects = {eng::Ref<eng::GameObject>(), guard};
    batch.reset();
    EXPECT_TRUE(guard.getComponent<AreaObj>());
}

}  // namespace
