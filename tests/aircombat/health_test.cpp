/*
 * Damages HealthController bodies through contacts and bullet calls, and checks how much fire each
 * kind takes, what a death raises or counts, and what it leaves behind. The fixture owns the
 * engine and one GameController, and its handlers tally the events for game end, destroyed enemies
 * and stopped sounds. A test makes a body, fires at it, and runs frames so that what follows a
 * death can happen before the tallies are read. The events and statics are class-wide, so they are
 * reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "aircombat/ZorvEvents.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/health/ParticleManager.h"
#include "aircombat/mission/GameController.h"
#include "aircombat/weapons/PoolManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/contact.h"
#include "platform/engine/transform.h"
#include "state/ClassWideState.h"

namespace {

class Health : public ::testing::Test {
protected:
    Health() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.setFrameTime(0.02);
        auto& rules = engine.create("GameController");
        rules.setActive(false);
        controller = rules.addComponent<GameController>();
        // Set by hand on an inactive rules object, so the bodies and the tests share the counters
        // of this one controller.
        GameController::Static = controller;
        ZorvEvents::OnGameEnd.connect([this] { ++gameEnds; });
        ZorvEvents::OnEnemyDestroyed.connect([this] { ++destroyed; });
        // Appended rather than stored, so a sound stopped twice would read GunLoopGunLoop and fail
        // the comparison.
        ZorvEvents::stoploopsounds.connect([this](const std::string& s) { stopped += s; });
        engine.frame();
    }
    // The handlers capture this, so they must be gone before the members they write to are
    // destroyed.
    ~Health() override { resetClassWideState(); }

    HealthController& body(HealthStates kind, const std::string& name = "Unit") {
        auto& o = engine.create(name);
        o.setTag(kind == HealthStates::player ? "Player" : "Enemy");
        auto& h = o.addComponent<HealthController>();
        h.presentState = kind;
        h.isPlayer = kind == HealthStates::player;
        return h;
    }

    // One contact with a collider of that name, delivered as the physics would.
    void hit(HealthController& h, const std::string& by, bool nextFrame = true) {
        eng::Contact c;
        c.name = by;
        eng::Hooks::collisionEnter(h, c);
        // Without the frame a second call lands in the same step as the first.
        if (nextFrame) engine.frame();
    }

    // The name is captured by value because the lambda runs after marker has returned. The object
    // it builds is empty and is found again by its name.
    static eng::Template marker(const std::string& name) {
        return {name, [name](eng::Engine& e) -> eng::GameObject& { return e.create(name); }};
    }

    eng::Engine engine;
    eng::Ref<GameController> controller;
    int gameEnds = 0;
    int destroyed = 0;
    std::string stopped;
};

TEST_F(Health, MissilesAndBulletsNeededByKindInSinglePrecision) {
    struct Row {
        HealthStates kind;
        const char* by;
        int toKill;  // 0: never dies to it
    };
    const Row rows[] = {
        {HealthStates::Turret, "PlayerMissile", 5},      {HealthStates::Ships, "PlayerMissile", 5},
        {HealthStates::Tanker, "PlayerMissile", 5},      {HealthStates::WatchTowers, "PlayerMissile", 3},
        {HealthStates::terrorist, "PlayerMissile", 3},   {HealthStates::Boss, "PlayerMissile", 29},
        {HealthStates::DestroyedObjects, "PlayerMissile", 2},
        {HealthStates::DestroyedObjects, "bullet", 10},  {HealthStates::WatchTowers, "bullet", 1},
        {HealthStates::Boss, "bullet", 1},               {HealthStates::Turret, "bullet", 0},
        {HealthStates::Ships, "bullet", 0},              {HealthStates::terrorist, "bullet", 0},
    };
    for (const Row& row : rows) {
        HealthController& h = body(row.kind);
        // The loop stops at death, so the shots taken must equal toKill exactly. Rows with 0 take
        // 40 shots and must keep full health.
        const int tries = row.toKill ? row.toKill : 40;
        int taken = 0;
        while (taken < tries && h.health > 0.0f) {
            // Missiles arrive as contacts with a frame between them, because contacts in one step
            // count once. Bullets are a direct call and count without a frame.
            if (std::string(row.by) == "bullet")
                h.DecreaseHealthForPlayerBullet();
            else
                hit(h, "PlayerMissile");
            ++taken;
        }
        SCOPED_TRACE(std::to_string(static_cast<int>(row.kind)) + " " + row.by);
        if (row.toKill) {
            EXPECT_LE(h.health, 0.0f);
            EXPECT_EQ(taken, row.toKill);
        } else {
            EXPECT_FLOAT_EQ(h.health, 1.0f);
        }
    }
}

TEST_F(Health, ThePlayerDiesAtTheSixthEnemyBulletAndTheGameEndsOnce) {
    HealthController& p = body(HealthStates::player, "Player");
    // At 0.2 a bullet, five hits would use up exactly 1 in decimal arithmetic; in floats a trace
    // above zero is left, so the sixth hit kills.
    for (int i = 0; i < 5; ++i) hit(p, "EnemyBullet");
    EXPECT_GT(p.health, 0.0f);
    EXPECT_EQ(gameEnds, 0);
    hit(p, "EnemyBullet");
    EXPECT_LE(p.health, 0.0f);
    EXPECT_EQ(gameEnds, 1);
    EXPECT_EQ(stopped, "GunLoop");
    EXPECT_FLOAT_EQ(controller->PlayerRemainingHealth, p.health);
    hit(p, "EnemyBullet");  // a wreck takes no more
    EXPECT_EQ(gameEnds, 1);
    EXPECT_TRUE(p.gameObject().activeSelf());
}

TEST_F(Health, EnemyMissileDamageComesFromItsLastDigitAndContactsInOneStepCountOnce) {
    HealthController& p = body(HealthStates::player, "Player");
    // The digit 3 costs 0.06; a name that ends in X has no digit and costs nothing.
    hit(p, "EnemyMissile3");
    EXPECT_FLOAT_EQ(p.health, 1.0f - 0.06f);
    hit(p, "EnemyMissileX");
    EXPECT_FLOAT_EQ(p.health, 1.0f - 0.06f);
    // Both contacts fall in one step, so 0.2 is taken once and 0.74 is left rather than 0.54.
    hit(p, "EnemyBullet", false);
    hit(p, "EnemyBullet");
    EXPECT_FLOAT_EQ(p.health, 1.0f - 0.06f - 0.2f);
}

TEST_F(Health, AShotDownTargetCountsOnceAndWhatIsUnloadedAliveCountsNothing) {
    HealthController& turret = body(HealthStates::Turret);
    turret.DestroyedObj = marker("Wreck");
    HealthController& scenery = body(HealthStates::DestroyedObjects);
    HealthController& alive = body(HealthStates::Ships);
    int explosions = 0;
    HealthController::OnDestructableExplosion.connect([&] { ++explosions; });

    for (int i = 0; i < 5; ++i) hit(turret, "PlayerMissile");
    turret.DecreaseHealthForPlayerBullet();  // more fire at a dying body changes nothing
    for (int i = 0; i < 10; ++i) scenery.DecreaseHealthForPlayerBullet();
    engine.runFor(0.2);
    EXPECT_EQ(controller->DestroyedTurretCount, 1);
    EXPECT_EQ(destroyed, 1);  // the scenery raises none
    EXPECT_EQ(explosions, 1);
    EXPECT_NE(engine.find("Wreck"), nullptr);

    engine.destroy(&alive.gameObject());  // as a scene unload would
    engine.frame();
    // The ship went with health above zero, which is not a kill, so neither its count nor the
    // event moves.
    EXPECT_EQ(controller->DestroyedShipCount, 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Health, OnePickupAMinuteFromAnyBodyAndTheWeaponKitCannotDestroyTheAircraft) {
    // Drops are limited to one a minute, so the clock is first taken past 60 s to make one due.
    engine.runFor(61.0);
    HealthController& a = body(HealthStates::WatchTowers, "A");
    HealthController& b = body(HealthStates::WatchTowers, "B");
    a.pickUp = marker("HealthPickUp");
    b.pickUp = marker("HealthPickUp");
    // One bullet kills a watch tower, so A dies at about 61 s and B a second later, inside the
    // minute that A's drop began. The limit must therefore be shared by the bodies, not kept in
    // each.
    a.DecreaseHealthForPlayerBullet();
    engine.runFor(1.0);
    b.DecreaseHealthForPlayerBullet();
    engine.frame();
    int drops = 0;
    for (auto* root : engine.roots())
        if (root->name() == "HealthPickUp") ++drops;
    EXPECT_EQ(drops, 1);

    HealthController& p = body(HealthStates::player, "Player");
    // Damage far beyond what kills still ends the game once and leaves the object active, and
    // Revive puts health back to 1 whatever the overshoot.
    p.ApplyDamageAndUpdateHealth(150.0f);
    engine.runFor(0.5);
    EXPECT_EQ(gameEnds, 1);
    EXPECT_TRUE(p.gameObject().activeSelf());
    p.Revive();
    EXPECT_FLOAT_EQ(p.health, 1.0f);
}

TEST_F(Health, DestructionFireAtMostOnceASecond) {
    auto& pools = engine.create("Effects");
    auto& fire = engine.create("DestructableFire", pools).addComponent<PoolManager>();
    fire.PoolTemplate = marker("Fire");
    auto& effects = pools.addComponent<ParticleManager>();
    effects.DestructableFire = fire;
    engine.frame();
    // The three raises come at 0, 0.5 and 1.1 s from here: the second is within a second of the
    // first and is dropped, the third gets a fire.
    HealthController::OnDestructableExplosion.emit(glm::vec3(1, 2, 3));
    engine.runFor(0.5);
    HealthController::OnDestructableExplosion.emit(glm::vec3(4, 5, 6));
    engine.runFor(0.6);
    HealthController::OnDestructableExplosion.emit(glm::vec3(7, 8, 9));
    // ASSERT stops the test on a wrong count, so the indexing below stays in range.
    ASSERT_EQ(fire.AllObjects.size(), 2u);
    EXPECT_EQ(fire.AllObjects[0]->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(fire.AllObjects[1]->transform().position(), glm::vec3(7, 8, 9));
}

}  // namespace
