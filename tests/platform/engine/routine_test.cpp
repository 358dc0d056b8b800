/*
 * Runs coroutine routines, named delayed calls and messages on a bare engine and checks when each
 * takes effect. Each test makes its own Engine and puts a Host component on an object; the
 * routines append to that Host's log, and the test steps frames and compares the log with the
 * expected order. What a routine does before its first wait shows up as soon as startRoutine
 * returns, and the rest only as frames pass.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::Routine;

struct Host : Component {
    std::vector<std::string> log;
    using Component::operation;
};

// tag is taken by value so that the coroutine keeps its own copy across the wait; a reference to
// the caller's temporary string would dangle after the first suspension. h is a reference, so the
// Host has to outlive the routine or stop it.
Routine waitsThenNotes(Host& h, std::string tag, Routine::Wait::Kind kind, double seconds) {
    h.log.push_back(tag + ":begin");
    if (kind == Routine::Wait::Kind::GameTime)
        co_await eng::WaitSeconds{seconds};
    else
        co_await eng::WaitRealtime{seconds};
    h.log.push_back(tag + ":end");
}

// Frame at which a wait ends, for a 60 fps run.
int framesUntil(Engine& e, Host& h, const std::string& tag) {
    // 2000 frames is over 33 seconds, far beyond the latest expected end at frame 180, so -1 means
    // that the wait stood still. Only the last log entry is compared, which suits a single routine
    // writing to the log.
    for (int f = 1; f <= 2000; ++f) {
        e.frame();
        if (!h.log.empty() && h.log.back() == tag + ":end") return f;
    }
    return -1;
}

TEST(Routine, StartsAtOnceAndWaitsInGameOrRealTimeAcrossTimeScale) {
    using K = Routine::Wait::Kind;
    // A wait of 1.5 s is 90 frames at 60 fps. At half scale each frame adds half as much game
    // time, so it takes 180; at scale 0 game time adds nothing, while real time still ends at 90.
    struct Case {
        const char* name;
        K kind;
        float scale;
        int expectedFrame;  // -1: never within the run
    } const cases[] = {
        {"game time at scale 1", K::GameTime, 1.0f, 90},
        {"game time at half scale", K::GameTime, 0.5f, 180},
        {"game time frozen", K::GameTime, 0.0f, -1},
        {"real time frozen", K::RealTime, 0.0f, 90},
        {"real time at scale 1", K::RealTime, 1.0f, 90},
    };
    for (const auto& c : cases) {
        Engine e;
        auto& h = e.create("Host").addComponent<Host>();
        e.time().setTimeScale(c.scale);
        h.startRoutine(waitsThenNotes(h, "r", c.kind, 1.5));
        EXPECT_EQ(h.log, std::vector<std::string>{"r:begin"}) << c.name;
        EXPECT_EQ(framesUntil(e, h, "r"), c.expectedFrame) << c.name;
    }
}

Routine frames(Host& h) {
    for (int i = 0; i < 3; ++i) {
        // The first pass runs inside startRoutine, before any frame, and gives f0. The next two
        // frames give f1 and f2, the third ends the loop, and the fourth shows that nothing
        // follows.
        h.log.push_back("f" + std::to_string(h.engine().time().frameCount()));
        co_await eng::NextFrame{};
    }
}

Routine child(Host& h) {
    h.log.push_back("child:begin");
    co_await eng::WaitSeconds{0.5};
    h.log.push_back("child:end");
}

Routine parent(Host& h) {
    h.log.push_back("parent:begin");
    // The child runs to its own first wait within the same startRoutine call, and the parent goes
    // on only when the child has ended.
    co_await child(h);
    h.log.push_back("parent:after-child");
    co_await eng::WaitUntil{[&h] { return h.log.size() > 100; }};
}

TEST(Routine, FrameWaitsNestedRoutinesAndConditions) {
    Engine e;
    auto& h = e.create("Host").addComponent<Host>();
    h.startRoutine(frames(h));
    e.runFrames(4);
    EXPECT_EQ(h.log, (std::vector<std::string>{"f0", "f1", "f2"}));

    h.log.clear();
    auto handle = h.startRoutine(parent(h));
    EXPECT_EQ(h.log, (std::vector<std::string>{"parent:begin", "child:begin"}));
    e.runFor(1.0);
    EXPECT_EQ(h.log.back(), "parent:after-child");
    EXPECT_TRUE(e.routines().running(handle)) << "still waiting for its condition";
    // Growing the log to 101 entries makes the parent's condition, more than 100, true for the
    // next frame.
    h.log.resize(101);
    e.frame();
    EXPECT_FALSE(e.routines().running(handle));
}

TEST(Routine, StopsByHandleOwnerDisableAndDestroyAndStopIsSafeOnDeadHandles) {
    Engine e;
    auto& h = e.create("Host").addComponent<Host>();
    auto a = h.startRoutine(waitsThenNotes(h, "a", Routine::Wait::Kind::GameTime, 0.1));
    h.stopRoutine(a);
    // Stopping a handle a second time, or an empty handle, has no effect.
    h.stopRoutine(a);
    h.stopRoutine({});
    e.runFor(0.5);
    EXPECT_EQ(h.log, std::vector<std::string>{"a:begin"});

    h.log.clear();
    h.startRoutine(waitsThenNotes(h, "b", Routine::Wait::Kind::GameTime, 0.1));
    h.setEnabled(false);
    h.setEnabled(true);
    e.runFor(0.5);
    EXPECT_EQ(h.log, std::vector<std::string>{"b:begin"}) << "disable stops the owner's routines";

    h.log.clear();
    h.startRoutine(waitsThenNotes(h, "c", Routine::Wait::Kind::GameTime, 0.1));
    h.gameObject().setActive(false);
    // The refused start returns a handle that tests false, and d:begin is missing from the log
    // below, so the body does not run before startRoutine accepts it.
    EXPECT_FALSE(h.startRoutine(waitsThenNotes(h, "d", Routine::Wait::Kind::GameTime, 0.1)))
        << "no routine starts on an inactive object";
    h.gameObject().setActive(true);
    e.runFor(0.5);
    EXPECT_EQ(h.log, std::vector<std::string>{"c:begin"});

    auto& other = e.create("Other").addComponent<Host>();
    other.startRoutine(waitsThenNotes(other, "e", Routine::Wait::Kind::GameTime, 0.1));
    e.destroy(other.gameObject());
    EXPECT_EQ(e.routines().count(), 0u);
    // Had the routine outlived its owner, its 0.1 s wait would end here and it would write to the
    // log of a destroyed Host.
    e.runFor(0.5);
}

Routine stopsItself(Host& h) {
    h.log.push_back("one");
    co_await eng::NextFrame{};
    h.stopAllRoutines();
    h.log.push_back("runs to its next wait");
    co_await eng::NextFrame{};
    h.log.push_back("never");
}

TEST(Routine, RoutineThatStopsItselfEndsAtItsNextWait) {
    Engine e;
    auto& h = e.create("Host").addComponent<Host>();
    h.startRoutine(stopsItself(h));
    e.runFrames(3);
    EXPECT_EQ(h.log, (std::vector<std::string>{"one", "runs to its next wait"}));
}

Routine throwsAfterAFrame(Host& h) {
    co_await eng::NextFrame{};
    h.log.push_back("throws");
    throw std::runtime_error("routine failed");
}

Routine ticks(Host& h) {
    for (;;) {
        h.log.push_back("tick");
        co_await eng::NextFrame{};
    }
}

TEST(Routine, ARoutineThatThrowsIsLoudAndTheOthersGoOn) {
    Engine e;
    auto& h = e.create("Host").addComponent<Host>();
    h.startRoutine(throwsAfterAFrame(h));
    h.startRoutine(ticks(h));
    // The throw comes after a wait, so it leaves through frame() and not through startRoutine.
    EXPECT_THROW(e.frame(), std::runtime_error);
    EXPECT_EQ(e.routines().count(), 1u) << "the failed routine is gone";
    h.log.clear();
    e.runFrames(3);
    EXPECT_EQ(h.log, (std::vector<std::string>{"tick", "tick", "tick"}));
}

TEST(DelayedCalls, FireInGameTimeRepeatAndCancelByNameAndDieWithOwner) {
    Engine e;
    auto& h = e.create("Host").addComponent<Host>();
    int once = 0, repeat = 0;
    h.operation("once", [&] { ++once; });
    h.operation("repeat", [&] { ++repeat; });
    h.invoke("once", 0.5f);
    // Calls queued under one name are kept apart: the first fires at 0.5 and the second is still
    // pending at 0.6.
    h.invoke("once", 0.75f);
    h.invokeRepeating("repeat", 0.1f, 0.2f);
    EXPECT_TRUE(h.isInvoking("once"));
    e.runFor(0.6);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 3);  // 0.1, 0.3, 0.5
    h.cancelInvoke("repeat");
    EXPECT_FALSE(h.isInvoking("repeat"));
    h.gameObject().setActive(false);
    e.runFor(0.5);
    EXPECT_EQ(once, 2) << "delayed calls survive deactivation";
    EXPECT_EQ(repeat, 3);

    h.gameObject().setActive(true);
    e.time().setTimeScale(0.0f);
    h.invoke("once", 0.1f);
    e.runFor(1.0);
    EXPECT_EQ(once, 2) << "game-time delay stands still at time scale 0";
    e.time().setTimeScale(1.0f);
    e.destroy(h.gameObject());
    e.runFor(1.0);
    EXPECT_EQ(once, 2) << "dies with its owner";
}

TEST(Messages, ReachComponentsWithTheOperationAndOthersIgnoreThem) {
    Engine e;
    auto& o = e.create("Target");
    auto& a = o.addComponent<Host>();
    o.addComponent<Host>();  // no receiver
    std::any seen;
    a.operation("hit", [&](const std::any& arg) { seen = arg; });
    o.sendMessage("hit", 12.5f);
    o.sendMessage("unknown");
    ASSERT_TRUE(seen.has_value());
    // The payload keeps its exact type: any_cast would throw if the float had arrived as a double.
    EXPECT_FLOAT_EQ(std::any_cast<float>(seen), 12.5f);
}

}  // namespace
