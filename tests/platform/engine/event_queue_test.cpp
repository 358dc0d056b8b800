/*
 * Checks the queue that holds work until a game-time or real-time moment, first by itself with
 * hand-fed clock values, then through the engine features built on it. run() takes both current
 * times and carries out what is due; a post made during a run is left for the next one. Named
 * delayed calls and timed destruction are then followed from scheduling to their outcome.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event_queue.h"

namespace {

using eng::Clock;
using eng::Engine;
using eng::EventQueue;

// Makes operation() public so that a test can register a named call from outside the component.
struct Host : eng::Component {
    using Component::operation;
};

TEST(EventQueue, RunsByDueTimeThenPostingOnEachClock) {
    EventQueue q;
    std::vector<std::string> ran;
    const auto note = [&](std::string s) { return [&ran, s] { ran.push_back(s); }; };
    q.post({Clock::Game, 2.0}, note("game 2"));
    q.post({Clock::Game, 1.0}, note("game 1a"));
    q.post({Clock::Real, 1.5}, note("real 1.5"));
    q.post({Clock::Game, 1.0}, note("game 1b"));
    q.post({Clock::Real, 9.0}, note("real 9"));
    q.run(2.0, 1.5);
    // Entries of both clocks merge into one order by due time, so real 1.5 falls between game 1
    // and game 2; equal times keep posting order.
    EXPECT_EQ(ran, (std::vector<std::string>{"game 1a", "game 1b", "real 1.5", "game 2"}));
    EXPECT_EQ(q.size(), 1u);
    q.run(100.0, 8.9);
    EXPECT_EQ(ran.size(), 4u) << "the real clock decides a real-clock entry";
}

TEST(EventQueue, WorkPostedWhileRunningWaitsForTheNextRun) {
    EventQueue q;
    int inner = 0;
    q.post({Clock::Real, 0.0}, [&] { q.post({Clock::Real, 0.0}, [&] { ++inner; }); });
    q.run(0.0, 0.0);
    EXPECT_EQ(inner, 0) << "never inside the call that caused it";
    q.run(0.0, 0.0);
    EXPECT_EQ(inner, 1);
}

TEST(EventQueue, CancelOwnersRepeatsAndAThrowingEntry) {
    Engine e;
    auto& owner = e.create("Owner").addComponent<Host>();
    EventQueue q;
    int repeats = 0, owned = 0, after = 0;
    const auto id = q.post({Clock::Game, 1.0, nullptr, "tick", 1.0}, [&] { ++repeats; });
    q.post({Clock::Game, 1.0, &owner}, [&] { ++owned; });
    q.post({Clock::Game, 1.0}, [] { throw std::runtime_error("boom"); });
    q.post({Clock::Game, 1.0}, [&] { ++after; });
    e.destroy(owner.gameObject());
    // The throwing entry is used up by this run, so the next run at the same time reaches the one
    // behind it.
    EXPECT_THROW(q.run(1.0, 0.0), std::runtime_error);
    q.run(1.0, 0.0);
    EXPECT_EQ(after, 1) << "an entry that throws leaves the rest to run";
    EXPECT_EQ(owned, 0) << "dropped with its owner";
    q.run(3.0, 0.0);
    // The repeat ran at 1.0 and was next due at 2.0. The run at 3.0 carries it out once, not once
    // for each period passed.
    EXPECT_EQ(repeats, 2);
    EXPECT_TRUE(q.pending(id));
    EXPECT_TRUE(q.cancel(id));
    q.run(10.0, 0.0);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(q.size(), 0u);
}

TEST(DelayedCalls, AnUnknownOperationIsReportedWhenScheduled) {
    Engine e;
    auto& h = e.create("Host").addComponent<Host>();
    h.operation("known", [] {});
    EXPECT_NO_THROW(h.invoke("known", 1.0f));
    try {
        h.invoke("knonw", 1.0f);
        FAIL() << "a typo must not wait until the call is due";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("knonw"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Host"), std::string::npos);
    }
    EXPECT_FALSE(h.isInvoking("knonw"));
}

TEST(TimedDestroy, GoesWhenDueInGameTimeThroughTheQueue) {
    Engine e;
    auto& o = e.create("Shell");
    const eng::Ref<eng::GameObject> ref(o);
    e.destroy(&o, 0.5f);
    // The pending destruction is an ordinary queue entry, due at 0.5: the object is there at 0.45
    // and gone by 0.55.
    EXPECT_EQ(e.queue().size(), 1u);
    e.runFor(0.45);
    EXPECT_TRUE(ref);
    e.runFor(0.1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(e.queue().size(), 0u);
}

}  // namespace
