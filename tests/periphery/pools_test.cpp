/*
 * Checks how enemies are handed out from a prebuilt list and how a new unit is shielded from
 * targeting at first. Each test gets its own engine, while the class-wide state outlives it and is
 * reset before and after. The spawner takes its count from the stored preferences, so that value
 * must be set before the spawner is made.
 */
#include <gtest/gtest.h>

#include "periphery/EnemySpawner.h"
#include "periphery/OnSpawn.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/kits/soldier/ai_target.h"
#include "state/ClassWideState.h"

namespace {

class SpawnHelpers : public ::testing::Test {
protected:
    SpawnHelpers() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    ~SpawnHelpers() override { resetClassWideState(); }

    EnemySpawner& spawner() {
        // The batch stays open until this function returns, so the enemy template is in place
        // before the spawner wakes.
        auto batch = engine.batch();
        auto& s = engine.create("Spawner").addComponent<EnemySpawner>();
        s.enemyToBeSpawned = {"Enemy", [](eng::Engine& e) -> eng::GameObject& { return e.create("Enemy"); }};
        return s;
    }

    eng::Engine engine;
};

TEST_F(SpawnHelpers, TheEnemyListIsWalkedOnceAndAStoredCountIsBounded) {
    engine.prefs().setInt("NUMBER_OF_ENEMIES", 3);
    EnemySpawner& s = spawner();
    ASSERT_EQ(s.getRemainingEnemies(), 3);
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* e = s.getObjectFromList();
        ASSERT_NE(e, nullptr);
        e->setActive(true);
    }
    // Freeing the first enemy must not make it available again: the walk through the list does not
    // go back.
    s.spawnedEnemies[0]->setActive(false);
    EXPECT_EQ(s.getObjectFromList(), nullptr);

    resetClassWideState();
    engine.prefs().setInt("NUMBER_OF_ENEMIES", 2000000000);
    EXPECT_EQ(spawner().getRemainingEnemies(), 100);
    engine.prefs().setInt("NUMBER_OF_ENEMIES", -5);
    EXPECT_EQ(spawner().getRemainingEnemies(), 0);
}

TEST_F(SpawnHelpers, ASpawnedUnitIsNoTargetForItsFirstTwoSeconds) {
    auto& unit = engine.create("Soldier");
    unit.setActive(false);
    auto& marker = unit.addComponent<kit::AiTarget>();
    unit.addComponent<OnSpawn>();
    unit.setActive(true);
    EXPECT_FALSE(marker.enabled());
    engine.runFor(1.9);
    EXPECT_FALSE(marker.enabled());
    engine.runFor(0.2);
    EXPECT_TRUE(marker.enabled());
}

}  // namespace
