/*
 * Checks the mode, loadout and reward logic that runs between matches, whose state is static and
 * so outlives any single test. Reward and loadout tests call one function and read back flags or
 * preferences. The map tests lean on one relation, scene index = mode + 2, and feed each drawn
 * scene back in as the mode just played. The last one runs real engine loads to check order as
 * well as values.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/store/pref_store.h"
#include "state/LevelAndModeHandler.h"
#include "state/ClassWideState.h"

namespace {

class LevelAndModeTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps flags and mode from leaking in from an earlier test or out to
    // a later one.
    LevelAndModeTest() { resetClassWideState(); }
    ~LevelAndModeTest() override { resetClassWideState(); }
};

TEST_F(LevelAndModeTest, VideoRewardIndicesArmOnlyTheirFlag) {
    LevelAndModeHandler::cashOnVideo(0);
    LevelAndModeHandler::cashOnVideo(3);
    LevelAndModeHandler::diamondOnVideo(-1);
    EXPECT_FALSE(LevelAndModeHandler::cash_1 || LevelAndModeHandler::cash_2 ||
                 LevelAndModeHandler::diamond_1 || LevelAndModeHandler::diamond_2);
    LevelAndModeHandler::cashOnVideo(2);
    LevelAndModeHandler::diamondOnVideo(1);
    EXPECT_TRUE(LevelAndModeHandler::cash_2);
    EXPECT_TRUE(LevelAndModeHandler::diamond_1);
    EXPECT_FALSE(LevelAndModeHandler::cash_1);
    EXPECT_FALSE(LevelAndModeHandler::diamond_2);
}

TEST_F(LevelAndModeTest, LoadoutFallsBackToTheAk47UnlessTheMainGunIsOwned) {
    struct Case {
        const char* slot;  // nullptr: key absent
        int owned;
        const char* expectSlot;
        int expectSelected;
    } const cases[] = {
        {nullptr, 0, "AK47", 1},
        {"", 0, "AK47", 1},
        {"SMG", 0, "AK47", 1},
        {"SMG", 1, "SMG", 7},
    };
    for (const auto& c : cases) {
        auto prefs = eng::PrefStore::memory();
        // 7 marks an untouched selection: it survives only in the owned SMG row, while a fallback
        // overwrites it with 1.
        prefs->setInt("SelectedGun", 7);
        if (c.slot) prefs->setString("0", c.slot);
        // Ownership is stored under the gun's own name. The null row has owned 0, so a null key
        // never gets here.
        if (c.owned) prefs->setInt(c.slot, 1);
        checkLoadout(*prefs);
        EXPECT_EQ(prefs->getString("0"), c.expectSlot) << (c.slot ? c.slot : "(absent)");
        EXPECT_EQ(prefs->getInt("SelectedGun"), c.expectSelected);
    }
}

TEST_F(LevelAndModeTest, RandomAndTimedMatchesNeverRepeatTheMapJustPlayed) {
    eng::Random random(42);
    std::set<int> seen;
    // Mode 4 means scene 6 was just played, so the first draw must land on 7, 8 or 9.
    int mode = 4;
    for (int i = 0; i < 500; ++i) {
        const int scene = drawNextDeathmatchScene(random, mode);
        ASSERT_GE(scene, 6);
        ASSERT_LE(scene, 9);
        ASSERT_NE(scene, mode + 2);
        seen.insert(scene);
        mode = scene - 2;
    }
    EXPECT_EQ(seen.size(), 4u) << "every other map comes up";
}

TEST_F(LevelAndModeTest, CheckSceneToLoadSetsTheModeBeforeTheNextSceneIsBuilt) {
    eng::Engine engine;
    eng::BuildList list;
    std::vector<int> modeSeenByScene;
    for (int i = 0; i < 10; ++i)
        list.add("S" + std::to_string(i), [&modeSeenByScene](eng::Engine& e) {
            // Runs while the scene is being built, so it captures the preference as that scene
            // would read it, not its value after the load.
            modeSeenByScene.push_back(e.prefs().getInt("GAME_MODE"));
        });
    engine.setBuildList(list);

    LevelAndModeHandler::currentMode = 2;
    EXPECT_EQ(checkSceneToLoad(engine), 4) << "a mission reloads its own map";
    EXPECT_TRUE(engine.applyPendingLoad());

    LevelAndModeHandler::currentMode = 5;
    LevelAndModeHandler::TimerMode = true;
    for (int i = 0; i < 20; ++i) {
        // Saved first because checkSceneToLoad moves currentMode on to the drawn map.
        const int before = LevelAndModeHandler::currentMode;
        const int scene = checkSceneToLoad(engine);
        ASSERT_TRUE(engine.applyPendingLoad());
        EXPECT_NE(scene, before + 2);
        EXPECT_EQ(LevelAndModeHandler::currentMode, scene - 2);
        EXPECT_EQ(engine.activeSceneIndex(), scene);
        EXPECT_EQ(modeSeenByScene.back(), scene - 2);
    }
}

}  // namespace
