/*
 * Fires the guns and missiles of both sides in small hand-built scenes and counts what leaves the
 * pools. A pool makes projectiles from a template, a gun or turret takes them from it, and the
 * HUD's static flags and missile stock decide whether the player's weapons may fire. The fixture
 * fixes the frame length and records the loop-stop and tween signals in order, so that timing and
 * sequence can both be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aircombat/ZorvEvents.h"
#include "aircombat/flight/PlayerControl.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/weapons/BulletController.h"
#include "aircombat/weapons/GunController.h"
#include "aircombat/weapons/PlayerBullet.h"
#include "aircombat/weapons/PlayerGunController.h"
#include "aircombat/weapons/PlayerMissileController.h"
#include "aircombat/weapons/PoolManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/transform.h"
#include "state/ClassWideState.h"

namespace {

class Weapons : public ::testing::Test {
protected:
    Weapons() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        // 40 frames a second, so a firing interval of 0.1 s is four frames.
        engine.setFrameTime(0.025);
        // Captures this, so the signal must not fire once the fixture is gone.
        ZorvEvents::stoploopsounds.connect([this](const std::string& s) { said.push_back("stop " + s); });
        ZorvEvents::ZorvTweenCall.connect([this](const std::string& s) { said.push_back("tween " + s); });
    }
    ~Weapons() override { resetClassWideState(); }

    // C is the projectile's component. Only missiles get a rigid body, added before C so that it
    // is there when C arrives, and without gravity so that they do not sink.
    template <class C>
    PoolManager& pool(const std::string& name, const std::string& hands) {
        auto& p = engine.create(name).addComponent<PoolManager>();
        p.NameToAppend = hands;
        p.PoolTemplate = {hands, [](eng::Engine& e) -> eng::GameObject& {
                              auto& o = e.create("Projectile");
                              if constexpr (std::is_same_v<C, PlayerMissileController>) {
                                  o.addComponent<eng::Rigidbody>().setUseGravity(false);
                              }
                              o.addComponent<C>();
                              return o;
                          }};
        return p;
    }

    // The gunship's weapons with the mission HUD they read.
    PlayerGunController& gunship(int missiles) {
        auto batch = engine.batch();  // as a scene build: fields set before anything wakes
        auto& hudObject = engine.create("HUD");
        hud = hudObject.addComponent<Zorv_InGameUiController>();
        bullets = pool<PlayerBullet>("PlayerBullet", "PlayerBullet");
        rockets = pool<PlayerMissileController>("PlayerMissile0", "PlayerMissile");
        auto& plane = engine.create("Player");
        plane.setTag("Player");
        auto& pc = plane.addComponent<PlayerControl>();
        // The flight control itself stays off; only its player state is wanted, set to alive by
        // hand.
        pc.setEnabled(false);
        pc.currenPlayerState = playerStates::alive;
        auto& gun = plane.addComponent<PlayerGunController>();
        gun.NumberOfMissiles = missiles;
        gun.Gun = engine.create("Muzzle", plane);
        return gun;
    }

    eng::Engine engine;
    std::vector<std::string> said;
    eng::Ref<Zorv_InGameUiController> hud;
    eng::Ref<PoolManager> bullets;
    eng::Ref<PoolManager> rockets;
};

TEST_F(Weapons, AnOverheatedGunFiresNothingStopsItsLoopAndShakesTheGauge) {
    PlayerGunController& gun = gunship(60);
    engine.frame();
    // Forgets what waking the scene announced, so that the first two entries below belong to the
    // held trigger.
    said.clear();
    Zorv_InGameUiController::bulletsLoaded = false;
    engine.input().setKey("Space", true);
    engine.runFor(0.5);
    EXPECT_TRUE(bullets->AllObjects.empty());
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0], "stop GunLoop");
    EXPECT_EQ(said[1], "tween GunTween");

    Zorv_InGameUiController::bulletsLoaded = true;
    // Space is still down from above. A second at 0.1 s a round gives about ten, against 40 if
    // each frame fired.
    gun.timeBetweenEachFiring = 0.1f;
    engine.runFor(1.0);
    // Spaced by the firing interval, not one a frame.
    EXPECT_GE(bullets->AllObjects.size(), 8u);
    EXPECT_LE(bullets->AllObjects.size(), 10u);
}

TEST_F(Weapons, NoMissileLeavesWithAnEmptyStockOrWhileReloading) {
    PlayerGunController& gun = gunship(0);
    engine.frame();
    // The gun's stock reaches the HUD on waking; from then on the HUD's number is the one that
    // counts.
    EXPECT_EQ(hud->NumberOfMissiles, 0);
    engine.runFor(2.0);
    // Tries the three ways to launch, button, trigger axis and key, against an empty stock.
    gun.OnButtonDown("MissileFireButton");
    engine.input().setAxis("Triggers", 1.0f);
    engine.input().setKey("C", true);
    engine.runFor(0.5);
    EXPECT_TRUE(rockets->AllObjects.empty());

    hud->NumberOfMissiles = 2;
    // True holds the launch back and false lets it go, so here the flag marks a reload in
    // progress.
    Zorv_InGameUiController::isMissileLoaded = true;
    gun.OnButtonDown("MissileFireButton");
    EXPECT_TRUE(rockets->AllObjects.empty());
    Zorv_InGameUiController::isMissileLoaded = false;
    gun.OnButtonDown("MissileFireButton");
    EXPECT_EQ(rockets->AllObjects.size(), 1u);
    EXPECT_EQ(hud->NumberOfMissiles, 1);
}

TEST_F(Weapons, AMissileWithNothingAheadFliesOnAndBlowsUpAtTheEndOfItsLife) {
    gunship(60);
    engine.frame();
    int selfExplosions = 0;
    PlayerMissileController::OnPlayerMissileSelfExplode.connect([&] { ++selfExplosions; });
    eng::GameObject* m = rockets->GetBulletObject();
    auto* missile = m->getComponent<PlayerMissileController>();
    missile->fuseDelay = 0.1f;
    // Taking the object from the pool does not launch it; the fuse and the life run from this
    // call.
    missile->StartMissile();
    engine.runFor(0.3);
    EXPECT_TRUE(missile->autoTarget);
    EXPECT_FALSE(missile->target);
    // 4.8 s since the launch here and 5.1 s after the next wait, which puts the end of its life
    // between the two.
    engine.runFor(4.5);
    EXPECT_TRUE(m->activeSelf());
    EXPECT_EQ(selfExplosions, 0);
    engine.runFor(0.3);
    EXPECT_FALSE(m->activeSelf());
    EXPECT_EQ(selfExplosions, 1);
    // Back at the origin and inactive, it is parked and not destroyed, so m may still be read.
    EXPECT_EQ(m->transform().position(), glm::vec3(0.0f));
}

TEST_F(Weapons, AFourBarrelVolleyLaunchesOneRoundAFrame) {
    auto& enemyPool = pool<BulletController>("Rounds", "EnemyBullet");
    // The mount is never handed this pool, which carries a tag to be found by.
    enemyPool.gameObject().setTag("EnemyBulletPool");
    auto& turret = engine.create("Turret");
    auto& mount = turret.addComponent<GunController>();
    for (int i = 0; i < 4; ++i) mount.QuadrapleGunlocation.emplace_back(engine.create("Barrel", turret));
    mount.currentGunType = GunType::Quad;
    engine.runFor(1.0);
    mount.FireBullets();
    // Four barrels but one round so far, as no frame has run since the call.
    EXPECT_EQ(enemyPool.AllObjects.size(), 1u);
    mount.FireMissile();  // no missile pool in this scene: nothing, and no crash
}

TEST_F(Weapons, AnEnemyRoundThatHitsTheGroundShowsAndParks) {
    auto& o = engine.create("EnemyBullet");
    auto& round = o.addComponent<BulletController>();
    engine.frame();
    std::vector<glm::vec3> impacts;
    BulletController::OnCollisionBullet.connect([&](glm::vec3 at) { impacts.push_back(at); });
    round.GoBullet({5, 5, 5}, glm::quat(1, 0, 0, 0), BulletStates::movement, 0.0f);
    eng::Contact ground;
    ground.tag = "Terrain";
    ground.name = "Terrain";
    // Delivers the contact by hand, so no terrain or physics step is needed. The contact has no
    // position set, so the impact reported is the round's own place.
    eng::Hooks::collisionEnter(round, ground);
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0], glm::vec3(5, 5, 5));
    engine.frame();
    EXPECT_FALSE(o.activeSelf());
    // The parking place. The impact has to be announced before the move, or it would show here and
    // not at (5, 5, 5).
    EXPECT_EQ(o.transform().position(), glm::vec3(0, 0, -500));
}

}  // namespace
