/*
 * Checks how a bullet pool grows, refuses and reuses its rounds. The fixture builds a pool whose
 * template makes rounds carrying a BulletController, and the tests ask it for rounds while
 * stepping the engine clock by hand. A request is answered with a new round, an old one or null,
 * depending on the pool's size and the time since the last request. The class-wide state is reset
 * before and after a test so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "aircombat/weapons/BulletController.h"
#include "aircombat/weapons/PoolManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "state/ClassWideState.h"

namespace {

class Pools : public ::testing::Test {
protected:
    Pools() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        // A frame lasts 0.025 s, just over the 0.02 s a pool makes callers wait, so one frame()
        // between two requests is enough for the second to be served.
        engine.setFrameTime(0.025);
        engine.frame();
    }
    ~Pools() override { resetClassWideState(); }

    PoolManager& pool(int size) {
        auto& o = engine.create("EnemyBulletPool");
        auto& p = o.addComponent<PoolManager>();
        p.NoOfObjectsToBeCreated = size;
        p.NameToAppend = "EnemyBullet";
        p.PoolTemplate = {"Round", [](eng::Engine& e) -> eng::GameObject& {
                              auto& r = e.create("Round");
                              r.addComponent<BulletController>();
                              return r;
                          }};
        return p;
    }

    eng::Engine engine;
};

TEST_F(Pools, GrowsToOneLessThanItsSizeThenHandsOutTheFirstAgain) {
    PoolManager& p = pool(30);
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < 30; ++i) {
        out.push_back(p.GetBulletObject());
        ASSERT_NE(out.back(), nullptr) << "request " << i + 1;
        engine.frame();
    }
    // With size 30, requests 1 to 29 each add a round; request 30 adds none and wraps to the
    // first, hence out[29] equals out[0].
    EXPECT_EQ(p.AllObjects.size(), 29u);
    EXPECT_EQ(out[29], out[0]);
    EXPECT_NE(out[28], out[0]);
    EXPECT_EQ(out[0]->name(), "EnemyBullet");
    EXPECT_TRUE(out[0]->activeSelf());
    EXPECT_EQ(out[0]->transform().parent(), &p.transform());
}

TEST_F(Pools, ASecondRequestWithinTwoHundredthsOfASecondGetsNothing) {
    PoolManager& p = pool(30);
    EXPECT_NE(p.GetBulletObject(), nullptr);
    EXPECT_EQ(p.GetBulletObject(), nullptr);
    engine.frame();
    EXPECT_NE(p.GetBulletObject(), nullptr);
    EXPECT_EQ(p.AllObjects.size(), 2u);
}

TEST_F(Pools, AReusedRoundKeepsItsFullLifeNotTheLastFlightsTimer) {
    PoolManager& p = pool(2);  // one round, handed out every time
    eng::GameObject* first = p.GetBulletObject();
    ASSERT_NE(first, nullptr);
    auto* round = first->getComponent<BulletController>();
    round->GoBullet({0, 100, 0}, glm::quat(1, 0, 0, 0), BulletStates::movement, 0.0f);
    engine.runFor(2.0);
    eng::GameObject* again = p.GetBulletObject();
    ASSERT_EQ(again, first);
    round->GoBullet({0, 100, 0}, glm::quat(1, 0, 0, 0), BulletStates::movement, 0.0f);
    // 9 s into the second flight: the first flight's 10 s would have parked it already.
    engine.runFor(9.0);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(round->currentBulletState, BulletStates::movement);
    // The second flight is now 10.1 s old, past its 10 s life, so the round is switched off,
    // marked Ready and moved to its parking place.
    engine.runFor(1.1);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(round->currentBulletState, BulletStates::Ready);
    EXPECT_EQ(first->transform().position(), glm::vec3(0, 0, -500));
}

}  // namespace
