/*
 * Checks the engine's rotation, stepping, smoothing, curve and noise helpers against worked values
 * and against properties that must hold for random or swept input. Floats are compared within a
 * tolerance and rotations by the angle between them, while exact equality is used where a result
 * must land on a value. Random input comes from fixed seeds, so a failure repeats on the next run.
 * The tests share only the constant axes and the small helpers at the top, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/math.h"
#include "platform/engine/random.h"

namespace {

namespace m = eng::math;
using m::Quat;
using m::Vec3;

// The rotation tests treat kZ as forward, kY as up and kX as right.
const Vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Each component is checked by itself without stopping the test, so one bad vector reports every
// axis that is off.
void expectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Same rotation, whichever sign the quaternion carries.
void expectSameRotation(Quat a, Quat b, float degrees = 1e-3f) {
    // q and -q are the same rotation, so comparing components would fail on equal turns. A NaN
    // angle fails too, because no comparison with NaN is true.
    EXPECT_LT(m::angle(a, b), degrees) << "(" << a.w << "," << a.x << "," << a.y << "," << a.z
                                        << ") vs (" << b.w << "," << b.x << "," << b.y << ","
                                        << b.z << ")";
}

// The axis is left unnormalised: angleAxis ignores its length, and a zero axis would give the
// identity.
Quat randomRotation(eng::Random& r) {
    const Vec3 axis(r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f));
    return m::angleAxis(r.range(-360.0f, 360.0f), axis);
}

// The combined cases tell the orders apart. For {90, 90, 0}, pitch leaves kX alone and yaw then
// carries it to -kZ; yaw first would end on kY instead.
TEST(Math, EulerAnglesFollowYawPitchRollOrder) {
    // +yaw turns forward to the right, +pitch looks down, +roll turns right onto up.
    expectNear(m::fromEulerDegrees({0, 90, 0}) * kZ, kX);
    expectNear(m::fromEulerDegrees({90, 0, 0}) * kZ, -kY);
    expectNear(m::fromEulerDegrees({0, 0, 90}) * kX, kY);
    // Roll first, then pitch, then yaw.
    expectNear(m::fromEulerDegrees({90, 90, 0}) * kX, -kZ);
    expectNear(m::fromEulerDegrees({90, 0, 90}) * kX, kZ);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    // The pitches stay within -90 to 90, where a rotation reads back as the same triple. Beyond
    // that an equal rotation has a second triple, and comparing angles would fail. Negative angles
    // come back with 360 added, as -89 does as 271.
    struct Case {
        Vec3 in;
        Vec3 out;
    } const cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},
        {{0, -10, 0}, {0, 350, 0}},     {{-45, 180, -90}, {315, 180, 270}},
        {{80, 300, 359}, {80, 300, 359}}, {{0, 720.5f, 0}, {0, 0.5f, 0}},
        {{-89, 10, 20}, {271, 10, 20}},
    };
    for (const auto& c : cases)
        expectNear(m::eulerDegrees(m::fromEulerDegrees(c.in)), c.out, 1e-3f);

    // A hair below zero must not read as 360.
    const Vec3 tiny = m::eulerDegrees(m::angleAxis(-1e-5f, kY));
    // Floats near 360 are about 3e-5 apart, so -1e-5 + 360 rounds to exactly 360 and leaves the
    // half-open range. The result has to be caught after the addition.
    EXPECT_LT(tiny.y, 360.0f);
    EXPECT_GE(tiny.y, 0.0f);
}

// At a pitch of 90 or -90, yaw and roll turn about the same line, so many triples describe one
// rotation. The test therefore compares rotations and not the angles read back.
TEST(Math, EulerRoundTripKeepsTheRotationIncludingStraightUpAndDown) {
    expectSameRotation(m::fromEulerDegrees(m::eulerDegrees(m::fromEulerDegrees({90, 30, 40}))),
                       m::fromEulerDegrees({90, 30, 40}));
    expectSameRotation(m::fromEulerDegrees(m::eulerDegrees(m::fromEulerDegrees({-90, 70, 10}))),
                       m::fromEulerDegrees({-90, 70, 10}));
    eng::Random r(21);
    for (int i = 0; i < 2000; ++i) {
        const Quat q = randomRotation(r);
        const Vec3 e = m::eulerDegrees(q);
        // Fatal checks end the loop at the first bad angle instead of reporting up to 2000 of
        // them.
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(e[k], 0.0f);
            ASSERT_LT(e[k], 360.0f);
        }
        expectSameRotation(m::fromEulerDegrees(e), q);
    }
    // These pitches lie at or within about a hundredth of a degree of straight up or down, where a
    // small error in the sine of the pitch becomes a large error in the angle.
    for (const float pitch : {89.99f, 89.9999f, 90.0f, 270.0001f, -89.995f}) {
        const Quat q = m::fromEulerDegrees({pitch, 123.0f, 45.0f});
        expectSameRotation(m::fromEulerDegrees(m::eulerDegrees(q)), q);
    }
}

TEST(Math, LookRotationPointsForwardAndKeepsUpright) {
    expectSameRotation(m::lookRotation(kZ), Quat(1, 0, 0, 0));
    // A zero forward has no direction to face and gives the identity.
    expectSameRotation(m::lookRotation(Vec3(0)), Quat(1, 0, 0, 0));
    expectSameRotation(m::lookRotation(kX), m::fromEulerDegrees({0, 90, 0}));
    expectSameRotation(m::lookRotation(-kZ), m::fromEulerDegrees({0, 180, 0}));

    eng::Random r(8);
    for (int i = 0; i < 500; ++i) {
        const Vec3 f(r.range(-5.0f, 5.0f), r.range(-5.0f, 5.0f), r.range(-5.0f, 5.0f));
        // Very short vectors are skipped, since normalising them says little about direction.
        if (glm::length(f) < 0.1f) continue;
        const Quat q = m::lookRotation(f);
        expectNear(q * kZ, glm::normalize(f));
        EXPECT_NEAR((q * kX).y, 0.0f, 1e-4f);  // no roll: right stays level
        // Right is level in an upside-down pose as well, so up must also be seen to point upwards.
        EXPECT_GT((q * kY).y, 0.0f);
    }
}

// With forward along up, their cross product is zero and gives no right axis. Only unit length and
// the facing are checked here; the roll is left open.
TEST(Math, LookRotationAlongUpStillFacesForward) {
    for (const Vec3 f : {kY, -kY, Vec3(0, 3, 0)}) {
        const Quat q = m::lookRotation(f);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        expectNear(q * kZ, glm::normalize(f));
    }
    // An up along forward, or a zero up, falls back the same way.
    expectNear(m::lookRotation(kZ, kZ) * kZ, kZ);
    expectNear(m::lookRotation(-kZ, kZ) * kZ, -kZ);
    expectNear(m::lookRotation(kX, Vec3(0)) * kZ, kX);
}

TEST(Math, RotateTowardsStepsAndNeverOvershoots) {
    // The steps fall short of, equal and exceed the angle, and the last case has no angle to cover
    // at all.
    struct Case {
        Vec3 from;
        Vec3 to;
        float step;
    } const cases[] = {
        {{0, 0, 0}, {0, 90, 0}, 30},    {{0, 0, 0}, {0, 90, 0}, 90},
        {{0, 0, 0}, {0, 90, 0}, 500},   {{10, 20, 30}, {50, 200, 10}, 1},
        {{0, 0, 0}, {0, 179, 0}, 100},  {{0, 0, 0}, {0, 0, 0}, 5},
    };
    for (const auto& c : cases) {
        const Quat from = m::fromEulerDegrees(c.from), to = m::fromEulerDegrees(c.to);
        const float total = m::angle(from, to);
        const Quat q = m::rotateTowards(from, to, c.step);
        // For a 90 degree turn, step 30 leaves 60 and step 500 counts as 90 and leaves 0. Checking
        // both distances shows that q lies on the short arc, not merely at the right angle from
        // the start.
        const float moved = std::min(c.step, total);
        EXPECT_NEAR(m::angle(from, q), moved, 1e-2f);
        EXPECT_NEAR(m::angle(q, to), total - moved, 1e-2f);
    }
    const Quat a = m::fromEulerDegrees({0, 0, 0}), b = m::fromEulerDegrees({0, 90, 0});
    // Exact equality: a step that reaches the target must return the target itself, not a value
    // rounded near it.
    EXPECT_EQ(m::rotateTowards(a, b, 90.0f), b);
    expectSameRotation(m::rotateTowards(a, b, -10.0f), a);

    // Stepping every frame lands exactly and stays.
    Quat q = a;
    // Twelve steps of 7 cover 84 degrees, the thirteenth covers the last 6, and the remaining 27
    // must not move it.
    for (int i = 0; i < 40; ++i) q = m::rotateTowards(q, b, 7.0f);
    EXPECT_EQ(q, b);
}

TEST(Math, AngleSlerpAndAngleAxis) {
    const Quat a(1, 0, 0, 0);
    const Quat b = m::angleAxis(90.0f, Vec3(0, 2, 0));  // axis length ignored
    EXPECT_NEAR(m::angle(a, b), 90.0f, 1e-4f);
    EXPECT_NEAR(m::angle(b, -b), 0.0f, 1e-4f);
    expectNear(b * kZ, kX);
    EXPECT_EQ(m::angleAxis(45.0f, Vec3(0)), Quat(1, 0, 0, 0));

    EXPECT_NEAR(m::angle(a, m::slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // A blend factor outside 0 to 1 is held at the nearer end.
    expectSameRotation(m::slerp(a, b, 2.0f), b);
    expectSameRotation(m::slerp(a, b, -1.0f), a);
    // The short way round, whichever sign the target carries.
    EXPECT_NEAR(m::angle(a, m::slerp(a, -b, 0.5f)), 45.0f, 1e-3f);
}

// The lengths of the vectors don't matter, as the case with 5 and 0.1 shows, and a zero vector
// gives 0. In the last case the cross product points slightly against the axis, so its sign alone
// would give -180.
TEST(Math, SignedAngleTakesItsSignFromTheAxis) {
    struct Case {
        Vec3 from;
        Vec3 to;
        Vec3 axis;
        float degrees;
    } const cases[] = {
        {kZ, kX, kY, 90},    {kZ, -kX, kY, -90},  {kZ, kX, -kY, -90}, {kZ, kZ, kY, 0},
        {kZ, -kZ, kY, 180},  {kX, kY, kZ, 90},    {kZ, Vec3(1, 0, 1), kY, 45},
        {kZ * 5.0f, kX * 0.1f, kY, 90}, {Vec3(0), kX, kY, 0},
        {kZ, Vec3(-1e-8f, 0, -1), kY, 180},  // a hair off opposite still reads +180
    };
    for (const auto& c : cases)
        EXPECT_NEAR(m::signedAngle(c.from, c.to, c.axis), c.degrees, 1e-3f);
}

TEST(Math, MoveTowardsStopsOnTheTarget) {
    EXPECT_FLOAT_EQ(m::moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(m::moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(m::moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // A negative step moves away from the target, unlike in rotateTowards, which stays put.
    EXPECT_FLOAT_EQ(m::moveTowards(0.0f, 10.0f, -1.0f), -1.0f);
    // The way to (3, 4, 0) is 5 long, so one unit along it is (0.6, 0.8, 0). Zero distance with a
    // zero step must not divide by zero.
    expectNear(m::moveTowards(Vec3(0), Vec3(3, 4, 0), 1.0f), Vec3(0.6f, 0.8f, 0));
    EXPECT_EQ(m::moveTowards(Vec3(0), Vec3(3, 4, 0), 5.0f), Vec3(3, 4, 0));
    EXPECT_EQ(m::moveTowards(Vec3(1), Vec3(1), 0.0f), Vec3(1));
}

TEST(Math, SmoothDampConvergesWithoutPassingTheTarget) {
    struct Case {
        float start;
        float target;
        float initialVelocity;
        float smoothTime;
    } const cases[] = {
        {0, 10, 0, 0.3f}, {10, -5, 0, 0.1f}, {0, 10, 50, 0.3f}, {0, 1, 0, 0.0f},
        {5, 5, 0, 0.2f},  {0, 10, 200, 0.3f},  // fast enough to fly past without the check
        {5, 5, 10, 0.2f},  // sitting on the target with speed to spare
    };
    const float dt = 1.0f / 60.0f;
    for (const auto& c : cases) {
        float x = c.start, v = c.initialVelocity;
        // Makes one check serve both directions: (x - target) * side is positive only once x is
        // past the target. With start on the target, side is 1, matching the positive speed in
        // that case.
        const float side = c.target >= c.start ? 1.0f : -1.0f;
        for (int i = 0; i < 600; ++i) {
            // The same v goes in each frame, so speed carries over from call to call. A smooth
            // time of 0 must work as well.
            x = m::smoothDamp(x, c.target, v, c.smoothTime, dt);
            ASSERT_LE((x - c.target) * side, 1e-5f) << "passed the target at frame " << i;
        }
        EXPECT_NEAR(x, c.target, 1e-3f);
    }

    float x = 0.0f, v = 0.0f;
    // Sixty frames at a limit of 5 units a second allow at most 5 units; the lower bound shows
    // that it did get moving.
    for (int i = 0; i < 60; ++i) x = m::smoothDamp(x, 100.0f, v, 0.5f, dt, 5.0f);
    EXPECT_LE(x, 5.0f + 0.01f);  // one second at the speed limit
    EXPECT_GT(x, 3.0f);
    EXPECT_EQ(m::smoothDamp(2.0f, 9.0f, v, 0.5f, 0.0f), 2.0f);
}

TEST(Math, SmoothDampVectorConvergesWithoutPassingTheTarget) {
    const Vec3 start(0), target(3, -4, 12);
    // Sideways, and fast enough towards the target to fly past without the check.
    for (const Vec3 initial : {Vec3(0, 20, 0), (target - start) * 20.0f}) {
        Vec3 p = start, v = initial;
        for (int i = 0; i < 600; ++i) {
            p = m::smoothDamp(p, target, v, 0.25f, 1.0f / 60.0f);
            // The dot product turns positive only beyond the plane through the target, square to
            // the way there. Swinging out sideways is allowed, going past is not.
            ASSERT_LE(glm::dot(p - target, target - start), 1e-4f) << "frame " << i;
        }
        expectNear(p, target, 1e-3f);
    }
    Vec3 still(0);
    EXPECT_EQ(m::smoothDamp(start, target, still, 0.25f, 0.0f), start);
}

TEST(Math, ScalarHelpers) {
    // Differences fall in the range above -180 up to and including 180: 0 to -180 reads as 180,
    // and 0 to 190 as -170.
    struct Case {
        float current, target, delta;
    } const deltas[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180},
        {0, 540, 180},  {0, 190, -170}, {-720, 30, 30}, {45, 45, 0},
    };
    for (const auto& c : deltas)
        EXPECT_NEAR(m::deltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << c.target;
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360. A factor of 3
    // counts as 1 and gives 370.
    EXPECT_NEAR(m::lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(m::lerpAngle(350, 10, 3.0f), 370.0f, 1e-4f);

    EXPECT_FLOAT_EQ(m::repeat(5.5f, 2), 1.5f);
    // A plain remainder would keep the sign and give -0.5. A length of 0 gives 0 instead of a
    // division by zero.
    EXPECT_FLOAT_EQ(m::repeat(-0.5f, 2), 1.5f);
    EXPECT_FLOAT_EQ(m::repeat(4, 2), 0.0f);
    EXPECT_FLOAT_EQ(m::repeat(3, 0), 0.0f);
    const float pings[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}};
    for (const auto& p : pings) EXPECT_FLOAT_EQ(m::pingPong(p[0], 2), p[1]) << p[0];

    EXPECT_FLOAT_EQ(m::inverseLerp(10, 20, 15), 0.5f);
    // Reversed ends work too: (12 - 20) / (10 - 20) is 0.8. Equal ends give 0.
    EXPECT_FLOAT_EQ(m::inverseLerp(20, 10, 12), 0.8f);
    EXPECT_FLOAT_EQ(m::inverseLerp(10, 20, 40), 1.0f);
    EXPECT_FLOAT_EQ(m::inverseLerp(10, 10, 10), 0.0f);
    EXPECT_FLOAT_EQ(m::clamp01(-2), 0.0f);
    EXPECT_FLOAT_EQ(m::clamp01(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(m::clamp01(7), 1.0f);
}

TEST(Math, CurvesHoldTheirEndsAndBlendBetweenKeys) {
    // The slope is 5, so time 0.5 gives 2.5. Times outside the keys hold the end values.
    const m::Curve line = m::Curve::linear(0, 0, 2, 10);
    const float lineCases[][2] = {{-1, 0}, {0, 0}, {0.5f, 2.5f}, {1, 5}, {2, 10}, {3, 10}};
    for (const auto& c : lineCases) EXPECT_NEAR(line.evaluate(c[0]), c[1], 1e-5f) << c[0];

    const m::Curve ease = m::Curve::easeInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_LT(ease.evaluate(0.25f), 0.25f);  // slow start
    EXPECT_NEAR(ease.evaluate(0.25f) + ease.evaluate(0.75f), 1.0f, 1e-6f);

    EXPECT_EQ(m::Curve::constant(7).evaluate(-100), 7.0f);
    EXPECT_EQ(m::Curve::constant(7).evaluate(100), 7.0f);
    EXPECT_EQ(m::Curve().evaluate(1), 0.0f);
}

TEST(Math, CurveKeysStaySortedAndInfiniteTangentsStep) {
    // Keys go in as 2, 0, 1 and must come out in time order. Evaluating at a key's own time gives
    // its value exactly.
    m::Curve c;
    c.addKey({2, 20, 0, 0});
    c.addKey({0, 0, 0, 0});
    c.addKey({1, 5, 0, 0});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[1].time, 1.0f);
    for (const auto& k : c.keys()) EXPECT_EQ(c.evaluate(k.time), k.value);
    EXPECT_GT(c.evaluate(1.5f), 5.0f);
    EXPECT_LT(c.evaluate(1.5f), 20.0f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent holds the left value until the next key's time is reached. A NaN time
    // falls back to the first key's value.
    const m::Curve step({{0, 1, 0, inf}, {1, 3, inf, 0}});
    EXPECT_EQ(step.evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.evaluate(1.0f), 3.0f);
    EXPECT_EQ(step.evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(Math, PerlinIsDeterministicBoundedAndSmooth) {
    // Starting at the opposite ends lets any sample move them. The sweep covers negative
    // coordinates and crosses whole numbers, where a bad join between cells would show as a jump.
    float lo = 1.0f, hi = 0.0f;
    for (int i = -200; i < 200; ++i) {
        for (int j = -20; j < 20; ++j) {
            const float x = i * 0.173f, y = j * 0.311f;
            const float n = m::perlin(x, y);
            ASSERT_EQ(n, m::perlin(x, y));
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_NEAR(n, m::perlin(x + 1e-3f, y), 0.01f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    }
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Gradient noise is zero at whole-number points, which is the middle of the 0 to 1 range.
    EXPECT_FLOAT_EQ(m::perlin(3, -7), 0.5f);
    // Coordinates this large don't fit a 32-bit integer, or fit only barely, so finding the cell
    // must not rely on a plain cast.
    for (const float far : {1e9f, -1e9f, 3e38f}) {
        const float n = m::perlin(far, 0.5f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
    EXPECT_EQ(m::perlin(std::numeric_limits<float>::quiet_NaN(), 1), 0.5f);
}

}  // namespace
