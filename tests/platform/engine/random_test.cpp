/*
 * Pins down the behaviour of the engine's random generator: exact output for known seeds,
 * independent forked streams, and the bounds and spread of integer, float and probability draws.
 * Every generator starts from a fixed seed, so a run repeats exactly and the statistical checks
 * cannot flicker. Tests share no state; stream comparisons go through one helper that collects raw
 * outputs, while the range tests draw repeatedly from a single local generator.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/engine/random.h"

namespace {

using eng::Random;

// Takes the generator by value, so drawing advances only the copy and the caller's object can be
// compared again from the same state.
std::vector<std::uint64_t> draws(Random r, int count) {
    std::vector<std::uint64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(r.next());
    return out;
}

TEST(Random, MatchesTheReferenceGeneratorSoSeedsReplayEverywhere) {
    // xoshiro256** seeded by splitmix64, from an independent reference implementation.
    struct Case {
        std::uint64_t seed;
        std::uint64_t first[3];
    } const cases[] = {
        {0, {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL, 0x1a5f849d4933e6e0ULL}},
        {42, {0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL, 0xae17533239e499a1ULL}},
    };
    for (const auto& c : cases) {
        Random r(c.seed);
        for (const auto expected : c.first) EXPECT_EQ(r.next(), expected) << "seed " << c.seed;
    }
}

TEST(Random, SameSeedSameSequenceOtherSeedsDiffer) {
    EXPECT_EQ(draws(Random(7), 50), draws(Random(7), 50));
    EXPECT_NE(draws(Random(7), 50), draws(Random(8), 50));
}

TEST(Random, ForkIsItsOwnStreamAndLeavesTheParentAlone) {
    const Random parent(99);
    EXPECT_NE(draws(parent.fork(1), 50), draws(parent, 50));
    EXPECT_NE(draws(parent.fork(1), 50), draws(parent.fork(2), 50));
    EXPECT_EQ(draws(parent.fork(1), 50), draws(parent.fork(1), 50));

    // A fork depends on the parent's current state as well as the stream number: after one draw,
    // fork(1) gives a different sequence.
    Random moved(99);
    moved.next();
    EXPECT_NE(draws(moved.fork(1), 50), draws(parent.fork(1), 50));

    Random forked(99);
    (void)forked.fork(5);
    EXPECT_EQ(draws(forked, 50), draws(parent, 50));
}

TEST(Random, IntegerRangesStayInBoundsAndReachBothEnds) {
    struct Case {
        int min;
        int max;
        bool inclusive;
    } const cases[] = {
        {0, 6, false}, {0, 6, true}, {-5, 5, false}, {-5, -3, true},
        {7, 8, false}, {3, 3, true}, {INT_MAX - 2, INT_MAX, true}, {INT_MIN, INT_MIN + 3, false},
    };
    Random r(1234);
    for (const auto& c : cases) {
        // Largest value that may be returned. For {7, 8, false} it is 7, equal to min, so one
        // value sets both flags.
        const int top = c.inclusive ? c.max : c.max - 1;
        bool sawMin = false, sawTop = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = c.inclusive ? r.rangeInclusive(c.min, c.max) : r.range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LE(v, top) << c.min << ".." << c.max;
            sawMin |= v == c.min;
            sawTop |= v == top;
        }
        EXPECT_TRUE(sawMin && sawTop) << c.min << ".." << c.max << " inclusive " << c.inclusive;
    }
}

TEST(Random, EmptyAndFullWidthIntegerRanges) {
    Random r(5);
    EXPECT_EQ(r.range(4, 4), 4);
    // An empty or reversed range yields min.
    EXPECT_EQ(r.range(4, -10), 4);
    EXPECT_EQ(r.rangeInclusive(4, 3), 4);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // This range holds 2^32 values, one more than a 32-bit unsigned count can represent.
        const int a = r.rangeInclusive(INT_MIN, INT_MAX);
        const int b = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(b, INT_MAX);
        negative |= a < 0;
        positive |= a > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, IntegerDrawsAreEvenlySpread) {
    Random r(77);
    int counts[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[r.range(0, 6)];
    // Each bucket should hold about 10000 hits, give or take 1000.
    for (const int c : counts) EXPECT_NEAR(c, n / 6, n / 60);
}

TEST(Random, FloatDrawsStayInBounds) {
    Random r(3);
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float f = r.range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
        // The width, 6e38, exceeds the largest float (about 3.4e38), so computing max - min in
        // float would overflow to infinity.
        const float wide = r.range(-3e38f, 3e38f);
        ASSERT_GE(wide, -3e38f);
        ASSERT_LE(wide, 3e38f);
    }
    EXPECT_NEAR(sum / 20000.0, 0.5, 0.01);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

TEST(Random, ChanceFollowsTheProbability) {
    Random r(11);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        EXPECT_FALSE(r.chance(0.0f));
        EXPECT_FALSE(r.chance(-1.0f));
        EXPECT_TRUE(r.chance(1.0f));
        hits += r.chance(0.25f) ? 1 : 0;
    }
    // About 5000 hits are expected; 4700 to 5300 pass.
    EXPECT_NEAR(hits / 20000.0, 0.25, 0.015);
}

}  // namespace
