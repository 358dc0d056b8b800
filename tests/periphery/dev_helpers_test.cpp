/*
 * Runs small helper components one at a time in a bare engine: a pause toggle, a number field, a
 * marker remover, a tilt readout, a trigger relay, a pool return and a sphere probe. Many of them
 * show their result only in the log or in static values, so the fixture resets the class-wide
 * state around each test and the checks search the log. Physics tests place tags, colliders and
 * components first, then let the engine run and look at what happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "periphery/PauseTesting.h"
#include "periphery/Test.h"
#include "periphery/Testing.h"
#include "periphery/TriggerNotifer.h"
#include "periphery/poolingtest.h"
#include "periphery/sphereTest.h"
#include "periphery/triggerUsage.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/soldier/ai_target.h"
#include "state/ClassWideState.h"

namespace {

using eng::GameObject;

class DevHelpers : public ::testing::Test {
protected:
    DevHelpers() {
        resetClassWideState();
        // Silences the output only; lines are still kept, and the tests read them back.
        engine.log().setSink(eng::Log::silent());
    }
    // Reset at both ends, so a test neither inherits changed static values nor leaves any behind.
    ~DevHelpers() override { resetClassWideState(); }

    // A ball that falls from 2 m onto whatever is below.
    GameObject& ball(const std::string& name, glm::vec3 at) {
        GameObject& b = engine.create(name);
        b.transform().setPosition(at);
        b.addComponent<eng::SphereCollider>(0.5f);
        b.addComponent<eng::Rigidbody>();
        return b;
    }

    eng::Engine engine;
};

TEST_F(DevHelpers, PauseToggleAllButStopsAndComesBackToExactlyOne) {
    auto& pause = engine.create("Pause").addComponent<PauseTesting>();
    pause.onClickPauseTesting();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1e-11f);
    EXPECT_GT(engine.time().timeScale(), 0.0f);
    engine.runFrames(3);  // nothing divides by the tiny scale
    // The same operation reached by its name as text; the result tells whether it was found.
    EXPECT_TRUE(pause.call("onClickPauseTesting"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    // Only a scale of exactly 1 is paused. Any other value, such as 0.36, goes back to 1.
    engine.time().setTimeScale(0.36f);
    pause.onClickPauseTesting();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

struct SlerpCase {
    const char* text;
    // The value expected after the case, whether newly taken or kept from before.
    float stored;
    bool changed;
};

TEST_F(DevHelpers, SlerpFieldTakesFiniteNumbersClampedAndKeepsTheValueOnJunk) {
    GameObject& bench = engine.create("Bench");
    auto& field = bench.addComponent<eng::ui::InputField>();
    auto& testing = bench.addComponent<Testing>();
    testing.slerpTestingValue = field;
    EXPECT_EQ(Testing::slerpValue, 1.0f);
    // The order matters: the junk rows expect the 12.5 set by the third case to survive. 75 is cut
    // to the upper limit 50 and -3 raised to 0, while "7x" is refused as a whole, not read as 7.
    const SlerpCase cases[] = {
        {"75", 50.0f, true},  {"-3", 0.0f, true},    {"12.5", 12.5f, true},
        {"nan", 12.5f, false}, {"abc", 12.5f, false}, {"", 12.5f, false},
        {"inf", 12.5f, false}, {"7x", 12.5f, false},  {"50", 50.0f, true},
    };
    for (const SlerpCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, the message of an earlier accepted value would still be found for a
        // refused one.
        engine.log().clear();
        field.setText(c.text);
        testing.onChangeSlerpValue();
        EXPECT_EQ(Testing::slerpValue, c.stored);
        EXPECT_EQ(engine.log().seen("VALUE IS CHANGED"), c.changed);
    }
    resetClassWideState();
    EXPECT_EQ(Testing::slerpValue, 1.0f);
}

TEST_F(DevHelpers, RemoveTargetStripsTheMarkerWhenThereIsOne) {
    GameObject& unit = engine.create("Unit");
    unit.addComponent<kit::AiTarget>();
    auto& testing = engine.create("Bench").addComponent<Testing>();
    testing.testObject = unit;
    testing.onClickRemoveTarget();
    EXPECT_EQ(unit.getComponent<kit::AiTarget>(), nullptr);
    testing.onClickRemoveTarget();  // none left: nothing to do
    engine.frame();
}

struct TiltCase {
    float y;
    float transformed;
};

TEST_F(DevHelpers, AccelerometerReadoutShowsRawAndThresholdedTilt) {
    const TiltCase cases[] = {
        // t = -1 - 2y: above 0.8 below y = -0.9, under -0.9 above y = -0.05.
        {-1.0f, 1.0f},  {-0.95f, 1.0f}, {-0.85f, 0.0f}, {-0.5f, 0.0f},
        {-0.06f, 0.0f}, {-0.04f, -1.0f}, {0.0f, -1.0f}, {1.0f, -1.0f},
    };
    // At y = -0.95, t is 0.9 and gives 1; at -0.85 it is 0.7 and gives 0. At -0.06 it is -0.88 and
    // still 0, at -0.04 it is -0.92 and gives -1.
    for (const TiltCase& c : cases)
        EXPECT_EQ(::Test::transformed(c.y), c.transformed) << c.y;

    GameObject& bench = engine.create("Bench");
    auto& label = bench.addComponent<eng::ui::Text>();
    // The leading colons are needed: inside a fixture the plain name Test means the test
    // framework's own class.
    auto& readout = bench.addComponent<::Test>();
    readout.UiText = label;
    engine.service<eng::Device>().setAcceleration({0.0f, -1.0f, 3.0f});
    engine.frame();
    EXPECT_EQ(label.text(), "raw is -1 transformed is 1");
    // The smoothed reading steps a frame's time along the straight line.
    EXPECT_NEAR(glm::length(readout.SmothedValues), 1.0f / 60.0f, 1e-5f);
    // At one unit a second, ten seconds are ample. The comparison is exact, so the reading must
    // land on the target without overshooting.
    engine.runFor(10.0);
    EXPECT_EQ(readout.SmothedValues, readout.RawValues);
}

TEST_F(DevHelpers, TriggerRelaySendsTheTagToListenersThatHaveTheOperation) {
    GameObject& listener = engine.create("Listener");
    listener.addComponent<triggerUsage>();
    GameObject& deaf = engine.create("Deaf");
    GameObject& zone = engine.create("Zone");
    zone.addComponent<eng::BoxCollider>(glm::vec3(4.0f));  // not a trigger yet
    auto& relay = zone.addComponent<TriggerNotifer>();
    // One listener has the operation, one lacks it and one is null; the relay must pass over the
    // last two without trouble.
    relay.TargetListners = {listener, deaf, nullptr};
    relay.functionName = "listener";
    // No frame has run yet, so adding the relay alone must turn the collider into a trigger and
    // log the zone's name.
    EXPECT_TRUE(zone.getComponent<eng::Collider>()->isTrigger());
    EXPECT_TRUE(engine.log().seen("Zone"));

    ball("Crate", {0.0f, 4.0f, 0.0f}).setTag("Pickup");
    engine.runFor(1.0);
    // Lines are counted, not just searched for, because a single entry into the zone must be
    // reported once and not on each frame.
    int heard = 0;
    for (const std::string& line : engine.log().lines())
        if (line == "we got an event from object tag :Pickup") ++heard;
    EXPECT_EQ(heard, 1);
}

TEST_F(DevHelpers, TriggerRelayWithoutAColliderSaysSoAndRelaysNothing) {
    GameObject& listener = engine.create("Listener");
    listener.addComponent<triggerUsage>();
    GameObject& zone = engine.create("Zone");
    auto& relay = zone.addComponent<TriggerNotifer>();
    relay.TargetListners = {listener};
    relay.functionName = "listener";
    // Without a collider the relay stays off and names its object in the log.
    EXPECT_FALSE(relay.relaying());
    EXPECT_TRUE(engine.log().seen("Zone"));
    engine.runFor(0.5);
    EXPECT_FALSE(engine.log().seen("we got an event"));
}

TEST_F(DevHelpers, PooledObjectGoesBackOnlyWhenItHitsThePlane) {
    const auto drop = [&](const std::string& tag) {
        GameObject& floor = engine.create("Floor " + tag);
        floor.setTag(tag);
        // The floors stand 20 units apart, so neither ball can touch the other's floor.
        floor.transform().setPosition({tag == "plane" ? 0.0f : 20.0f, 0.0f, 0.0f});
        floor.addComponent<eng::BoxCollider>(glm::vec3(4.0f, 1.0f, 4.0f));
        GameObject& b = ball("Ball on " + tag, floor.transform().position() + glm::vec3(0, 2, 0));
        b.addComponent<poolingtest>();
        // A pointer, because the lambda's deduced return type would drop a reference and try to
        // copy the object.
        return &b;
    };
    GameObject* hit = drop("plane");
    GameObject* kept = drop("Ground");
    engine.runFor(2.0);
    EXPECT_FALSE(hit->activeSelf());
    EXPECT_TRUE(kept->activeSelf());
}

TEST_F(DevHelpers, SphereProbeLogsWhatLiesAheadWithinItsRadius) {
    GameObject& probe = engine.create("Probe");
    // Distance alone would give the opposite result: the crate at 8 is beyond the radius of 5, the
    // wall at 3 within it. The probe has to sweep forward along z and leave out what is behind it.
    probe.addComponent<sphereTest>().radius = 5;
    GameObject& near = engine.create("Crate");
    near.transform().setPosition({0.0f, 0.0f, 8.0f});
    near.addComponent<eng::BoxCollider>();
    GameObject& behind = engine.create("Wall");
    behind.transform().setPosition({0.0f, 0.0f, -3.0f});
    behind.addComponent<eng::BoxCollider>();
    engine.frame();
    EXPECT_TRUE(engine.log().seen("we got Crate"));
    EXPECT_FALSE(engine.log().seen("we got Wall"));
}

}  // namespace
