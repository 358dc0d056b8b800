/*
 * Loads small mission scenes and checks the rules kept by GameController: which objective a scene
 * name selects, when it counts as met, which aircraft flies, what enemies aim at, and what is
 * undone when the rules are disabled. Tests stand in for the rest of the game by raising counters
 * and then OnEnemyDestroyed, which schedules MissionCalculation. That check comes half a second
 * later, so they call runFor before looking. load runs no frame, so what is read right after it
 * was set up during loading itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/flight/PlayerControl.h"
#include "aircombat/mission/GameController.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/transform.h"
#include "state/ClassWideState.h"

namespace {

// An aircraft template as the mission scenes list them: a target point nested in its body.
eng::Template aircraft(const std::string& name) {
    // The target point is two levels below the root, so a search of direct children alone would
    // miss it.
    return {name, [name](eng::Engine& e) -> eng::GameObject& {
                auto& root = e.create(name);
                root.setTag("Player");
                root.addComponent<PlayerControl>();
                auto& body = e.create("Body", root);
                e.create("EnemyShootTarget", body);
                e.create("Rotor", root);
                return root;
            }};
}

class MissionRules : public ::testing::Test {
protected:
    MissionRules() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.setFrameTime(0.1);
    }
    ~MissionRules() override { resetClassWideState(); }

    // A mission scene of that name: the rules, a start point, hidden enemies, two aircraft.
    void load(const std::string& scene, std::function<void(eng::Engine&)> extra = {}) {
        eng::BuildList list;
        list.add(scene, [this, extra](eng::Engine& e) {
            auto& enemies = e.create("Enemies_Parent");
            enemies.setActive(false);
            auto& start = e.create("PlayerStart");
            start.transform().setPosition({5, 40, -20});
            // Extra objects come before the rules, so an aircraft placed in the scene exists by
            // the time the rules look for one.
            if (extra) extra(e);
            auto& rules = e.create("GameController");
            rules.transform().setPosition({0, -3, 0});
            auto& c = rules.addComponent<GameController>();
            // Level01 to Level15 replace this value with their own mission; a scene such as Menu
            // keeps it. The fields are filled after addComponent, so the rules must not depend on
            // them while the component is being added.
            c.PresentMission = Missions::Destroy_2_Ships;  // the scene's own value
            c.players = {aircraft("Gunship"), aircraft("Jet")};
            c.PlayerPosition = start;
            controller = c;
        });
        engine.setBuildList(list);
        engine.loadScene(scene);
        engine.applyPendingLoad();
    }

    void runFor(double seconds) {
        // The margin keeps rounding in the summed 0.1 s frames from adding a frame; the timings
        // below need 0.2 s to mean two frames.
        const double end = engine.time().exactTime() + seconds - 1e-9;
        while (engine.time().exactTime() < end) engine.frame();
    }

    eng::Engine engine;
    eng::Ref<GameController> controller;
};

TEST_F(MissionRules, TheSceneNameChoosesTheMission) {
    // A match needs Level and two digits from 01 to 15, in this exact case. Level1 lacks a digit,
    // Level00 and Level16 are out of range, and level01 differs in case, so they give nullopt.
    const std::pair<const char*, std::optional<Missions>> cases[] = {
        {"Level01", Missions::Destroy_6_Enemies},
        {"Level08", Missions::Destroy_8_Turrets},
        {"Level10", Missions::Destroy_3_Tankers_And_Destroy_3_Turrets},
        {"Level15", Missions::Destroy_10_Turrets_And_Destroy_5_Boss},
        {"Level00", std::nullopt}, {"Level16", std::nullopt}, {"Level1", std::nullopt},
        {"level01", std::nullopt}, {"Menu", std::nullopt},     {"MainMenu", std::nullopt},
    };
    for (const auto& [name, mission] : cases)
        EXPECT_EQ(GameController::missionForScene(name), mission) << name;
}

// The HUD fills its texts when it starts; the objective must be known before any start.
TEST_F(MissionRules, TheObjectiveIsKnownBeforeAnyStartAndOtherScenesKeepTheirOwn) {
    std::optional<Missions> seenAtStart;
    struct Peek : eng::Component {
        std::optional<Missions>* out = nullptr;
        void start() override { *out = GameController::Static->PresentMission; }
    };
    // This object is created ahead of the rules, so choosing the mission in the rules' own start
    // could come too late for it.
    load("Level08", [&](eng::Engine& e) { e.create("Hud").addComponent<Peek>().out = &seenAtStart; });
    engine.frame();
    EXPECT_EQ(seenAtStart, Missions::Destroy_8_Turrets);

    load("Menu");
    EXPECT_EQ(controller->PresentMission, Missions::Destroy_2_Ships);
}

// One row of the threshold table: the lowest counts that meet the mission, and the detection time
// for the one mission that needs it.
struct Need {
    Missions mission;
    int enemies, towers, turrets, bosses, ships, tankers;
    float detect;
};

TEST_F(MissionRules, EveryObjectiveIsMetAtItsThresholdAndNotOneShort) {
    const Need needs[] = {
        {Missions::Destroy_6_Enemies, 6, 0, 0, 0, 0, 0, 0},
        {Missions::Destroy_6_Towers, 0, 6, 0, 0, 0, 0, 0},
        {Missions::Destroy_6_Turrets, 0, 0, 6, 0, 0, 0, 0},
        {Missions::Destroy_2_Boss, 0, 0, 0, 2, 0, 0, 0},
        {Missions::Destroy_2_Ships, 0, 0, 0, 0, 2, 0, 0},
        {Missions::Detect_2_Areas, 0, 0, 0, 0, 0, 0, 10},
        {Missions::Destroy_6_Tanker, 0, 0, 0, 0, 0, 6, 0},
        {Missions::Destroy_8_Turrets, 0, 0, 8, 0, 0, 0, 0},
        {Missions::Destroy_10_Tanker, 0, 0, 0, 0, 0, 10, 0},
        {Missions::Destroy_3_Tankers_And_Destroy_3_Turrets, 0, 0, 3, 0, 0, 3, 0},
        {Missions::Destroy_3_Tankers_And_Destroy_4_Ships, 0, 0, 0, 0, 4, 3, 0},
        {Missions::Destroy_5_Turrets_And_Destroy_5_Ships, 0, 0, 5, 0, 5, 0, 0},
        {Missions::Destroy_5_Ships_And_Destroy_3_Boss, 0, 0, 0, 3, 5, 0, 0},
        {Missions::Destroy_10_Tanker_And_Destroy_4_Boss, 0, 0, 0, 4, 0, 10, 0},
        {Missions::Destroy_10_Turrets_And_Destroy_5_Boss, 0, 0, 10, 5, 0, 0, 0},
    };
    // Level99 selects no mission, so the rows can set PresentMission themselves.
    load("Level99");
    GameController& c = *controller;
    ASSERT_TRUE(c.PlayerScript);
    // Writes all counters, zeros included, so nothing is left over from the row before or from a
    // count that was lowered.
    const auto set = [&](const Need& n) {
        c.PresentMission = n.mission;
        c.DestroyedEnemiesCount = n.enemies;
        c.DestroyedTowerCount = n.towers;
        c.DestroyedTurretCount = n.turrets;
        c.DestroyedBossCount = n.bosses;
        c.DestroyedShipCount = n.ships;
        c.DestroyedTankerCount = n.tankers;
        c.PlayerScript->DetectAreaStayedTime = n.detect;
    };
    for (const Need& n : needs) {
        const int id = static_cast<int>(n.mission);
        set(n);
        EXPECT_TRUE(c.objectiveMet()) << id;
        // Each count the objective needs, one short.
        int* const counts[] = {&c.DestroyedEnemiesCount, &c.DestroyedTowerCount,
                               &c.DestroyedTurretCount,  &c.DestroyedBossCount,
                               &c.DestroyedShipCount,    &c.DestroyedTankerCount};
        // Each needed count is lowered alone while the others stay at their threshold. For 3
        // tankers and 3 turrets this tries 3 with 2 and then 2 with 3, so meeting one half must
        // not be enough.
        for (int* count : counts) {
            set(n);
            if (*count == 0) continue;
            --*count;
            EXPECT_FALSE(c.objectiveMet()) << id;
        }
        if (n.detect > 0) {
            set(n);
            c.PlayerScript->DetectAreaStayedTime = 6;  // one area detected
            EXPECT_FALSE(c.objectiveMet()) << id;
        }
    }
    // Without a HUD to keep the sum, the first mission still counts the kinds together.
    set({Missions::Destroy_6_Enemies, 0, 1, 2, 9, 1, 2, 0});
    // 1 tower, 2 turrets, 1 ship and 2 tankers make 6 although DestroyedEnemiesCount is 0. With
    // one tanker fewer the sum is 5, and the 9 bosses do not make up for it.
    EXPECT_TRUE(c.objectiveMet());
    --c.DestroyedTankerCount;
    EXPECT_FALSE(c.objectiveMet());  // bosses are not in the sum
    // The counts stay as they are, but a mission that has ended can no longer be met.
    c.PresentMission = Missions::Ended;
    EXPECT_FALSE(c.objectiveMet());
}

TEST_F(MissionRules, EachDestructionIsCheckedHalfASecondLaterAndCompletionIsToldOnce) {
    load("Level03");
    int completes = 0;
    ZorvEvents::OnMissionComplete.connect([&] { ++completes; });
    const auto destroy = [&] {
        ++controller->DestroyedTurretCount;
        ZorvEvents::OnEnemyDestroyed.emit();
    };
    // The 0.6 s after each kill let its check run before the next one, so five checks find fewer
    // than six turrets.
    for (int i = 0; i < 5; ++i) {
        destroy();
        runFor(0.6);
    }
    EXPECT_EQ(completes, 0);
    destroy();  // the sixth, and a seventh 0.2 s later: two checks, one completion
    runFor(0.2);
    destroy();
    runFor(0.2);
    // At 0.4 s after the sixth kill neither check is due; the first comes at 0.5 s and the second
    // at 0.7 s.
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(controller->isInvoking("MissionCalculation"));
    runFor(0.2);
    EXPECT_EQ(completes, 1);
    // The first check has completed the mission while the second is still waiting. When that one
    // runs it finds the mission ended and tells nothing.
    EXPECT_TRUE(controller->isInvoking("MissionCalculation"));
    runFor(0.4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(controller->PresentMission, Missions::Ended);
    ++controller->DestroyedTurretCount;
    ZorvEvents::OnEnemyDestroyed.emit();
    runFor(1.0);
    EXPECT_EQ(completes, 1);
}

TEST_F(MissionRules, AKillAfterTheGameIsLostCompletesNothingUntilAContinue) {
    load("Level04");
    int completes = 0;
    ZorvEvents::OnMissionComplete.connect([&] { ++completes; });
    // Level04 asks for two bosses, so this count would complete it at the next check.
    controller->DestroyedBossCount = 2;
    ZorvEvents::OnEnemyDestroyed.emit();  // a missile still in flight
    // The loss falls within the half second before the check, so what matters is the state of the
    // game when the check runs, not when it was scheduled.
    ZorvEvents::OnGameEnd.emit();
    runFor(1.0);
    EXPECT_EQ(completes, 0);
    ZorvEvents::OnPlayerRespawn.emit();
    // The count of 2 was kept through the loss, so the event alone, with no further boss counted,
    // now completes the mission.
    ZorvEvents::OnEnemyDestroyed.emit();
    runFor(1.0);
    EXPECT_EQ(completes, 1);
}

TEST_F(MissionRules, TheChosenAircraftStartsAtTheStartPointAndEnemiesAimAtIt) {
    struct Case {
        int index;
        bool bought;
        const char* name;
    };
    // Out of range, or only browsed in the shop: the first aircraft flies.
    const Case cases[] = {{1, true, "Jet"}, {1, false, "Gunship"}, {0, false, "Gunship"},
                          {7, true, "Gunship"}, {-1, true, "Gunship"}};
    // Two aircraft are listed, so 1 is the last valid index. Index 0 flies even with its purchase
    // flag at 0.
    for (const auto& [index, bought, name] : cases) {
        // The prefs are written before the load because the rules read them there. Both are set in
        // each case, since the engine keeps them from one case to the next.
        engine.prefs().setInt(airkeys::PlayerIndex, index);
        engine.prefs().setInt(airkeys::purchaseStatus(index), bought ? 1 : 0);
        load("Level01");
        GameController& c = *controller;
        ASSERT_TRUE(c.playerObj) << index;
        EXPECT_EQ(c.playerObj->name(), name) << index;
        EXPECT_EQ(c.playerObj->transform().position(), glm::vec3(5, 40, -20));
        EXPECT_TRUE(c.PlayerScript);
        ASSERT_TRUE(GameController::EnemyTarget);
        EXPECT_EQ(GameController::EnemyTarget->name(), "EnemyShootTarget");
        EXPECT_TRUE(GameController::EnemyTarget->transform().isChildOf(c.playerObj->transform()));
    }
}

TEST_F(MissionRules, APlacedAircraftFliesInsteadAndTheLastShootTargetWins) {
    load("Level01", [](eng::Engine& e) {
        auto& placed = e.create("Placed");
        placed.setTag("Player");
        e.create("EnemyShootTarget_Nose", placed);
        auto& wing = e.create("Wing", placed);
        e.create("EnemyShootTarget_Tail", wing);
    });
    EXPECT_EQ(controller->playerObj->name(), "Placed");
    // Both names only begin with EnemyShootTarget. Tail was created later and sits one level
    // deeper than Nose, and it is the one chosen.
    EXPECT_EQ(GameController::EnemyTarget->name(), "EnemyShootTarget_Tail");
    // A single object with the Player tag means that no template was built beside the placed
    // aircraft.
    EXPECT_EQ(engine.findAllWithTag("Player").size(), 1u);

    load("Level01", [](eng::Engine& e) { e.create("Bare").setTag("Player"); });
    // An aircraft without a target point leaves the enemies aiming at the rules' own object, so
    // there is still a target.
    EXPECT_EQ(GameController::EnemyTarget->name(), "GameController");
}

TEST_F(MissionRules, TheHiddenEnemiesWakeWhenPlayBegins) {
    load("Level01");
    // The parent is inactive from the start, so the rules must find it although it is hidden and
    // keep the reference for when play begins.
    ASSERT_TRUE(controller->EnemyParents);
    EXPECT_FALSE(controller->EnemyParents->activeSelf());
    ZorvEvents::OnGameStart.emit(std::int32_t{30});
    EXPECT_TRUE(controller->EnemyParents->activeSelf());
}

TEST_F(MissionRules, TheLayerSwitchesHoldOnlyWhileTheRulesDo) {
    auto& physics = engine.service<eng::Physics>();
    physics.setLayerCollision(9, 9, false);  // already off before the mission
    load("Level01", [](eng::Engine& e) {
        auto& cam = e.create("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<eng::Camera>();
    });
    const int pairs[][2] = {{8, 13}, {8, 8}, {9, 11}, {9, 9}, {13, 14}, {11, 0}};
    for (const auto& p : pairs) EXPECT_FALSE(physics.layersCollide(p[0], p[1])) << p[0] << p[1];
    // This pair is not in the list and shows that the rules leave other layers alone.
    EXPECT_TRUE(physics.layersCollide(8, 9));
    EXPECT_FALSE(eng::Camera::main(engine)->useOcclusionCulling());

    controller->setEnabled(false);
    // Five pairs collide again, while 9 with 9 keeps the setting it had before the mission. The
    // rules therefore have to restore what they found, not simply switch all pairs on.
    for (const auto& p : pairs)
        EXPECT_EQ(physics.layersCollide(p[0], p[1]), !(p[0] == 9 && p[1] == 9)) << p[0] << p[1];
    // Disabling the rules also disconnects them, so later kills schedule no check.
    EXPECT_TRUE(ZorvEvents::OnEnemyDestroyed.empty());
    EXPECT_TRUE(ZorvEvents::OnGameStart.empty() ||
                ZorvEvents::OnGameStart.size() == 1u);  // the aircraft still listens
}

}  // namespace
