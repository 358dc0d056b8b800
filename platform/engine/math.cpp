/*
 * Turns rotations to and from angles, eases values towards targets, and samples keyframed curves
 * and gradient noise. Quaternion blending and angle extraction widen to double and narrow on
 * return; slerp and rotateTowards share slerpD, the latter after measuring the gap with angle().
 * The degree helpers build on repeat(), which deltaAngle uses to wrap a difference that lerpAngle
 * then scales. The free functions keep no state between calls, so a smoothDamp caller must pass
 * the same velocity back each step. Curve depends on its keys being sorted by time, which its
 * constructor and addKey maintain for the binary search in evaluate.
 */
#include "platform/engine/math.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace eng::math {
namespace {

using DQuat = glm::dquat;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;

// Into [0, 360), also after the narrowing to float (359.99999 rounds up to 360.0f).
float wrapDegrees(double degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and the next line lifts it to 270.
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    const auto f = static_cast<float>(d);
    return f >= 360.0f ? 0.0f : f;
}

// Shortest turn taking +Z onto the unit vector `to`.
Quat fromForward(Vec3 to) {
    const float d = to.z;
    // Near -Z both 1 + d and the cross product approach zero, so the formula below would normalise
    // a quaternion with almost no length.
    if (d < -0.999999f) return Quat(0.0f, 0.0f, 1.0f, 0.0f);  // half turn about up
    const Vec3 axis = glm::cross(Vec3(0.0f, 0.0f, 1.0f), to);
    // (1 + cos, sin * axis) is a multiple of (cos half, sin half * axis), so normalising gives the
    // half angle without trigonometry. For +X, d is 0 and the axis +Y: (1, 0, 1, 0) becomes 90
    // degrees about up.
    return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

DQuat slerpD(DQuat a, DQuat b, double t) {
    double d = glm::dot(a, b);
    // q and -q are the same rotation; flipping one when the dot is negative makes the blend take
    // the shorter arc.
    if (d < 0.0) {
        b = -b;
        d = -d;
    }
    // Rounding can push the dot of two unit quaternions just above 1, where acos returns NaN.
    const double theta = std::acos(std::min(d, 1.0));
    const double s = std::sin(theta);
    // After the flip theta is at most 90 degrees, so a tiny sine means the rotations nearly
    // coincide. A normalised linear blend then avoids dividing by zero.
    if (s < 1e-9) return glm::normalize(a * (1.0 - t) + b * t);
    return glm::normalize(a * (std::sin((1.0 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

}  // namespace

Vec3 eulerDegrees(Quat q) {
    // The matrix formulas below hold for unit quaternions, so drift in q is removed first.
    const DQuat n = glm::normalize(DQuat(q.w, q.x, q.y, q.z));
    const double w = n.w, x = n.x, y = n.y, z = n.z;
    // Entries of the rotation matrix (row, column) for q = yaw * pitch * roll.
    const double m02 = 2.0 * (x * z + w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);
    const double m12 = 2.0 * (y * z - w * x);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    // m10 and m11 are cos(pitch) times the sine and cosine of roll, so their length is
    // |cos(pitch)|. Being non-negative, it keeps pitch within -90..90 before wrapping, and atan2
    // stays accurate near the poles where asin would not.
    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-7) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so roll takes 0.
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m20 = 2.0 * (x * z - w * y);
        // With roll fixed at 0, m00 is cos(yaw) and -m20 is sin(yaw), whatever the pitch. The
        // entries used in the other branch all shrink to zero here.
        yaw = std::atan2(-m20, m00);
    }
    return Vec3(wrapDegrees(pitch * kDegrees), wrapDegrees(yaw * kDegrees),
                wrapDegrees(roll * kDegrees));
}

Quat fromEulerDegrees(Vec3 degrees) {
    const Quat yaw = glm::angleAxis(glm::radians(degrees.y), Vec3(0.0f, 1.0f, 0.0f));
    const Quat pitch = glm::angleAxis(glm::radians(degrees.x), Vec3(1.0f, 0.0f, 0.0f));
    const Quat roll = glm::angleAxis(glm::radians(degrees.z), Vec3(0.0f, 0.0f, 1.0f));
    // Must stay the same order that eulerDegrees takes apart. The rotation survives a round trip
    // but the angles may not: (100, 0, 0) reads back as about (80, 180, 180).
    return glm::normalize(yaw * pitch * roll);
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const float length = glm::length(forward);
    // Written as a negated test so that a NaN length also yields identity.
    if (!(length > 1e-6f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 f = forward / length;
    const Vec3 side = glm::cross(up, f);
    const float sideLength = glm::length(side);
    // The cross product vanishes when up is parallel to f, and also when up is zero, leaving no
    // sideways direction to build from.
    if (!(sideLength > 1e-6f)) return fromForward(f);
    const Vec3 r = side / sideLength;
    // The given up need not be perpendicular to f, so it is rebuilt from f and r. The columns r,
    // u, f then form a proper rotation.
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float angle(Quat a, Quat b) {
    const DQuat rel = glm::conjugate(DQuat(a.w, a.x, a.y, a.z)) * DQuat(b.w, b.x, b.y, b.z);
    // The vector part has length sin(half angle) and w is its cosine. Taking |w| treats q and -q
    // alike and caps the result at 180; atan2 resolves small angles better than acos and cancels
    // any common scale.
    const double axis = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    return static_cast<float>(2.0 * std::atan2(axis, std::abs(rel.w)) * kDegrees);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    if (!(maxDegrees > 0.0f)) return from;
    const float between = angle(from, to);
    // Also catches identical rotations, since a positive limit is at least 0, so the division
    // below never has a zero divisor. With 90 degrees between and a limit of 30, t is 1/3.
    if (maxDegrees >= between) return to;
    const DQuat r = slerpD(DQuat(from.w, from.x, from.y, from.z), DQuat(to.w, to.x, to.y, to.z),
                           static_cast<double>(maxDegrees) / between);
    return Quat(static_cast<float>(r.w), static_cast<float>(r.x), static_cast<float>(r.y),
                static_cast<float>(r.z));
}

Quat slerp(Quat a, Quat b, float t) {
    const DQuat r = slerpD(DQuat(a.w, a.x, a.y, a.z), DQuat(b.w, b.x, b.y, b.z), clamp01(t));
    return Quat(static_cast<float>(r.w), static_cast<float>(r.x), static_cast<float>(r.y),
                static_cast<float>(r.z));
}

Quat angleAxis(float degrees, Vec3 axis) {
    const float length = glm::length(axis);
    if (!(length > 0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // glm expects a unit axis, hence the division.
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const Vec3 c = glm::cross(from, to);
    // Both atan2 arguments scale with the lengths of from and to, so neither has to be a unit
    // vector; a zero vector gives 0.
    const double unsignedAngle =
        std::atan2(static_cast<double>(glm::length(c)), static_cast<double>(glm::dot(from, to))) *
        kDegrees;
    // The sign says whether the turn runs with or against axis: from +Z to +X about +Y the cross
    // product is +Y, giving +90.
    const auto result = static_cast<float>(glm::dot(axis, c) < 0.0f ? -unsignedAngle
                                                                    : unsignedAngle);
    // Folds -180 onto 180 so a half turn has one representation.
    return result <= -180.0f ? 180.0f : result;
}

float moveTowards(float current, float target, float maxDelta) {
    const float gap = target - current;
    // A negative maxDelta never passes this test, which is what lets the value move away from the
    // target.
    if (std::abs(gap) <= maxDelta) return target;
    return current + (gap > 0.0f ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 gap = target - current;
    const float distance = glm::length(gap);
    // The zero test matters for a negative maxDelta, where the step would otherwise divide a zero
    // gap by zero.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + gap / distance * maxDelta;
}

// Landing this close (relative to the gap) counts as arriving: past that point the direction
// to the target is rounding noise and leftover speed would carry the value through it.
constexpr float kArrived = 1e-5f;

// The usual critically damped spring, with the exponential replaced by a cheap fit.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    if (!(dt > 0.0f)) return current;
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees limits its speed; with the default infinite maxSpeed
    // the clamp changes nothing.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;  // target, pulled in when the speed limit bites
    // Velocity is updated from the same temp as the position, so both describe one moment. From 0
    // to 10 at rest with smoothTime 1 and dt 0.5: change and temp are -10, decay about 0.368,
    // output about 2.63 and velocity about 7.37.
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;
    const float ahead = target - current;
    // The product is negative while output is short of target and positive once past it. With a
    // gap of 10, ending within 0.0001 counts as arrived. A zero gap passes too, so leftover
    // velocity is dropped.
    if (ahead * (output - target) >= -kArrived * ahead * ahead) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
    if (!(dt > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    Vec3 change = current - target;
    const float changeLength = glm::length(change);
    // Scales the whole vector instead of clamping each component, so the speed limit does not bend
    // the path.
    if (changeLength > maxChange) change *= maxChange / changeLength;
    const Vec3 goal = current - change;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = goal + (change + temp) * decay;
    const Vec3 ahead = target - current;
    // The dot product measures progress along the gap. Output that crosses the plane through
    // target snaps onto it, even if sideways velocity carried it off the line.
    if (glm::dot(ahead, output - target) >= -kArrived * glm::dot(ahead, ahead)) {
        output = target;
        velocity = Vec3(0.0f);
    }
    return output;
}

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float inverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Works for a descending range as well: a = 10, b = 0, value = 2.5 gives 0.75.
    return clamp01((value - a) / (b - a));
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // floor rounds down, so negative input wraps upwards: -30 with length 360 gives 330. The clamp
    // absorbs rounding at either end.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = repeat(t, length * 2.0f);
    // Folds a double-length cycle at its middle: t = 4 with length 3 gives r = 4 and returns 2.
    return length - std::abs(r - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; from 350 to 10 it is
    // already 20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: from 350 to 10 at t = 1 it returns 370.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

// --- Curve

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given, so a step written as two keys
    // keeps its direction.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& l, const Key& r) { return l.time < r.time; });
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    // Matching tangents equal to the chord's slope reduce the cubic to a straight line; equal
    // times would divide by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::easeInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

Curve Curve::constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

void Curve::addKey(Key key) {
    // upper_bound finds the first later key, so a new key goes behind those sharing its time,
    // matching the constructor's order.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Key& k) { return t < k.time; });
    keys_.insert(at, key);
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // The negated test also sends a NaN t to the first value.
    if (!(t > keys_.front().time)) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // t now lies strictly between the first and last times, so next is neither begin nor end. It
    // is strictly later than t and its predecessor is not, which keeps span above zero even among
    // duplicate times.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float v, const Key& k) { return v < k.time; });
    const Key& k0 = *(next - 1);
    const Key& k1 = *next;
    // An infinite tangent holds the value until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float span = k1.time - k0.time;
    const float s = (t - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per unit of time while s runs 0..1, hence the factor span. For linear(0,
    // 0, 2, 4) at t = 1 the terms are 0 + 0.5 + 2 - 0.5 = 2.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value +
           (s3 - 2.0f * s2 + s) * k0.outTangent * span + (-2.0f * s3 + 3.0f * s2) * k1.value +
           (s3 - s2) * k1.inTangent * span;
}

// --- Perlin noise

namespace {

constexpr std::array<int, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,
    103, 30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,
    0,   26,  197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149,
    56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166,
    77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,
    245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187,
    208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
    3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212,
    207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248,
    152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107,
    49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,
    150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
    215, 61,  156, 180};

// Evaluated at compile time. With 256 entries, all in range and none repeated, no value can be
// absent.
constexpr bool isPermutation(const std::array<int, 256>& p) {
    std::array<bool, 256> seen{};
    for (const int v : p) {
        if (v < 0 || v > 255 || seen[static_cast<std::size_t>(v)]) return false;
        seen[static_cast<std::size_t>(v)] = true;
    }
    return true;
}
static_assert(isPermutation(kPermutation), "noise table must hold each of 0..255 once");

// Masking lets callers add offsets freely: index 256 wraps to 0, so the noise repeats every 256
// units.
int hash(int i) { return kPermutation[static_cast<std::size_t>(i & 255)]; }

// Lattice cell index, wrapped to the table so huge inputs stay defined.
int cell(double floored) {
    double m = std::fmod(floored, 256.0);
    // Cell -1 becomes 255, the neighbour of 0, so the pattern continues across zero without a
    // seam.
    if (m < 0.0) m += 256.0;
    return static_cast<int>(m) & 255;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join smoothly.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Diagonal gradients keep the sum within [-1, 1].
float grad(int h, float x, float y) {
    switch (h & 3) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        default: return -x - y;
    }
}

}  // namespace

float perlin(float x, float y) {
    // Infinity and NaN have no usable fraction within a cell, so they get the midpoint value.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    const int xi = cell(fx);
    const int yi = cell(fy);
    const auto xf = static_cast<float>(static_cast<double>(x) - fx);
    const auto yf = static_cast<float>(static_cast<double>(y) - fy);
    const float u = fade(xf);
    const float v = fade(yf);
    const int a = hash(xi);
    const int b = hash(xi + 1);
    // Hashing x first and then adding y picks a gradient per corner. Each gradient is applied to
    // the offset from its own corner, hence the - 1.0f on the far sides.
    const float bottom = lerp(grad(hash(a + yi), xf, yf), grad(hash(b + yi), xf - 1.0f, yf), u);
    const float top = lerp(grad(hash(a + yi + 1), xf, yf - 1.0f),
                           grad(hash(b + yi + 1), xf - 1.0f, yf - 1.0f), u);
    // Maps -1..1 onto 0..1, with the clamp absorbing rounding. On whole-number points the offset
    // from the one weighted corner is zero, which gives exactly 0.5.
    return clamp01((lerp(bottom, top, v) + 1.0f) * 0.5f);
}

}  // namespace eng::math
