#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"

namespace {

using namespace eng;

// A 21x21 grid, 2 m cells, first point at (-20, 0, -20): a ridge along z whose top line is at
// x = 0, 6 m high, falling 0.3 a metre on either side, and a water layer's flat box below.
HeightGrid ridge() {
    HeightGrid g;
    g.columns = 21;
    g.rows = 21;
    g.cellSize = 2.0f;
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.columns; ++i)
            g.heights.push_back(6.0f - 0.3f * std::abs(static_cast<float>(i - 10) * 2.0f));
    return g;
}

class HeightFieldTest : public ::testing::Test {
protected:
    HeightFieldTest() {
        ground.transform().setPosition({-20, 0, -20});
        field = &ground.addComponent<HeightFieldCollider>(ridge());
    }
    Engine e;
    Physics& physics = e.service<Physics>();
    GameObject& ground = e.create("Terrain");
    HeightFieldCollider* field = nullptr;
};

TEST_F(HeightFieldTest, HeightsFollowTheTrianglesAndEndAtTheEdges) {
    EXPECT_FLOAT_EQ(*field->heightAt(0, 0), 6.0f);
    EXPECT_FLOAT_EQ(*field->heightAt(5, 3), 4.5f);
    EXPECT_FLOAT_EQ(*field->heightAt(-7, 11), 3.9f);
    EXPECT_FALSE(field->heightAt(20.5f, 0));
    EXPECT_FALSE(field->heightAt(0, -20.5f));

    // Both triangles of a cell, against a grid whose corners all differ.
    HeightGrid g;
    g.columns = 2;
    g.rows = 2;
    g.cellSize = 4.0f;
    g.heights = {0, 4, 8, 20};  // (0,0) (1,0) (0,1) (1,1)
    EXPECT_FLOAT_EQ(g.heightAt(1, 1), 0 + 0.25f * 4 + 0.25f * 8);
    EXPECT_FLOAT_EQ(g.heightAt(3, 3), 20 + 0.25f * (8 - 20) + 0.25f * (4 - 20));
    EXPECT_FLOAT_EQ(g.heightAt(-5, 9), 8.0f);  // clamped to the corner

    HeightGrid bad = g;
    bad.heights.pop_back();
    EXPECT_THROW(ground.addComponent<HeightFieldCollider>(bad), std::invalid_argument);
    bad = g;
    bad.heights[2] = std::nanf("");
    EXPECT_THROW(field->setGrid(bad), std::invalid_argument);
}

TEST_F(HeightFieldTest, RaysAndSphereCastsMeetTheSurface) {
    struct Case {
        glm::vec3 from;
        glm::vec3 dir;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{5, 50, 3}, {0, -1, 0}, {5, 4.5f, 3}},         // straight down
        {{-19.5f, 20, 7}, {0, -1, 0}, {-19.5f, 0.15f, 7}},  // near the edge
        {{-30, 4.5f, 1}, {1, 0, 0}, {-5, 4.5f, 1}},      // level, into the slope from outside
        {{10, 30, -10}, {-1, -2, 0.5f}, {}},               // slanted: checked against the height
    };
    for (const Case& c : cases) {
        const auto hit = physics.raycast(c.from, c.dir, 200.0f);
        ASSERT_TRUE(hit) << c.from.x << "," << c.from.z;
        EXPECT_EQ(hit->gameObject, &ground);
        EXPECT_NEAR(hit->point.y, *field->heightAt(hit->point.x, hit->point.z), 1e-3f);
        if (c.expected != glm::vec3(0.0f)) {
            EXPECT_LT(glm::length(hit->point - c.expected), 1e-3f) << c.from.x;
        }
        EXPECT_GT(hit->normal.y, 0.9f);
    }
    // From below, past the edge and short of the ground: nothing.
    EXPECT_FALSE(physics.raycast({5, -1, 3}, {0, 1, 0}, 50.0f));
    EXPECT_FALSE(physics.raycast({25, 50, 0}, {0, -1, 0}, 100.0f));
    EXPECT_FALSE(physics.raycast({5, 50, 3}, {0, -1, 0}, 40.0f));

    const auto cast = physics.sphereCast({5, 30, 3}, 1.0f, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->gameObject, &ground);
    // A ball of radius 1 on a 0.3 slope rests its centre about 1.04 off the surface below it.
    EXPECT_NEAR(30.0f - cast->distance, 4.5f + std::sqrt(1.0f + 0.09f), 0.08f);
    EXPECT_EQ(physics.overlapSphere({0, 6.5f, 0}, 1.0f).size(), 1u);
    EXPECT_TRUE(physics.overlapSphere({0, 8.0f, 0}, 1.0f).empty());
}

