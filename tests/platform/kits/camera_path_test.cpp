/*
 * Flies a camera along a fixed three-point route under game time, frozen game time and real time,
 * then replays it. One parameterised test checks the halfway point, the final pose and the number
 * of end events, and a second covers a path with no waypoints.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/kits/camera_path/camera_path.h"

namespace {

using kit::CameraPath;

struct PathCase {
    const char* name;
    bool realTime;
    float timeScale;
    bool ends;  // within the flight time in real seconds
};

class Flight : public ::testing::TestWithParam<PathCase> {};

TEST_P(Flight, EndsOnceAtTheLastWaypoint) {
    const PathCase c = GetParam();
    eng::Engine e;
    e.time().setTimeScale(c.timeScale);
    auto& path = e.create("IntroCamera").addComponent<CameraPath>();
    // Two legs of 10 at 10 units a second: a 2 s flight.
    path.waypoints = {
        {{0, 5, 0}, {0, 0, 20}}, {{10, 5, 0}, {10, 0, 20}}, {{10, 5, 10}, {0, 0, 20}}};
    path.speed = 10.0f;
    path.realTime = c.realTime;
    int ends = 0;
    path.onPathEnd.connect([&](CameraPath& p) {
        ++ends;
        // The path has already stopped by the time its listeners run.
        EXPECT_FALSE(p.isPlaying());
    });

    // One second covers 10 of the 20 units, which is the corner between the two legs.
    e.runFor(1.0);
    if (c.ends) {
        EXPECT_TRUE(path.isPlaying());
        EXPECT_NEAR(path.progress(), 0.5f, 0.02f);
        const glm::vec3 mid = path.transform().position();
        EXPECT_NEAR(mid.x, 10.0f, 0.2f);  // at the corner
        EXPECT_NEAR(mid.z, 0.0f, 0.2f);
    }
    // Three seconds in all, well past the 2 s flight, so an end event that repeated would be
    // counted.
    e.runFor(2.0);
    EXPECT_EQ(ends, c.ends ? 1 : 0);
    if (c.ends) {
        EXPECT_FLOAT_EQ(path.progress(), 1.0f);
        const glm::vec3 end = path.transform().position();
        EXPECT_NEAR(glm::distance(end, glm::vec3(10, 5, 10)), 0.0f, 1e-4f);
        // Looking at the last target.
        const glm::vec3 look = glm::normalize(glm::vec3(0, 0, 20) - end);
        EXPECT_GT(glm::dot(path.transform().forward(), look), 0.9999f);
    } else {
        EXPECT_TRUE(path.isPlaying());
        EXPECT_EQ(path.progress(), 0.0f);
    }

    path.play();  // a replay flies again and ends again
    e.time().setTimeScale(1.0f);
    e.runFor(3.0);
    // The frozen flight never ended the first time, so with the clock running again this is its
    // first end.
    EXPECT_EQ(ends, c.ends ? 2 : 1);
}

// The last argument names each case, and googletest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(Clocks, Flight,
                         ::testing::Values(PathCase{"GameTime", false, 1.0f, true},
                                           PathCase{"GameTimeFrozen", false, 0.0f, false},
                                           PathCase{"RealTimeFrozen", true, 0.0f, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(CameraPath, EmptyPathEndsAtOnce) {
    eng::Engine e;
    auto& path = e.create("IntroCamera").addComponent<CameraPath>();
    int ends = 0;
    path.onPathEnd.connect([&](CameraPath&) { ++ends; });
    // More than one frame, to show that the event does not repeat.
    e.runFrames(3);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(path.isPlaying());
}

}  // namespace
