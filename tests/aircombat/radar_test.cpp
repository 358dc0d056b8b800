/*
 * Checks which blips a radar lists, where it draws them and how often it refreshes. The fixture
 * creates an aircraft found by its "Player" tag, enemies found by their "Enemy" tag and a panel
 * holding a template blip and the aircraft's own. The list is built about a second after the radar
 * comes up or after RestartRadar is emitted, so the tests step the clock past that point before
 * they look at blips. Between rebuilds the existing blips are only moved and scaled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "aircombat/ZorvEvents.h"
#include "aircombat/enemies/RadarDisplayer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "state/ClassWideState.h"

namespace {

class Radar : public ::testing::Test {
protected:
    Radar() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.setFrameTime(0.02);
        plane = &engine.create("Aircraft");
        plane->setTag("Player");
    }
    ~Radar() override { resetClassWideState(); }

    void runFor(double seconds) {
        // The small allowance absorbs rounding in the summed frame times; without it a sum landing
        // a hair under the target would run one frame too many.
        const double end = engine.time().exactTime() + seconds - 1e-9;
        while (engine.time().exactTime() < end) engine.frame();
    }

    eng::GameObject& enemy(const std::string& name, glm::vec3 at) {
        auto& o = engine.create(name);
        o.setTag("Enemy");
        o.transform().setPosition(at);
        return o;
    }

    RadarDisplayer& radar() {
        // The batch stays open until the function returns, so the child blips exist and both
        // references are set before it closes.
        auto batch = engine.batch();
        auto& panel = engine.create("Radar");
        auto& blip = engine.create("Blip", panel);
        blip.transform().setLocalScale(glm::vec3(0.5f));
        auto& own = engine.create("PlayerBlip", panel);
        auto& r = panel.addComponent<RadarDisplayer>();
        r.indicatorDefault = blip;
        r.indicatorPlayer = own;
        return r;
    }

    // The blip listed for that object.
    eng::GameObject* blipOf(const RadarDisplayer& r, const eng::GameObject& o) {
        // Entries are matched by the object they follow, not by position in the list; null means
        // the object has no entry.
        for (const radarElements& e : r.AllObjects)
            if (e.trans.get() == &o) return e.blip.get();
        return nullptr;
    }

    eng::Engine engine;
    eng::GameObject* plane = nullptr;
};

TEST_F(Radar, ABlipPerEnemyAppearsASecondAfterTheRadarIsUpWithTheAircraftsOwn) {
    auto& a = enemy("Turret_01", {0, 0, 50});
    auto& b = enemy("Ship_01", {40, 0, 0});
    RadarDisplayer& r = radar();
    runFor(0.9);
    EXPECT_TRUE(r.AllObjects.empty());
    runFor(0.2);
    // Two enemies plus the aircraft's own entry, which comes last. The enemy blips are active
    // copies beside the template, which is itself hidden.
    ASSERT_EQ(r.AllObjects.size(), 3u);
    EXPECT_EQ(r.player.get(), plane);
    EXPECT_EQ(r.AllObjects.back().blip.get(), r.indicatorPlayer.get());
    EXPECT_FALSE(r.indicatorDefault->activeSelf());
    eng::GameObject* ba = blipOf(r, a);
    ASSERT_TRUE(ba);
    EXPECT_TRUE(ba->activeSelf());
    EXPECT_EQ(ba->transform().parent(), r.indicatorDefault->transform().parent());
    EXPECT_EQ(ba->transform().localScale(), glm::vec3(0.5f));
    EXPECT_TRUE(blipOf(r, b));
}

TEST_F(Radar, BlipsSitByBearingFromTheHeadingAndDistanceHeldToTheRadarsSquare) {
    struct Case {
        const char* what;
        float heading;  // the aircraft's, degrees about the vertical
        glm::vec3 at;
        int limit;
        glm::vec2 expected;
        bool scaled;  // given the template's scale
    };
    // Distance is drawn at 0.3 units per world unit, so 50 away gives 15 and 200 gives 60. The
    // limit then holds x and y separately: 150 ahead gives 45, held to 30, and the far back-left
    // enemy ends in the corner at -30, -30. Height counts in the distance but not in the bearing:
    // 30 up and 40 ahead is 50 away, drawn at 15.
    const std::vector<Case> cases = {
        {"ahead", 0, {0, 0, 50}, 30, {0, 15}, true},
        {"right", 0, {50, 0, 0}, 30, {15, 0}, true},
        {"behind", 0, {0, 0, -50}, 30, {0, -15}, true},
        {"turned right, it is ahead", 90, {50, 0, 0}, 30, {0, 15}, true},
        {"above counts in the distance", 0, {0, 30, 40}, 30, {0, 15}, true},
        {"exactly at the range, a wide radar", 0, {0, 0, 200}, 100, {0, 60}, true},
        {"inside the range, past the edge", 0, {0, 0, 150}, 30, {0, 30}, true},
        {"just beyond the range", 0, {0, 0, 200.5f}, 30, {0, 30}, false},
        {"far off to the back left", 0, {-900, 0, -900}, 30, {-30, -30}, false},
    };
    for (const Case& c : cases) {
        auto& o = enemy("Unit", c.at);
        plane->transform().setRotation(
            glm::angleAxis(glm::radians(c.heading), glm::vec3(0, 1, 0)));
        RadarDisplayer& r = radar();
        // The limit is set after the radar is built but before the second is up, so the blip is
        // drawn with this limit from the start.
        r.radarBlipLimit = c.limit;
        runFor(1.2);
        eng::GameObject* blip = blipOf(r, o);
        ASSERT_TRUE(blip) << c.what;
        // Zeroing the scale shows whether a refresh gives it back: within 200 units it returns to
        // 0.5, and beyond that it stays zero even though the blip is still placed at the edge.
        blip->transform().setLocalScale(glm::vec3(0.0f));
        runFor(0.2);
        const glm::vec3 p = blip->transform().localPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_EQ(p.z, 0.0f) << c.what;
        EXPECT_EQ(blip->transform().localScale(), c.scaled ? glm::vec3(0.5f) : glm::vec3(0.0f))
            << c.what;
        engine.destroy(&o);
        engine.destroy(&r.gameObject());
        // The frame lets the destructions take effect, so the next case starts without this enemy
        // or this radar.
        engine.frame();
    }
}

TEST_F(Radar, ADestroyedEnemysBlipShrinksUntilTheNextRebuildDropsIt) {
    auto& a = enemy("Tanker_01", {0, 0, 50});
    auto& b = enemy("Tanker_02", {0, 0, 80});
    RadarDisplayer& r = radar();
    runFor(1.2);
    eng::GameObject* ba = blipOf(r, a);
    ASSERT_TRUE(ba);
    // A Ref turns false once its object is gone, so the end of the blip can be checked later
    // without touching the raw pointer.
    const eng::Ref<eng::GameObject> kept(ba);
    engine.destroy(&a);
    runFor(0.2);
    EXPECT_EQ(ba->transform().localScale(), glm::vec3(0.0f));
    // The dead enemy's entry stays in the list with its blip at zero scale; a refresh removes
    // nothing.
    EXPECT_EQ(r.AllObjects.size(), 3u);

    // A reinforcement comes up; a second later the radar lists what stands now.
    auto& c = enemy("Tanker_03", {0, 0, 120});
    ZorvEvents::RestartRadar.emit();
    runFor(0.9);
    EXPECT_EQ(r.AllObjects.size(), 3u);
    runFor(0.2);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(blipOf(r, b));
    EXPECT_TRUE(blipOf(r, c));
    // The two entries are the living enemies. The aircraft's own entry is not among them this
    // time, although its blip object still exists.
    EXPECT_EQ(r.AllObjects.size(), 2u);
    // The aircraft's own blip is never thrown away.
    EXPECT_TRUE(r.indicatorPlayer);

    r.setEnabled(false);
    // A disabled radar must leave the global event, or a later emit would still reach it.
    EXPECT_TRUE(ZorvEvents::RestartRadar.empty());
}

TEST_F(Radar, WithoutAnAircraftNothingIsDrawnAndRefreshesComeAtMostTenASecond) {
    // The radar looks for its aircraft by tag, so without the tag it lists the enemy but has
    // nothing to measure from, and the blip stays at the origin.
    plane->setTag("Untagged");
    auto& a = enemy("Turret_01", {0, 0, 50});
    RadarDisplayer& r = radar();
    runFor(1.2);
    eng::GameObject* ba = blipOf(r, a);
    ASSERT_TRUE(ba);
    EXPECT_EQ(ba->transform().localPosition(), glm::vec3(0.0f));

    r.player = *plane;
    runFor(0.2);
    EXPECT_NEAR(ba->transform().localPosition().y, 15.0f, 1e-3f);
    // Moving every frame, it is redrawn only once more than a tenth of a second has passed.
    int redraws = 0;
    float last = ba->transform().localPosition().y;
    for (int f = 1; f <= 60; ++f) {
        a.transform().setPosition({0, 0, 50.0f + static_cast<float>(f)});
        engine.frame();
        const float y = ba->transform().localPosition().y;
        if (y != last) ++redraws;
        last = y;
    }
    // Sixty frames of 0.02 s make 1.2 s, and waiting for more than 0.1 s takes six frames, so ten
    // redraws at most. Only a changed y is counted, so a redraw that lands on the same value, as
    // at the radar's edge, lowers the count.
    EXPECT_GE(redraws, 8);
    EXPECT_LE(redraws, 10);
}

}  // namespace