TEST_F(HeightFieldTest, BodiesLandAndControllersWalkOverTheRidge) {
    GameObject& ball = e.create("Ball");
    ball.transform().setPosition({-8, 12, 4});
    ball.addComponent<SphereCollider>(0.5f);
    auto& rb = ball.addComponent<Rigidbody>();
    rb.setConstraints(FreezeRotation | FreezePositionX | FreezePositionZ);

    GameObject& walker = e.create("Walker");
    walker.transform().setPosition({-12, 5, -4});
    auto& cc = walker.addComponent<CharacterController>(0.5f, 2.0f);

    float lowest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        cc.move({0.05f, -0.2f, 0});
        e.frame();
        const glm::vec3 p = walker.transform().position();
        lowest = std::min(lowest, p.y - 1.0f - *field->heightAt(p.x, p.z));
    }
    // The ball settles on the slope without sinking in.
    EXPECT_NEAR(ball.transform().position().y, *field->heightAt(-8, 4) + 0.5f * std::sqrt(1.09f),
                0.06f);
    // The walker climbed the ridge and went down the far side, feet never under the ground.
    const glm::vec3 p = walker.transform().position();
    EXPECT_GT(p.x, 7.5f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_GT(lowest, -0.05f);
    EXPECT_LT(p.y - 1.0f - *field->heightAt(p.x, p.z), 0.3f);

    // Level ground (a box of no height to Bullet) carries a body too.
    GameObject& plain = e.create("Plain");
    plain.transform().setPosition({40, -3, 0});
    HeightGrid level;
    level.columns = 3;
    level.rows = 3;
    level.cellSize = 5.0f;
    level.heights.assign(9, 1.0f);
    plain.addComponent<HeightFieldCollider>(level);
    GameObject& box = e.create("Crate");
    box.transform().setPosition({45, 4, 5});
    box.addComponent<BoxCollider>(glm::vec3(1.0f));
    box.addComponent<Rigidbody>().setConstraints(FreezeRotation);
    e.runFrames(120);
    EXPECT_NEAR(box.transform().position().y, -2.0f + 0.5f, 0.05f);
    const auto onPlain = physics.raycast({47, 10, 2}, {0, -1, 0}, 50.0f);
    ASSERT_TRUE(onPlain);
    EXPECT_EQ(onPlain->gameObject, &plain);
    EXPECT_NEAR(onPlain->point.y, -2.0f, 1e-4f);

    // Moved terrain is met where it now stands.
    ground.transform().setPosition({-20, 10, -20});
    physics.syncTransforms();
    const auto hit = physics.raycast({5, 50, 3}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 14.5f, 1e-3f);

    // A new grid replaces the old one in every query, bodies' contacts included.
    HeightGrid raised = ridge();
    for (float& h : raised.heights) h += 5.0f;
    field->setGrid(raised);
    ball.transform().setPosition({-8, 40, 4});
    rb.setVelocity(glm::vec3(0.0f));
    e.runFrames(150);
    const auto again = physics.raycast({5, 50, 3}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->point.y, 19.5f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().y, *field->heightAt(-8, 4) + 0.5f * std::sqrt(1.09f),
                0.06f);
}

// Counts the body's first touches of the ground and moves it by its transform each update.
class Round : public Component {
public:
    glm::vec3 step{0.0f};
    int touches = 0;

protected:
    void update() override {
        if (step != glm::vec3(0.0f)) transform().translate(step);
    }
    void onCollisionEnter(const Contact& k) override { touches += k.name == "Terrain" ? 1 : 0; }
};

