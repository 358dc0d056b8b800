/*
 * Puts soldiers on a small field with known cover points and runs the engine to check how the AI
 * picks cover, peeks, flanks, falls back, throws grenades and hears shots. The fixture builds
 * ground, walls, navigation, cover points and player before a test starts. spawn then adds
 * soldiers whose shot times collect in one shared list, and runUntil steps frames while noting the
 * states it sees. The random seed is fixed, so a run can be repeated.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/nav/navigation.h"
#include "platform/engine/physics/physics.h"
#include "platform/kits/fps/grenade.h"
#include "platform/kits/soldier/battle.h"
#include "platform/kits/soldier/cover_points.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_health.h"
#include "platform/kits/soldier/soldier_template.h"

namespace {

using eng::Engine;
using eng::GameObject;
using kit::AiState;
using kit::Damage;
using kit::SoldierAI;
using kit::SoldierDef;
using kit::SoldierHealth;
using kit::Team;

eng::EngineConfig seeded(std::uint64_t seed) {
    eng::EngineConfig c;
    c.seed = seed;
    return c;
}

// Records the damage it is dealt and has no health to lose, so it stays a target for as long as a
// test runs.
class Target : public eng::Component, public kit::Damageable {
public:
    std::vector<Damage> hits;
    void applyDamage(const Damage& d) override { hits.push_back(d); }
    Team team() const override { return Team::Player; }
};

// The target at the origin; a wall ahead of it with a hiding place behind (A), a place in the
// open (B), a place behind a second wall off to the side (C, the flank) and one farther back
// behind the first wall (D, to fall back to).
class CoverField : public ::testing::Test {
protected:
    CoverField() : engine(seeded(5)) {}

    void SetUp() override {
        solid("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 0.5f, 40.0f});
        solid("Wall", {0.0f, 1.5f, 10.0f}, {1.5f, 1.5f, 0.5f});
        solid("SideWall", {7.0f, 1.5f, 3.0f}, {0.5f, 1.5f, 2.0f});
        ASSERT_TRUE(engine.service<eng::Navigation>().build(boxes));
        auto& covers = engine.service<kit::CoverPoints>();
        A = covers.add({0.0f, 0.0f, 11.3f}, {0.0f, 0.0f, -1.0f});
        // The line from the origin to B passes z = 10 at x = -3.1, well beyond the wall's end at
        // -1.5, so the wall does not shield it. The same line to A or D runs straight into the
        // wall.
        B = covers.add({-4.0f, 0.0f, 13.0f}, {0.0f, 0.0f, -1.0f});
        C = covers.add({8.3f, 0.0f, 3.0f}, {-1.0f, 0.0f, 0.0f});
        D = covers.add({0.0f, 0.0f, 16.0f}, {0.0f, 0.0f, -1.0f});
        player = &engine.create("Player");
        player->setTag("Player");
        player->addComponent<eng::CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
        target = &player->addComponent<Target>();
        engine.frame();
    }

    // Takes half extents, while the collider is given the full size. With walkable false the box
    // gets its collider but is left out of the list for the navigation build.
    void solid(const std::string& name, glm::vec3 center, glm::vec3 half, bool walkable = true) {
        GameObject& o = engine.create(name);
        o.transform().setPosition(center);
        o.addComponent<eng::BoxCollider>(half * 2.0f);
        if (walkable) boxes.push_back({center, half, {1, 0, 0, 0}});
    }

    // A low box in front of the target: from the side step at A it is hidden.
    void hideTarget() { solid("Crate", {0.0f, 0.7f, 1.5f}, {1.5f, 0.7f, 0.3f}, false); }

    GameObject& spawn(glm::vec3 at, glm::vec3 facing, SoldierDef def = {}) {
        GameObject& s = kit::buildSoldier(engine, def);
        s.transform().setPosition(at);
        s.transform().setRotation(eng::math::lookRotation(facing));
        // The template leaves the agent off, so it is turned on once the soldier stands at its
        // place. Tests that need it to stay put turn it off again.
        s.getComponent<eng::NavAgent>()->setEnabled(true);
        ai(s).onShot.connect(
            [this](SoldierAI&, const kit::Shot&) { shots.push_back(engine.time().time()); });
        return s;
    }

    // Runs until the soldier is in that state, or the time is up; the states passed through.
    bool runUntil(GameObject& s, AiState want, float seconds) {
        // Counts in frames, sixty to the second: 8 seconds are 480 frames at most. The state is
        // read after the frame, so one entered and left within a single frame is missed.
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            engine.frame();
            seen.insert(ai(s).state());
            if (ai(s).state() == want) return true;
        }
        return false;
    }

    static SoldierAI& ai(GameObject& s) { return *s.getComponent<SoldierAI>(); }

    Engine engine;
    std::vector<eng::NavBox> boxes;
    GameObject* player = nullptr;
    Target* target = nullptr;
    int A = -1, B = -1, C = -1, D = -1;
    std::vector<float> shots;
    std::set<AiState> seen;
};

TEST_F(CoverField, TakesTheCoverThatShieldsNotTheNearerOneInTheOpen) {
    // B is 1.4 away from here and A is 3.1, so picking the nearest point would give B.
    GameObject& s = spawn({-3.0f, 0.0f, 12.0f}, {0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(runUntil(s, AiState::InCover, 8.0f));
    EXPECT_EQ(ai(s).coverPoint(), A);
    EXPECT_LT(glm::distance(s.transform().position(), glm::vec3(0.0f, 0.0f, 11.3f)), 0.6f);
    auto& covers = engine.service<kit::CoverPoints>();
    EXPECT_EQ(covers.holder(A), &s);
    EXPECT_TRUE(covers.free(B));
    EXPECT_TRUE(ai(s).crouched());

    // It peeks round the edge and fires, and spends the rest crouched and shielded.
    runUntil(s, AiState::Dead, 10.0f);
    // Nothing here hurts the soldier, so the wait above for Dead runs its full ten seconds; it is
    // used instead of runFor because it fills in seen.
    EXPECT_TRUE(seen.count(AiState::Peek));
    EXPECT_FALSE(shots.empty());
    const kit::SoldierRecord& r = ai(s).record();
    EXPECT_GT(r.engaged, 0.0f);
    // Crouched or peeking out of its point, it was in cover all the while it fought.
    EXPECT_GT(r.engagedInCover, 0.0f);
    EXPECT_LE(r.engagedInCover, r.engaged);

    // Dead, it lets the point go.
    s.getComponent<SoldierHealth>()->kill();
    EXPECT_TRUE(covers.free(A));
    // No frame runs after the kill, so the point is freed and the fight is filed with Battle
    // within the call itself.
    ASSERT_FALSE(engine.service<kit::Battle>().records().empty());
    EXPECT_NEAR(engine.service<kit::Battle>().records().back().engagement(), r.engaged, 0.05f);
}

TEST_F(CoverField, TheWalkToCoverRoundTheWallIsLongerThanTheStraightLine) {
    GameObject& s = spawn({0.0f, 0.0f, 7.0f}, {0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(runUntil(s, AiState::InCover, 8.0f));
    EXPECT_EQ(ai(s).coverPoint(), A);
    const auto& moves = ai(s).record().moves;
    ASSERT_EQ(moves.size(), 1u);
    // From z = 7 to A at 11.3 is 4.3 in a straight line, through the wall; the walk round its end
    // must come to more than 1.2 times that, about 5.2.
    EXPECT_GT(moves[0].straight, 3.5f);
    EXPECT_GT(moves[0].pathLength, 1.2f * moves[0].straight);
}

TEST_F(CoverField, UnseenAndUnheardItNeverFiresAHeardShotTurnsIt) {
    // Facing away, the target behind it in the open and in range.
    SoldierDef def;
    def.reactionTime = 0.3f;
    GameObject& s = spawn({0.0f, 0.0f, -12.0f}, {0.0f, 0.0f, -1.0f}, def);
    s.getComponent<eng::NavAgent>()->setEnabled(false);
    engine.runFor(3.0);
    EXPECT_FALSE(ai(s).seesTarget());
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(target->hits.empty());

    engine.service<kit::Battle>().shotFired({0.0f, 1.6f, 0.0f}, Team::Player,
                                            eng::Ref<GameObject>(*player));
    engine.runFor(0.3);
    EXPECT_TRUE(ai(s).seesTarget());
    const float turned = engine.time().time();
    engine.runFor(2.0);
    ASSERT_FALSE(shots.empty());
    // turned - 0.3 is the moment of the heard shot; the first round may not come sooner than the
    // reaction time after it, less 0.05 s of slack.
    EXPECT_GE(shots.front(), turned - 0.3f + def.reactionTime - 0.05f);
    EXPECT_FALSE(target->hits.empty());
}

TEST_F(CoverField, FiresInBurstsWithPausesBetween) {
    SoldierDef def;
    def.fireRate = 10.0f;
    def.reactionTime = 0.1f;
    GameObject& s = spawn({0.0f, 0.0f, -12.0f}, {0.0f, 0.0f, 1.0f}, def);
    s.getComponent<eng::NavAgent>()->setEnabled(false);
    ai(s).burstShots = 3;
    ai(s).burstPause = 1.0f;
    engine.runFor(5.0);
    ASSERT_GE(shots.size(), 9u);
    int bursts = 1;
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const float gap = shots[i] - shots[i - 1];
        // Rounds in a burst are 0.1 s apart and bursts at least 1 s, so half a second tells the
        // two gaps apart.
        if (gap > 0.5f) {
            ++bursts;
            EXPECT_GE(gap, 1.0f);
        } else {
            EXPECT_NEAR(gap, 0.1f, 0.02f);
        }
    }
    // Every burst but the one under way is whole.
    EXPECT_GT(static_cast<int>(shots.size()), 3 * (bursts - 1));
    // With four bursts begun the count must lie from 10 to 12: nine from the first three and one
    // to three from the last.
    EXPECT_LE(static_cast<int>(shots.size()), 3 * bursts);
    EXPECT_GE(bursts, 3);
}

TEST_F(CoverField, FlanksWhenTheTargetStaysHidden) {
    hideTarget();
    SoldierDef def;
    def.aggression = 1.0f;
    GameObject& s = spawn({-3.0f, 0.0f, 12.0f}, {0.0f, 0.0f, -1.0f}, def);
    ai(s).setTarget(eng::Ref<GameObject>(*player));
    ASSERT_TRUE(runUntil(s, AiState::InCover, 8.0f));
    ASSERT_EQ(ai(s).coverPoint(), A);
    ASSERT_TRUE(runUntil(s, AiState::Flank, 10.0f));
    // The claim moves with the decision: after the first frame that ends in Flank, C is already
    // its point and A is free for others.
    EXPECT_EQ(ai(s).coverPoint(), C);
    EXPECT_TRUE(engine.service<kit::CoverPoints>().free(A));
    // From the side it sees and hits what the crate hid.
    engine.runFor(8.0);
    EXPECT_FALSE(target->hits.empty());
}

TEST_F(CoverField, LobsAGrenadeAtATargetThatStaysInCover) {
    hideTarget();
    SoldierDef def;
    def.aggression = 1.0f;
    def.grenades = 1;
    GameObject& s = spawn({-3.0f, 0.0f, 12.0f}, {0.0f, 0.0f, -1.0f}, def);
    ai(s).setTarget(eng::Ref<GameObject>(*player));
    int thrown = 0;
    ai(s).onGrenadeThrown.connect([&](SoldierAI&, kit::Grenade&) { ++thrown; });
    ASSERT_TRUE(runUntil(s, AiState::InCover, 8.0f));
    engine.runFor(8.0);
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(ai(s).grenades, 0);
    const auto blast = std::find_if(target->hits.begin(), target->hits.end(),
                                    [](const Damage& d) { return d.grenade; });
    ASSERT_NE(blast, target->hits.end()) << "the blast reached the target behind its crate";
    EXPECT_EQ(blast->fromTeam, Team::Enemy);
    EXPECT_EQ(blast->source.get(), &s);
}

TEST_F(CoverField, FallsBackFartherWhenHurt) {
    GameObject& s = spawn({-3.0f, 0.0f, 12.0f}, {0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(runUntil(s, AiState::InCover, 8.0f));
    ASSERT_EQ(ai(s).coverPoint(), A);
    Damage hit;
    // Leaves 30 of the default 100 hit points: hurt enough to fall back, but alive.
    hit.amount = 70.0f;
    hit.source = eng::Ref<GameObject>(*player);
    s.getComponent<SoldierHealth>()->takeDamage(hit, false);
    ASSERT_TRUE(runUntil(s, AiState::FallBack, 1.0f));
    EXPECT_EQ(ai(s).coverPoint(), D);
    ASSERT_TRUE(runUntil(s, AiState::InCover, 8.0f));
    // D is 16 from the origin and A 11.3, so more than 15 means it really got to D.
    EXPECT_GT(glm::length(s.transform().position()), 15.0f);
}

TEST_F(CoverField, TwoTeamsOfSoldiersFightEachOther) {
    engine.service<kit::CoverPoints>().clear();
    SoldierDef blue;
    blue.team = Team::Player;
    blue.reactionTime = 0.2f;
    SoldierDef red = blue;
    red.team = Team::Enemy;
    // The red one faces the blue one; the blue one looks elsewhere until it hears the shots.
    GameObject& b = spawn({-15.0f, 0.0f, -15.0f}, {1.0f, 0.0f, 1.0f}, blue);
    // Red has blue 10 away and the player 29. Blue, placed above, looks straight along the line to
    // the player at the origin, who is on its own side, so the last check puts its restraint to
    // the test.
    GameObject& r = spawn({-15.0f, 0.0f, -25.0f}, {0.0f, 0.0f, 1.0f}, red);
    engine.runFor(10.0);
    EXPECT_EQ(ai(r).target(), &b);
    EXPECT_EQ(ai(b).target(), &r);
    EXPECT_LT(b.getComponent<SoldierHealth>()->hitPoints, 100.0f);
    EXPECT_LT(r.getComponent<SoldierHealth>()->hitPoints, 100.0f);
    for (const Damage& d : target->hits) EXPECT_NE(d.source.get(), &b) << "blue never shoots its own side";
}

}  // namespace
