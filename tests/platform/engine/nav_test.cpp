/*
 * Exercises navigation inside a running engine: boxes are baked into a walkable mesh, the mesh is
 * queried for paths, nearest points and ray hits, and agents walk it frame by frame. Most tests go
 * through a small map fixture that builds the mesh first and then places agents, since an agent
 * joins the mesh at the spot where it is added. The last part writes baked meshes to a temporary
 * folder and checks that a matching file replaces the bake at load, while a stale or damaged one
 * leads to a fresh bake.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/nav/baked_mesh.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/nav/navigation.h"
#include "platform/engine/random.h"

namespace {

using eng::NavAgent;
using eng::NavBox;
using eng::Navigation;

// One frame of the engine at time scale 1. The time limits below are counted in this unit.
constexpr float kFrame = 1.0f / 60.0f;
// Default settings, as used by builds that are given none. The baked files depend on this:
// different settings would give another hash, and the file would not match.
const eng::NavSettings kSettings;
// How far the mesh edge keeps from walls: the agent radius, plus up to two cells of rounding.
const float kNearest = kSettings.agentRadius - 0.05f;
// The extra 0.05 on both bounds absorbs small rounding in the results.
const float kFarthest = kSettings.agentRadius + 2.0f * kSettings.cellSize + 0.05f;
// The centre is half a metre down and the half height is 0.5, so the walkable top is at y = 0. The
// plate reaches 40 m from the origin along x and z. The rotation is the identity, with w first.
const NavBox kGround{{0.0f, -0.5f, 0.0f}, {40.0f, 0.5f, 40.0f}, {1, 0, 0, 0}};
// 1 x 2 x 10, square across the line from (-5, 0, 0) to (5, 0, 0).
const NavBox kWall{{0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 5.0f}, {1, 0, 0, 0}};

// Ignores height and the box's rotation, so it is right only for boxes that are not turned. The
// margin widens the box on each side.
bool inFootprint(const NavBox& box, glm::vec3 p, float margin) {
    return std::abs(p.x - box.center.x) < box.halfExtents.x + margin &&
           std::abs(p.z - box.center.z) < box.halfExtents.z + margin;
}

// Leaves out height, so a small offset between an agent and the mesh doesn't count as distance
// from the goal.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// A ground plate with the given boxes on it.
struct Map {
    // Takes the list by value, so the ground can be put in front without changing the caller's
    // boxes.
    explicit Map(std::vector<NavBox> boxes = {}) {
        boxes.insert(boxes.begin(), kGround);
        built = nav().build(boxes);
    }
    Navigation& nav() { return e.service<Navigation>(); }
    // The position is set before the component is added, because the agent joins the mesh where
    // its object stands at that moment.
    NavAgent& agentAt(glm::vec3 p, const std::string& name = "Agent") {
        auto& o = e.create(name);
        o.transform().setPosition(p);
        return o.addComponent<NavAgent>();
    }
    // Frames until done() holds or maxSeconds of game time pass; the seconds it took.
    template <class Done>
    float runUntil(Done done, float maxSeconds) {
        // done() is asked before each frame and once more after the last, so tests also use it to
        // sample state every frame. t counts frames of a sixtieth of a second whatever the time
        // scale is, and a timeout shows only as done() still being false.
        float t = 0.0f;
        while (!done() && t < maxSeconds) {
            e.frame();
            t += kFrame;
        }
        return t;
    }

    eng::Engine e;
    // Kept as a member because a fatal gtest assertion can't be used in a constructor; the test
    // that needs the result checks it.
    bool built = false;
};

TEST(NavMesh, PathAroundWallStaysOffItsFootprint) {
    Map m({kWall});
    ASSERT_TRUE(m.built);
    const glm::vec3 from(-5, 0, 0), to(5, 0, 0);
    const auto path = m.nav().findPath(from, to);
    ASSERT_TRUE(path);
    EXPECT_TRUE(path.complete);
    // The start, the goal and at least one bend between them.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(glm::distance(path.corners.front(), from), 0.05f);
    EXPECT_LT(glm::distance(path.corners.back(), to), 0.05f);
    // The straight line is 10 m. Touching the wall's corners at z = 5 would take about 6.7 + 1 +
    // 6.7 = 14.4 m, and the clearance adds a little more.
    EXPECT_GT(path.length(), 14.0f);  // round an end of the wall, not through it
    for (std::size_t i = 0; i < path.corners.size(); ++i) {
        EXPECT_FALSE(inFootprint(kWall, path.corners[i], kNearest)) << "corner " << i;
        if (i == 0) continue;
        // Two corners can both be clear of the wall while the line between them cuts through it,
        // so each segment is sampled at about every fiftieth of its length.
        for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
            const glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
            EXPECT_FALSE(inFootprint(kWall, p, kNearest)) << "segment " << i << " at " << t;
        }
    }
}

TEST(NavMesh, FindPathNeedsBothEndsNearTheMesh) {
    Map m;
    // The plate ends at z = 40, so this goal is 10 m away from any mesh.
    EXPECT_FALSE(m.nav().findPath({0, 0, 0}, {0, 0, 50}));  // beyond the plate
    EXPECT_FALSE(m.nav().findPath({0, 30, 0}, {5, 0, 0}));   // high above it
    const auto straight = m.nav().findPath({-3, 0, 0}, {3, 0, 0});
    ASSERT_TRUE(straight);
    // With nothing in the way, the path is just its two ends.
    EXPECT_EQ(straight.corners.size(), 2u);
    EXPECT_NEAR(straight.length(), 6.0f, 0.01f);
}

TEST(NavMesh, SamplePositionSnapsToTheGroundTop) {
    Map m({kWall});
    struct Case {
        glm::vec3 point;
        float maxDistance;
        bool found;
        glm::vec3 expected;  // x is a face that the point is held off by the clearance
        // Zero means x is known exactly. Otherwise it is the side of the face on which the mesh
        // lies: -1 for a point at smaller x.
        float faceSide = 0.0f;
    };
    const Case cases[] = {
        {{3, 1.2f, 4}, 2.0f, true, {3, 0, 4}},
        {{-7, -0.3f, 2}, 1.0f, true, {-7, 0, 2}},  // just under the top, inside the plate
        {{3, 5.0f, 4}, 2.0f, false, {}},
        {{50, 0, 0}, 3.0f, false, {}},
        {{40.5f, 0, 0}, 3.0f, true, {40.0f, 0, 0}, -1.0f},  // the plate's edge
        {{0, 0, 0}, 2.0f, true, {-0.5f, 0, 0}, -1.0f},      // inside the wall: its west face
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        const auto p = m.nav().samplePosition(c.point, c.maxDistance);
        // Fatal, because the lines below read the optional and must not do so when it is empty.
        ASSERT_EQ(p.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_NEAR(p->y, 0.0f, 0.05f);
        EXPECT_NEAR(p->z, c.expected.z, 0.05f);
        if (c.faceSide == 0.0f) {
            EXPECT_NEAR(p->x, c.expected.x, 0.05f);
        } else {
            // Turns the offset into a positive clearance. For the plate's edge, a point at x =
            // 39.4 gives (39.4 - 40) * -1 = 0.6.
            const float off = (p->x - c.expected.x) * c.faceSide;
            EXPECT_GE(off, kNearest);
            EXPECT_LE(off, kFarthest);
        }
    }
}

// One service builds several maps in turn, so a bake kept for too long would answer for the wrong
// geometry.
TEST(NavMesh, ABakeIsKeptOnlyForTheSameGeometry) {
    eng::Engine e;
    auto& nav = e.service<Navigation>();
    const glm::vec3 from{-10, 0, 0}, to{10, 0, 0};
    struct Step {
        std::vector<NavBox> boxes;
        bool aroundTheWall;
    } const steps[] = {
        {{kGround}, false},
        {{kGround, kWall}, true},
        {{kGround, kWall}, true},  // the same map again: the kept bake
        {{kGround}, false},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(nav.build(step.boxes));
        const auto path = nav.findPath(from, to);
        ASSERT_TRUE(path.complete);
        // The direct way is 20 m. Going round the wall takes at least 10.7 + 1 + 10.7 = 22.4 m, so
        // 20.5 separates the two.
        EXPECT_EQ(path.length() > 20.5f, step.aroundTheWall) << path.length();
    }
}

TEST(NavMesh, RaycastStopsAtTheWall) {
    Map m({kWall});
    const auto hit = m.nav().raycast({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(hit);
    // The wall's west face is at x = -0.5 and the hit lies west of it, so this difference is the
    // clearance.
    EXPECT_GE(-0.5f - hit->position.x, kNearest);
    EXPECT_LE(-0.5f - hit->position.x, kFarthest);
    // The ray starts at x = -5 and runs along x, so the distance is the hit's x plus 5.
    EXPECT_NEAR(hit->distance, hit->position.x + 5.0f, 0.01f);
    // The normal points back towards where the ray came from.
    EXPECT_LT(hit->normal.x, -0.9f);
    EXPECT_FALSE(m.nav().raycast({-5, 0, 8}, {5, 0, 8}));  // past the wall's end
}

// After a failed build, queries come back empty, an agent can still be added, and frames still
// run.
TEST(NavMesh, NothingWalkableBuildsNoMesh) {
    eng::Engine e;
    auto& nav = e.service<Navigation>();
    EXPECT_FALSE(nav.build({}));
    // Too small to stand on once the agent radius is taken off.
    EXPECT_FALSE(nav.build({{{0, 0, 0}, {0.3f, 0.5f, 0.3f}, {1, 0, 0, 0}}}));
    EXPECT_FALSE(nav.ready());
    EXPECT_FALSE(nav.samplePosition({0, 0.5f, 0}, 5.0f));
    auto& a = e.create("A").addComponent<NavAgent>();
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.setDestination({1, 0, 0}));
    e.runFrames(5);
}

TEST(NavAgentTest, WalksAroundWallAndArrivesInTime) {
    struct Case {
        float speed;
        float stoppingDistance;
    };
    for (const Case c : {Case{3.5f, 0.0f}, Case{3.5f, 1.5f}, Case{6.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " stop " << c.stoppingDistance);
        Map m({kWall});
        auto& a = m.agentAt({-5, 0, 0});
        a.speed = c.speed;
        a.stoppingDistance = c.stoppingDistance;
        const glm::vec3 goal(5, 0, 0);
        // Taken from a query over the same route, so the time limits below follow the real path
        // and not a length written in by hand.
        const float length = m.nav().findPath({-5, 0, 0}, goal).length();
        ASSERT_TRUE(a.setDestination(goal));
        EXPECT_TRUE(a.hasPath());
        EXPECT_FALSE(a.pathPartial());
        EXPECT_NEAR(a.remainingDistance(), length, 0.2f);

        bool entered = false;
        float fastest = 0.0f;
        const float t = m.runUntil(
            [&] {
                const glm::vec3 p = a.transform().position();
                entered = entered || inFootprint(kWall, p, kNearest);  // body and all
                // Sampled each frame, since a short burst over the limit would not show at the
                // end.
                fastest = std::max(fastest, glm::length(a.velocity()));
                return !a.hasPath();
            },
            30.0f);
        EXPECT_FALSE(a.hasPath());
        EXPECT_FALSE(entered);
        EXPECT_LE(fastest, c.speed + 0.01f);
        // At full speed all the way, plus what speeding up and braking cost.
        const float ideal = (length - c.stoppingDistance) / c.speed;
        // Lower bound: nobody can arrive before covering the distance at top speed, so an early
        // finish means the agent skipped part of the way.
        EXPECT_GE(t, ideal);
        // Getting up to speed v at acceleration a loses v / (2a) seconds against full speed, and
        // braking loses as much again, which makes v / a in all. The half second is slack.
        EXPECT_LE(t, ideal + c.speed / a.acceleration + 0.5f);
        // Once the path is done the agent must stay there, not slide on or be pulled back.
        m.e.runFrames(30);  // settles where it stopped
        EXPECT_LE(flatDistance(a.transform().position(), goal), c.stoppingDistance + 0.1f);
        EXPECT_LE(a.remainingDistance(), c.stoppingDistance + 0.1f);
        EXPECT_LT(glm::length(a.velocity()), 0.01f);
        EXPECT_NEAR(a.transform().position().y, 0.0f, 0.05f);
    }
}

TEST(NavAgentTest, SentAgainEveryFrameStillArrives) {
    // As a soldier chasing the player is: the same request, over and over.
    Map m({kWall});
    auto& a = m.agentAt({-5, 0, 0});
    const glm::vec3 goal(5, 0, 0);
    const float length = m.nav().findPath({-5, 0, 0}, goal).length();
    bool entered = false;
    const float t = m.runUntil(
        [&] {
            // The request is repeated inside the condition, before each frame. The loop ends when
            // a request is refused or leaves no path because the agent is already there.
            entered = entered || inFootprint(kWall, a.transform().position(), kNearest);
            return !a.setDestination(goal) || !a.hasPath();
        },
        30.0f);
    EXPECT_FALSE(entered);
    // The limit is the one for a single request, so asking again must not make the agent lose
    // speed or start over.
    EXPECT_LE(t, length / a.speed + a.speed / a.acceleration + 0.5f);
    EXPECT_LT(flatDistance(a.transform().position(), goal), 0.1f);
}

TEST(NavAgentTest, StoppedAgentKeepsItsPathAndResumes) {
    Map m;
    auto& a = m.agentAt({-20, 0, 0});
    ASSERT_TRUE(a.setDestination({20, 0, 0}));
    m.e.runFor(1.0);
    a.isStopped = true;
    // The position is taken only after a second of braking; the agent may roll on a little after
    // isStopped is set.
    m.e.runFor(1.0);  // time to brake
    const glm::vec3 held = a.transform().position();
    m.e.runFor(1.0);
    EXPECT_LT(glm::distance(a.transform().position(), held), 0.01f);
    EXPECT_LT(glm::length(a.velocity()), 0.01f);
    EXPECT_TRUE(a.hasPath());
    EXPECT_LT(glm::distance(a.destination(), glm::vec3(20, 0, 0)), 0.05f);
    // The walk runs along x, so what is left is simply the goal's x minus the agent's. Stopping
    // must not clear this.
    EXPECT_NEAR(a.remainingDistance(), 20.0f - held.x, 0.1f);

    a.isStopped = false;
    m.runUntil([&] { return !a.hasPath(); }, 20.0f);
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(flatDistance(a.transform().position(), {20, 0, 0}), 0.1f);
}

TEST(NavAgentTest, TimeScaleZeroFreezesAgents) {
    Map m;
    auto& a = m.agentAt({-20, 0, 0});
    ASSERT_TRUE(a.setDestination({20, 0, 0}));
    m.e.runFor(1.0);
    // With time stopped, position and rotation must stay exactly equal, since even tiny changes
    // would add up over 120 frames.
    m.e.time().setTimeScale(0.0f);
    const glm::vec3 frozen = a.transform().position();
    const glm::quat facing = a.transform().rotation();
    m.e.runFrames(120);
    EXPECT_EQ(a.transform().position(), frozen);
    EXPECT_EQ(a.transform().rotation(), facing);
    EXPECT_TRUE(a.hasPath());
    m.e.time().setTimeScale(2.0f);
    const float t = m.runUntil([&] { return !a.hasPath(); }, 20.0f);
    // Game time for the rest is distance / 3.5, the default speed. At scale 2 it takes half as
    // many frames, and one second is left for braking.
    EXPECT_LT(t, (20.0f - frozen.x) / 3.5f / 2.0f + 1.0f);  // twice as fast in frames
    EXPECT_LT(flatDistance(a.transform().position(), {20, 0, 0}), 0.1f);
}

TEST(NavAgentTest, WarpPlacesAtOnceOrRefuses) {
    Map m;
    auto& a = m.agentAt({-20, 0, 0});
    ASSERT_TRUE(a.setDestination({20, 0, 0}));
    m.e.runFor(0.5);

    // A warp drops the current path, and the frames that follow must not draw the agent back to
    // its old place or towards its old goal.
    EXPECT_TRUE(a.warp({10, 1.0f, 10}));  // snapped down onto the ground
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(10, 0, 10)), 0.05f);
    EXPECT_FALSE(a.hasPath());
    m.e.runFrames(30);
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(10, 0, 10)), 0.05f);

    const glm::vec3 before = a.transform().position();
    // A refused warp changes nothing: same position to the bit, and still on the mesh.
    EXPECT_FALSE(a.warp({500, 0, 0}));
    EXPECT_EQ(a.transform().position(), before);
    EXPECT_TRUE(a.isOnNavMesh());

    ASSERT_TRUE(a.setDestination({10, 0, 15}));  // walks on from where it was put
    m.runUntil([&] { return !a.hasPath(); }, 10.0f);
    EXPECT_LT(flatDistance(a.transform().position(), {10, 0, 15}), 0.1f);
}

TEST(NavAgentTest, TransformMovedByHandWalksOnFromThere) {
    Map m;
    auto& a = m.agentAt({-20, 0, 0});
    ASSERT_TRUE(a.setDestination({20, 0, 0}));
    m.e.runFor(0.5);
    // Unlike a warp, moving the transform keeps the destination, and the path is planned again
    // from the new place on the next frame.
    a.transform().setPosition({0, 0, 10});
    m.e.frame();
    // The slack covers that frame's own walking, about 3.5 / 60 = 0.06 m.
    EXPECT_LT(flatDistance(a.transform().position(), {0, 0, 10}), 0.2f);
    EXPECT_TRUE(a.hasPath());
    // From (0, 10) to (20, 0) on the ground is the root of 20² + 10², about 22.4 m.
    EXPECT_NEAR(a.remainingDistance(), glm::length(glm::vec2(20, 10)), 0.3f);
    m.runUntil([&] { return !a.hasPath(); }, 15.0f);
    EXPECT_LT(flatDistance(a.transform().position(), {20, 0, 0}), 0.1f);
}

TEST(NavAgentTest, DisableEnableAndDestroyMidWalk) {
    Map m;
    auto& a = m.agentAt({-20, 0, 0}, "A");
    auto& b = m.agentAt({-20, 0, 5}, "B");
    ASSERT_TRUE(a.setDestination({20, 0, 0}));
    ASSERT_TRUE(b.setDestination({20, 0, 5}));
    m.e.runFor(1.0);
    EXPECT_EQ(m.nav().agentCount(), 2);

    // Leaving the crowd takes effect at once, without waiting for a frame: path and velocity are
    // gone and the count has dropped.
    a.setEnabled(false);
    const glm::vec3 parked = a.transform().position();
    m.e.runFrames(30);
    EXPECT_EQ(a.transform().position(), parked);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(m.nav().agentCount(), 1);
    EXPECT_FALSE(a.setDestination({20, 0, 0}));

    a.transform().setPosition({0, 0.5f, -10});  // moved while off
    // Joining is immediate as well. It uses the transform's present position and snaps it down
    // half a metre; the old destination does not come back.
    a.setEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(0, 0, -10)), 0.05f);
    ASSERT_TRUE(a.setDestination({0, 0, -20}));

    // The count is read after a frame, to give the destruction time to take effect.
    m.e.destroy(b.gameObject());
    m.e.frame();
    EXPECT_EQ(m.nav().agentCount(), 1);
    m.runUntil([&] { return !a.hasPath(); }, 10.0f);
    EXPECT_LT(flatDistance(a.transform().position(), {0, 0, -20}), 0.1f);

    // A whole object switched off takes its agent out the same way.
    a.gameObject().setActive(false);
    EXPECT_EQ(m.nav().agentCount(), 0);
    a.gameObject().setActive(true);
    EXPECT_EQ(m.nav().agentCount(), 1);
}

TEST(NavAgentTest, CrowdSlotsAreFreedAndReused) {
    Map m;
    std::vector<eng::GameObject*> made;
    // Each round adds 70 agents a metre apart along x, with a new z for each round. If slots were
    // not given back, the count would climb towards 210 instead of returning to 0.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 70; ++i) {
            auto& a = m.agentAt({-35.0f + static_cast<float>(i), 0, 10.0f * round});
            EXPECT_TRUE(a.isOnNavMesh()) << "agent " << i;
            a.setDestination({-35.0f + static_cast<float>(i), 0, 10.0f * round + 5});
            made.push_back(&a.gameObject());
        }
        m.e.runFrames(10);
        EXPECT_EQ(m.nav().agentCount(), 70);
        // Every other one loses only its agent; the rest go whole.
        for (std::size_t i = 0; i < made.size(); ++i) {
            // Odd entries lose their component while the object lives on; even ones are destroyed
            // whole. Both ways must free the slot.
            if (i % 2) m.e.destroy(made[i]->getComponent<NavAgent>());
            else m.e.destroy(made[i]);
        }
        // Cleared before the frame, as half of these pointers are about to go stale.
        made.clear();
        m.e.frame();
        EXPECT_EQ(m.nav().agentCount(), 0);
    }
}

TEST(NavAgentTest, FullCrowdLeavesTheNextAgentOffTheMesh) {
    eng::Engine e;
    auto& nav = e.service<Navigation>();
    eng::NavSettings settings;
    // Two slots for three agents: the first two created take them, and the third exists without
    // being on the mesh.
    settings.maxAgents = 2;
    ASSERT_TRUE(nav.build({kGround}, settings));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 3; ++i) agents.push_back(&e.create("A").addComponent<NavAgent>());
    EXPECT_TRUE(agents[1]->isOnNavMesh());
    EXPECT_FALSE(agents[2]->isOnNavMesh());
    EXPECT_FALSE(agents[2]->setDestination({5, 0, 0}));
    e.runFrames(5);
    agents[0]->setEnabled(false);
    agents[2]->setEnabled(false);
    // The third agent is switched off and on to make it try to join again, now that the first has
    // left.
    agents[2]->setEnabled(true);  // into the freed slot
    EXPECT_TRUE(agents[2]->setDestination({5, 0, 0}));
    EXPECT_EQ(nav.agentCount(), 2);
}

TEST(NavAgentTest, SettingsChangedMidWalkTakeHold) {
    Map m;
    auto& a = m.agentAt({-30, 0, 0});
    // The offset lifts the object above the mesh, so on ground at y = 0 the transform should stay
    // at 0.9, also after the speed change.
    a.baseOffset = 0.9f;  // origin at the hips
    ASSERT_TRUE(a.setDestination({30, 0, 0}));
    m.e.runFor(1.0);
    EXPECT_NEAR(glm::length(a.velocity()), 3.5f, 0.05f);
    EXPECT_NEAR(a.transform().position().y, 0.9f, 0.05f);
    // Picked up by the agent while it walks, with no new destination. The second that follows is
    // enough to slow from 3.5 to 1.
    a.speed = 1.0f;
    m.e.runFor(1.0);
    EXPECT_NEAR(glm::length(a.velocity()), 1.0f, 0.05f);
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(a.transform().position().y, 0.9f, 0.05f);
}

TEST(NavAgentTest, SpeedRaisedLateInAWalkStillBrakesOntoTheEnd) {
    // Far from the end the brake is kept loosely; a sudden rise in speed must still find the
    // exact one, or the agent sails past its stopping point.
    for (const float raiseAt : {6.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "raised " << raiseAt << " m out");
        Map m({kWall});
        auto& a = m.agentAt({-5, 0, 0});
        a.speed = 2.0f;
        a.stoppingDistance = 0.5f;
        const glm::vec3 goal(5, 0, 0);
        ASSERT_TRUE(a.setDestination(goal));
        bool raised = false;
        // Starts below any real value, so it stays negative if the agent never exceeds the
        // stopping speed.
        float worst = -1.0f;  // speed over what could still stop in time, at its worst
        m.runUntil(
            [&] {
                // Speed that can still stop within d metres at acceleration a is the root of 2ad.
                // With a = 8 and d = 4, say, that is 8 m/s. Once the agent is inside the stopping
                // distance d would be negative, so it is held at 0 to keep the root from becoming
                // NaN.
                const float left = a.remainingDistance();
                if (!raised && left < raiseAt) {
                    a.speed = 12.0f;
                    raised = true;
                }
                if (raised && a.hasPath())
                    worst = std::max(worst, glm::length(a.velocity()) -
                                                std::sqrt(2.0f * a.acceleration *
                                                          std::max(0.0f, left - a.stoppingDistance)));
                return !a.hasPath();
            },
            30.0f);
        EXPECT_TRUE(raised);
        EXPECT_FALSE(a.hasPath());
        // Half a metre per second is allowed, because the brake works in whole frames.
        EXPECT_LE(worst, 0.5f);
        m.e.runFrames(30);
        // Checked from both sides: stopping too early is as wrong as running past. The last
        // stretch to the goal is straight, so flat distance and path distance agree there.
        EXPECT_GE(flatDistance(a.transform().position(), goal), a.stoppingDistance - 0.1f);
        EXPECT_LE(flatDistance(a.transform().position(), goal), a.stoppingDistance + 0.1f);
    }
}

TEST(NavAgentTest, AgentsWalkingThroughEachOtherBothArrive) {
    // The two start 20 m apart on one line and swap places, so neither can arrive without getting
    // round the other.
    Map m;
    auto& a = m.agentAt({-10, 0, 0}, "A");
    auto& b = m.agentAt({10, 0, 0}, "B");
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    ASSERT_TRUE(b.setDestination({-10, 0, 0}));
    float closest = 100.0f;
    const float t = m.runUntil(
        [&] {
            closest = std::min(closest, flatDistance(a.transform().position(),
                                                     b.transform().position()));
            return !a.hasPath() && !b.hasPath();
        },
        20.0f);
    // Walking 20 m at 3.5 m/s takes about 5.7 s; three more are allowed for speeding up, braking
    // and the sidestep.
    EXPECT_LT(t, 20.0f / 3.5f + 3.0f);
    EXPECT_LT(flatDistance(a.transform().position(), {10, 0, 0}), 0.1f);
    EXPECT_LT(flatDistance(b.transform().position(), {-10, 0, 0}), 0.1f);
    EXPECT_GT(closest, 0.6f);  // stepped aside rather than through
}

TEST(NavAgentTest, UnreachableDestinations) {
    // A walled yard: its floor is mesh, but no way leads in.
    const std::vector<NavBox> yard = {
        {{20, 1, 15}, {5, 1, 0.5f}, {1, 0, 0, 0}},
        {{20, 1, 25}, {5, 1, 0.5f}, {1, 0, 0, 0}},
        {{15, 1, 20}, {0.5f, 1, 5}, {1, 0, 0, 0}},
        {{25, 1, 20}, {0.5f, 1, 5}, {1, 0, 0, 0}},
    };
    Map m(yard);
    auto& a = m.agentAt({0, 0, 20});
    // Beyond the plate's edge, far above it, and off its west side: with no mesh near the goal the
    // request is refused and no path begins.
    for (const glm::vec3 p : {glm::vec3(0, 0, 60), glm::vec3(0, 40, 20), glm::vec3(-50, 0, 0)}) {
        EXPECT_FALSE(a.setDestination(p));
        EXPECT_FALSE(a.hasPath());
    }
    m.e.runFrames(10);
    EXPECT_LT(flatDistance(a.transform().position(), {0, 0, 20}), 0.01f);

    // The goal itself lies on mesh, so the request is accepted, but the path leads only to the
    // nearest place that can be reached.
    ASSERT_TRUE(a.setDestination({20, 0, 20}));
    EXPECT_TRUE(a.pathPartial());
    m.runUntil([&] { return !a.hasPath(); }, 15.0f);
    EXPECT_FALSE(a.hasPath());
    // Stopped outside, against the middle of a wall: as near as it gets.
    const glm::vec3 p = a.transform().position();
    EXPECT_TRUE(std::abs(p.x - 20.0f) > 5.5f || std::abs(p.z - 20.0f) > 5.5f);
    // The closest standing point is straight out from the middle of a wall: 5.5 m to the outer
    // face plus the clearance.
    EXPECT_GE(flatDistance(p, {20, 0, 20}), 5.5f + kNearest);
    EXPECT_LE(flatDistance(p, {20, 0, 20}), 5.5f + kFarthest);
    // Remaining distance counts to the end of the partial path, not to the goal inside the yard.
    EXPECT_LT(a.remainingDistance(), 0.1f);
}

TEST(NavAgentTest, OffTheMeshStaysPutUntilMovedOntoIt) {
    Map m;
    auto& a = m.agentAt({300, 0, 0});
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.setDestination({0, 0, 0}));
    EXPECT_FALSE(a.warp({400, 0, 0}));
    m.e.runFrames(10);
    // Frames must not move an agent that has no mesh under it, so its position is compared
    // exactly.
    EXPECT_EQ(a.transform().position(), glm::vec3(300, 0, 0));
    EXPECT_EQ(a.remainingDistance(), 0.0f);

    a.transform().setPosition({5, 0.3f, 5});
    // The next frame notices the new position, joins the agent to the mesh and snaps it down 0.3
    // m. No enabling or warp is needed.
    m.e.frame();
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(a.setDestination({0, 0, 0}));
}

TEST(NavAgentTest, TurnsTowardsWhereItWalks) {
    Map m;
    auto& a = m.agentAt({0, 0, 0});
    a.angularSpeed = 90.0f;
    ASSERT_TRUE(a.setDestination({20, 0, 0}));  // facing +z, walking +x
    glm::quat last = a.transform().rotation();
    // At 90 degrees a second a frame may turn 1.5 degrees. Ninety frames allow 135, enough for the
    // quarter turn from +z to +x.
    for (int i = 0; i < 90; ++i) {
        m.e.frame();
        const glm::quat now = a.transform().rotation();
        EXPECT_LE(glm::degrees(glm::angle(now * glm::inverse(last))), 90.0f * kFrame + 0.01f);
        last = now;
    }
    EXPECT_GT(a.transform().forward().x, 0.99f);

    auto& ghost = m.agentAt({0, 0, 5}, "Ghost");
    // With both updates off the agent still walks in the simulation: nextPosition moves on, while
    // the transform is left for other code to set.
    ghost.updatePosition = false;
    ghost.updateRotation = false;
    const glm::vec3 stays = ghost.transform().position();
    ASSERT_TRUE(ghost.setDestination({10, 0, 5}));
    m.e.runFor(1.0);
    EXPECT_EQ(ghost.transform().position(), stays);
    EXPECT_EQ(ghost.transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_GT(ghost.nextPosition().x, 2.0f);
}

TEST(NavAgentTest, SceneUnloadDropsTheMesh) {
    eng::Engine e;
    eng::BuildList list;
    for (const char* name : {"One", "Two"})
        list.add(name, [](eng::Engine& en) {
            // The mesh is built before the walker is added, so the walker joins it as it is
            // created.
            en.service<Navigation>().build({kGround});
            en.create("Walker").addComponent<NavAgent>();
        });
    list.add("Bare", [](eng::Engine&) {});
    e.setBuildList(std::move(list));
    e.loadScene("One");
    // loadScene only asks for the change; this call carries it out, so the test needs no frame in
    // between.
    e.applyPendingLoad();
    auto& nav = e.service<Navigation>();
    auto& kept = e.create("Kept").addComponent<NavAgent>();
    e.keepAcrossLoads(kept.gameObject());
    ASSERT_TRUE(kept.setDestination({30, 0, 0}));
    // The scene's own walker and the kept agent.
    EXPECT_EQ(nav.agentCount(), 2);

    // This scene builds no mesh. The kept agent outlives its mesh, so it must let go of its path
    // and place, and the following frames must cope with that.
    e.loadScene("Bare");
    e.applyPendingLoad();
    EXPECT_FALSE(nav.ready());
    EXPECT_FALSE(kept.isOnNavMesh());
    EXPECT_FALSE(kept.hasPath());
    e.runFrames(5);

    e.loadScene("Two");
    e.applyPendingLoad();
    EXPECT_TRUE(nav.ready());
    EXPECT_TRUE(kept.isOnNavMesh());  // rejoins where it stands
    // The kept agent joined when the new scene built its mesh, before any frame ran. The first
    // scene's walker is gone, so the count is two again.
    EXPECT_EQ(nav.agentCount(), 2);
    e.runFrames(5);
}

TEST(NavAgentTest, RunsRepeatTheSameWay) {
    // Each run has its own engine. Starts and goals are mirrored in z, so the eight agents cross
    // and have to avoid each other, which is where a dependence on addresses or leftover state
    // would show. The traces must be equal to the bit.
    const auto run = [] {
        Map m({kWall});
        std::vector<NavAgent*> agents;
        for (int i = 0; i < 8; ++i) {
            auto& a = m.agentAt({-6.0f, 0, -4.0f + static_cast<float>(i)});
            a.setDestination({6.0f, 0, 4.0f - static_cast<float>(i)});
            agents.push_back(&a);
        }
        std::vector<glm::vec3> trace;
        for (int f = 0; f < 240; ++f) {
            m.e.frame();
            for (auto* a : agents) trace.push_back(a->transform().position());
        }
        return trace;
    };
    EXPECT_EQ(run(), run());
}

// ---------------------------------------------------------------- meshes baked by the build

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A box turned about the vertical, so that the baked data and its hash also cover rotation. glm
// takes the 0.6 in radians.
const NavBox kTurned{{8.0f, 0.75f, 8.0f}, {2.0f, 0.75f, 1.0f},
                     glm::angleAxis(0.6f, glm::vec3(0, 1, 0))};
// Order matters: the hash test below picks boxes by index, with the ground at 0, the wall at 1 and
// the turned box at 2.
const std::vector<NavBox> kBaked{kGround, kWall, kTurned};

// A file that loads and a fresh bake give the same answers, so this log line is how the tests tell
// which one happened.
int bakesLogged(eng::Engine& e) {
    const auto& lines = e.log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("baking at load") != std::string::npos;
    }));
}

class BakedMesh : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so it needs a writable buffer. Each test
        // gets a folder of its own, and one test's files can't match in another.
        std::string templ = ::testing::TempDir() + "navmesh-XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        // The error code overload keeps a failed clean-up from throwing out of the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Makes the file's bytes in memory, with the hash taken from the same boxes and settings as
    // the mesh, so that tests can damage them before writing.
    Bytes bake(const std::vector<NavBox>& boxes) const {
        const auto data = eng::nav::bakeMeshData(boxes, kSettings);
        return eng::nav::encodeBaked(eng::nav::bakeHash(boxes, kSettings), data);
    }
    void write(const Bytes& bytes, const std::string& name = "Map.navmesh") const {
        // Truncating matters when one test writes the same name several times: a shorter file must
        // not keep the tail of a longer one.
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    Navigation& navIn(eng::Engine& e) const {
        auto& nav = e.service<Navigation>();
        // Has to come before build(), which is where the folder is searched.
        nav.setBakedFolder(dir_);
        return nav;
    }

    fs::path dir_;
};

TEST_F(BakedMesh, LoadsWithoutABakeAndAnswersLikeAFreshBake) {
    std::string reason;
    ASSERT_TRUE(eng::nav::writeBaked(dir_ / "Map.navmesh", kBaked, kSettings, &reason)) << reason;
    // No partly written file may be left behind once writing has succeeded.
    EXPECT_FALSE(fs::exists(dir_ / "Map.navmesh.part"));
    eng::Engine loaded, baked;
    ASSERT_TRUE(navIn(loaded).build(kBaked));
    baked.service<Navigation>().setBakedFolder({});
    ASSERT_TRUE(baked.service<Navigation>().build(kBaked));
    // The rest proves something only if one engine read the file and the other baked, so this is
    // settled first.
    EXPECT_EQ(bakesLogged(loaded), 0);
    EXPECT_EQ(bakesLogged(baked), 1);

    const Navigation& a = loaded.service<Navigation>();
    const Navigation& b = baked.service<Navigation>();
    // The seed fixes the points, and both services get the same pairs. Results are compared
    // exactly, because the same mesh must give the same floats.
    eng::Random random(3);
    const auto somewhere = [&] {
        return glm::vec3(random.range(-38.0f, 38.0f), 0.0f, random.range(-38.0f, 38.0f));
    };
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 from = somewhere(), to = somewhere();
        const auto pa = a.findPath(from, to), pb = b.findPath(from, to);
        EXPECT_EQ(pa.corners, pb.corners) << i;
        EXPECT_EQ(pa.complete, pb.complete) << i;
        const auto ha = a.raycast(from, to), hb = b.raycast(from, to);
        // Fatal, so that both hits are known to exist, or neither, before they are read.
        ASSERT_EQ(ha.has_value(), hb.has_value()) << i;
        if (ha) {
            EXPECT_EQ(ha->position, hb->position) << i;
        }
        EXPECT_EQ(a.samplePosition(from + glm::vec3(0, 1, 0), 2.0f),
                  b.samplePosition(from + glm::vec3(0, 1, 0), 2.0f)) << i;
    }
    // And the crowd walks the loaded mesh as it walks a fresh one.
    const auto walk = [](eng::Engine& e) {
        auto& o = e.create("Agent");
        o.transform().setPosition({-6, 0, 1});
        o.addComponent<NavAgent>().setDestination({10, 0, 9});
        std::vector<glm::vec3> trace;
        // Five seconds of walking past the wall, compared position by position.
        for (int f = 0; f < 300; ++f) {
            e.frame();
            trace.push_back(o.transform().position());
        }
        return trace;
    };
    EXPECT_EQ(walk(loaded), walk(baked));
}

// The hash decides whether a file may stand in for a bake. If it missed something the bake reads,
// an old mesh would be loaded for a changed map; if it took in too much, good files would be
// turned down.
TEST(BakeHash, ChangesWithWhatTheBakeReadsOnly) {
    const auto hash = [](const std::vector<NavBox>& boxes, const eng::NavSettings& s) {
        return eng::nav::bakeHash(boxes, s);
    };
    const auto base = hash(kBaked, kSettings);
    EXPECT_EQ(base, hash(kBaked, kSettings));
    struct Case {
        const char* name;
        // Edits fresh copies of the boxes and settings, so the cases don't build on one another.
        std::function<void(std::vector<NavBox>&, eng::NavSettings&)> change;
        bool rebakes;
    } const cases[] = {
        {"box moved", [](auto& b, auto&) { b[1].center.z += 0.01f; }, true},
        {"box grown", [](auto& b, auto&) { b[1].halfExtents.y += 0.01f; }, true},
        {"box turned", [](auto& b, auto&) { b[2].rotation = glm::quat(1, 0, 0, 0); }, true},
        {"box added", [](auto& b, auto&) { b.push_back(kWall); }, true},
        {"box removed", [](auto& b, auto&) { b.pop_back(); }, true},
        {"boxes reordered", [](auto& b, auto&) { std::swap(b[1], b[2]); }, true},
        {"agent radius", [](auto&, auto& s) { s.agentRadius += 0.1f; }, true},
        {"cell size", [](auto&, auto& s) { s.cellSize = 0.2f; }, true},
        {"max slope", [](auto&, auto& s) { s.maxSlope = 30.0f; }, true},
        {"region size", [](auto&, auto& s) { s.minRegionSize = 2.0f; }, true},
        // Read when the crowd is set up, not by the bake.
        {"max agents", [](auto&, auto& s) { s.maxAgents = 8; }, false},
        {"search extents", [](auto&, auto& s) { s.searchExtents.x = 5.0f; }, false},
        {"snap distance", [](auto&, auto& s) { s.snapDistance = 1.0f; }, false},
        {"minus zero", [](auto& b, auto&) { b[0].center.x = -0.0f; }, false},
    };
    // In the minus zero case the ground's x goes from 0 to -0. The two are equal as numbers but
    // differ in their bits, so hashing raw bytes would ask for a needless bake. Reordering does
    // count as a change, even though the boxes are the same.
    for (const auto& c : cases) {
        auto boxes = kBaked;
        auto settings = kSettings;
        c.change(boxes, settings);
        EXPECT_EQ(hash(boxes, settings) != base, c.rebakes) << c.name;
    }
}

TEST_F(BakedMesh, ChangedGeometryIsBakedAtLoadWithOneLine) {
    write(bake({kGround, kWall}));
    NavBox moved = kWall;
    // The wall now covers z from 15 to 25, well clear of the line along z = 0.
    moved.center.z += 20.0f;  // out of the way
    eng::Engine e;
    auto& nav = navIn(e);
    ASSERT_TRUE(nav.build({kGround, moved}));
    ASSERT_EQ(bakesLogged(e), 1);
    EXPECT_TRUE(e.log().seen("navigation: no baked mesh matches this map"));
    // With the way open the path is the direct 10 m; the old file would have given more than 14.
    EXPECT_LT(nav.findPath({-5, 0, 0}, {5, 0, 0}).length(), 10.1f);  // the wall is gone
    // The next level of that map keeps the bake; the baked map loads its file: no more bakes.
    ASSERT_TRUE(nav.build({kGround, moved}));
    // This geometry does match the file. The log still shows one bake, so neither this build nor
    // the one before it baked again.
    ASSERT_TRUE(nav.build({kGround, kWall}));
    EXPECT_EQ(bakesLogged(e), 1);
    EXPECT_GT(nav.findPath({-5, 0, 0}, {5, 0, 0}).length(), 14.0f);
}

TEST_F(BakedMesh, DamagedOrForeignFilesAreRejectedAndBakedAtLoad) {
    const std::vector<NavBox> map{kGround, kWall};
    const Bytes good = bake(map);
    const auto hash = eng::nav::bakeHash(map, kSettings);
    // The header only case keeps just this many bytes.
    constexpr std::size_t kHeader = 40;
    // Edits the Detour data and writes it back under a correct checksum, as a different or
    // broken bake would.
    const auto tile = [&](std::function<void(unsigned char*)> edit) {
        std::string why;
        // Decoding needs the matching hash. Encoding again with that hash makes the edited file
        // look right from outside, so only the checks on the mesh data itself can turn it down.
        auto data = eng::nav::decodeBaked(good.data(), good.size(), hash, &why);
        edit(data.get());
        return eng::nav::encodeBaked(hash, data);
    };
    const auto header = [&](unsigned char* d) { return reinterpret_cast<dtMeshHeader*>(d); };
    // Detour keeps the vertices, three floats each, right after the header and the polygons after
    // those. Each part is rounded up to a multiple of 4 bytes: (n + 3) / 4 * 4 turns 10 into 12
    // and leaves 12 as it is. This must follow Detour's own layout, or the edits below would hit
    // other data.
    const auto firstPoly = [&](unsigned char* d) {
        const auto vertCount = static_cast<std::size_t>(header(d)->vertCount);
        const std::size_t at =
            (sizeof(dtMeshHeader) + 3) / 4 * 4 + (sizeof(float) * 3 * vertCount + 3) / 4 * 4;
        return reinterpret_cast<dtPoly*>(d + at);
    };
    eng::Random random(5);
    // As long as a good file, so its size can't be what gives it away.
    Bytes noise(good.size());
    for (auto& b : noise) b = static_cast<unsigned char>(random.range(0, 256));

    // Two outcomes are told apart. A file that can't be recognised as this map's is passed over as
    // no match, while one that carries the right hash but fails a check is reported as damaged,
    // with the reason. The neighbour value 0x7ff0 stays below 0x8000, the bit Detour uses for
    // links to other tiles, so it is read as a polygon index.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged;
    } const cases[] = {
        {"empty", {}, "no baked mesh matches"},
        {"noise", noise, "no baked mesh matches"},
        {"another map's", bake({kGround}), "no baked mesh matches"},
        {"header only", Bytes(good.begin(), good.begin() + kHeader), "damaged (truncated)"},
        {"cut short", Bytes(good.begin(), good.end() - 100), "damaged (truncated)"},
        {"one byte long", [&] { auto b = good; b.push_back(0); return b; }(),
         "damaged (trailing bytes)"},
        {"flipped byte", [&] { auto b = good; b[good.size() / 2] ^= 0x10; return b; }(),
         "damaged (checksum)"},
        {"other version", [&] { auto b = good; b[8] = 99; return b; }(),
         "damaged (format version 99)"},
        {"counts that lie", tile([&](unsigned char* d) { header(d)->vertCount += 1; }),
         "damaged (sizes do not add up)"},
        {"negative count", tile([&](unsigned char* d) { header(d)->bvNodeCount = -4; }),
         "damaged (negative count)"},
        {"vertex out of range", tile([&](unsigned char* d) { firstPoly(d)->verts[0] = 0xfff0; }),
         "damaged (bad polygon)"},
        {"neighbour out of range", tile([&](unsigned char* d) { firstPoly(d)->neis[0] = 0x7ff0; }),
         "damaged (bad polygon)"},
        {"not finite", tile([&](unsigned char* d) { header(d)->bvQuantFactor = NAN; }),
         "damaged (not finite)"},
        {"Detour version", tile([&](unsigned char* d) { header(d)->version += 1; }),
         "damaged (not Detour data of this version)"},
    };
    for (const auto& c : cases) {
        // Replaces the previous case's file. The engine is new each time as well, since a service
        // that has already baked this map would keep its bake and never look at the file.
        write(c.bytes);
        eng::Engine e;
        auto& nav = navIn(e);
        // A bad file must never cost the map its mesh: the build succeeds, bakes once, and the
        // path still goes round the wall.
        ASSERT_TRUE(nav.build(map)) << c.name;
        EXPECT_EQ(bakesLogged(e), 1) << c.name;
        EXPECT_TRUE(e.log().seen(c.logged)) << c.name << ": " << e.log().lines().back();
        EXPECT_GT(nav.findPath({-5, 0, 0}, {5, 0, 0}).length(), 14.0f) << c.name;
    }
    // A sound copy beside a damaged one is still found.
    write(good, "Copy.navmesh");
    eng::Engine e;
    ASSERT_TRUE(navIn(e).build(map));
    EXPECT_EQ(bakesLogged(e), 0);
}

}  // namespace