// A weightless round at rest inside the terrain's box but clear of the ground under it sleeps
// through the steps, as one in open air does, yet meets the ground once moved into it.
TEST_F(HeightFieldTest, RoundsClearOfTheGroundSleepUntilMovedIntoIt) {
    GameObject& o = e.create("Round");
    o.transform().setPosition({-18, 4, 0});  // the ground under it at 0.6, the ridge's top at 6
    o.addComponent<SphereCollider>(0.5f);
    o.addComponent<Rigidbody>().setUseGravity(false);
    Round& round = o.addComponent<Round>();
    e.runFrames(10);
    EXPECT_EQ(physics.sleptBodies(), 1u);
    EXPECT_EQ(o.transform().position(), glm::vec3(-18, 4, 0));  // to the bit

    round.step = {0, -0.25f, 0};
    e.runFrames(14);  // down to 0.5, in the ground
    EXPECT_EQ(round.touches, 1);
    EXPECT_EQ(physics.sleptBodies(), 0u);

    // One set into the ridge's top is pushed out rather than left asleep.
    GameObject& sunk = e.create("Sunk");
    sunk.transform().setPosition({0, 6.2f, 8});
    sunk.addComponent<SphereCollider>(0.5f);
    sunk.addComponent<Rigidbody>().setUseGravity(false);
    e.runFrames(5);
    EXPECT_GT(sunk.transform().position().y, 6.2f);
}

}  // namespace

namespace {

// A flat grid with one spike on a point shared by several of the ground's kept chunks of
// heights: whatever meets the spike's slopes from either side must still meet them.
TEST(HeightFieldSpike, CastsAndOverlapsMeetASpikeOnEverySideOfIt) {
    Engine e;
    Physics& physics = e.service<Physics>();
    HeightGrid g;
    g.columns = 17;
    g.rows = 17;
    g.cellSize = 1.0f;
    g.heights.assign(17 * 17, 0.0f);
    g.heights[8 * 17 + 8] = 10.0f;
    GameObject& ground = e.create("Terrain");
    auto& field = ground.addComponent<HeightFieldCollider>(g);
    for (const glm::vec2 at : {glm::vec2(7.8f, 7.8f), glm::vec2(8.2f, 8.2f), glm::vec2(7.8f, 8.2f),
                               glm::vec2(8.2f, 7.8f)}) {
        const float surface = *field.heightAt(at.x, at.y);
        ASSERT_GT(surface, 1.0f) << at.x << "," << at.y;
        const auto cast = physics.sphereCast({at.x, 40.0f, at.y}, 0.05f, {0, -1, 0}, 60.0f);
        ASSERT_TRUE(cast) << at.x << "," << at.y;
        EXPECT_EQ(cast->gameObject, &ground);
        EXPECT_NEAR(40.0f - cast->distance, surface, 1.0f) << at.x << "," << at.y;
        EXPECT_EQ(physics.overlapSphere({at.x, surface, at.y}, 0.3f).size(), 1u) << at.x << "," << at.y;
        EXPECT_TRUE(physics.overlapSphere({at.x, surface + 8.0f, at.y}, 0.3f).empty());
    }
    // Level casts at half the spike's height, short of its top, from each side: the slope is
    // met halfway between the spike and its neighbours.
    for (const glm::vec3 dir : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
        const glm::vec3 from = glm::vec3(8.0f, 5.0f, 8.0f) - dir * 1.5f;
        const auto cast = physics.sphereCast(from, 0.05f, dir, 1.4f);
        ASSERT_TRUE(cast) << dir.x << "," << dir.z;
        EXPECT_NEAR(cast->distance, 1.0f, 0.1f) << dir.x << "," << dir.z;
    }
    // A ball dropped beside the spike lands on its slope, not on the flat below it.
    GameObject& ball = e.create("Ball");
    ball.transform().setPosition({8.3f, 20.0f, 8.3f});
    ball.addComponent<SphereCollider>(0.2f);
    ball.addComponent<Rigidbody>().setConstraints(FreezeRotation | FreezePositionX | FreezePositionZ);
    for (int i = 0; i < 300; ++i) e.frame();
    EXPECT_GT(ball.transform().position().y, *field.heightAt(8.3f, 8.3f));
}

}  // namespace
