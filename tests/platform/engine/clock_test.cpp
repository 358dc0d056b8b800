/*
 * Checks that the wall clock moves through explicit calls or engine frames and otherwise holds
 * still, with a UTC offset that changes how the instant is written but not the instant itself.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/text.h"

namespace {

using namespace std::chrono;
using eng::WallClock;

TEST(WallClock, StartsAtNewYearUtcAndMovesOnlyWhenTold) {
    WallClock clock;
    EXPECT_EQ(eng::isoDateTime(clock.now(), clock.offset()), "2026-01-01T00:00:00.0000000+00:00");
    clock.advance(milliseconds{1500});
    clock.setOffset(-480min);
    // -480 minutes is -8 h, so 00:00:01.5 UTC on 1 January reads as 16:00:01.5 on the day before.
    EXPECT_EQ(eng::isoDateTime(clock.now(), clock.offset()), "2025-12-31T16:00:01.5000000-08:00");
    const auto set = sys_days{2030y / 6 / 1} + 12h;
    clock.set(set);
    EXPECT_EQ(clock.now(), set);
}

TEST(WallClock, SystemClockReadsTheMachineOnceThenHolds) {
    const auto before = system_clock::now();
    WallClock clock = WallClock::system();
    const auto after = system_clock::now();
    EXPECT_GE(clock.now(), before);
    EXPECT_LE(clock.now(), after);
    const auto read = clock.now();
    EXPECT_EQ(clock.now(), read);
    EXPECT_LE(abs(clock.offset()), 24h);
}

TEST(WallClock, EngineFramesAdvanceIt) {
    eng::Engine engine;
    const auto start = engine.clock().now();
    engine.frame(0.25);
    engine.frame(0.5);
    // 0.25 and 0.5 are exact in binary, so the sum needs no tolerance.
    EXPECT_EQ(engine.clock().now() - start, milliseconds{750});
}

}  // namespace
