/*
 * Computes eased values from a table of curve functions indexed by the Ease value. ChangeFloat
 * guards the duration and the index, then calls the curve; ChangeVector does so once per axis. The
 * curves themselves check neither, and they keep no state, so the caller tracks the elapsed time
 * and keeps it between 0 and d.
 */
#include "aircombat/Equations.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot. In inBack the lowest point comes at about t = 0.42,
// where the value is roughly 0.1 of c below b.
constexpr float kBack = 1.70158f;

float linear(float t, float b, float c, float d) { return c * t / d + b; }

float inQuad(float t, float b, float c, float d) { t /= d; return c * t * t + b; }
float outQuad(float t, float b, float c, float d) { t /= d; return -c * t * (t - 2) + b; }
float inOutQuad(float t, float b, float c, float d) {
    // Rescaled to 0..2, so each half spans 1 and covers half the change. With b 0, c 10, d 2, a t
    // of 0.5 gives 1.25 and 1.5 gives 8.75, mirror images around 5.
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}

float inCubic(float t, float b, float c, float d) { t /= d; return c * t * t * t + b; }
float outCubic(float t, float b, float c, float d) { t = t / d - 1; return c * (t * t * t + 1) + b; }
float inOutCubic(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    // The second half now runs from -1 to 0. At the middle it gives c / 2 * (-1 + 2), which is
    // where the first half ended.
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

float inQuart(float t, float b, float c, float d) { t /= d; return c * t * t * t * t + b; }
float outQuart(float t, float b, float c, float d) {
    t = t / d - 1;
    // An even power loses the sign of t, so the curve is flipped with -c and 1 is subtracted,
    // where the odd powers add 1. At the start 1 - 1 gives b, at the end 0 - 1 gives b + c.
    return -c * (t * t * t * t - 1) + b;
}
float inOutQuart(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}

float inQuint(float t, float b, float c, float d) { t /= d; return c * t * t * t * t * t + b; }
float outQuint(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
float inOutQuint(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}

float inSine(float t, float b, float c, float d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }
float outSine(float t, float b, float c, float d) { return c * std::sin(t / d * (kPi / 2)) + b; }
float inOutSine(float t, float b, float c, float d) {
    return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}

float inExpo(float t, float b, float c, float d) {
    // The power is still 1/1024 at t = 0, so the start is returned exactly rather than slightly
    // off b.
    return t == 0 ? b : c * std::pow(2.0f, 10 * (t / d - 1)) + b;
}
float outExpo(float t, float b, float c, float d) {
    return t == d ? b + c : c * (-std::pow(2.0f, -10 * t / d) + 1) + b;
}
float inOutExpo(float t, float b, float c, float d) {
    // Both ends need the exact return here, since the power never reaches 0 on either side.
    if (t == 0) return b;
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2.0f, 10 * (t - 1)) + b;
    t -= 1;
    return c / 2 * (-std::pow(2.0f, -10 * t) + 2) + b;
}

float inCirc(float t, float b, float c, float d) {
    t /= d;
    // A quarter circle. Past the duration 1 - t * t turns negative and the root gives NaN, so t
    // must not exceed d.
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
float outCirc(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
float inOutCirc(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}

// Amplitude c, period d x 0.3 (x 0.45 for in-out).
float inElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    // A quarter of the period shifts the sine to -1 when t reaches 0 after the subtraction, so the
    // wave lands on b + c.
    const float s = p / 4;
    t -= 1;
    return -(c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
float outElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    // The same shift makes the sine -1 at the start, where -c + c leaves b.
    const float s = p / 4;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
float inOutElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d / 2;
    if (t == 2) return b + c;
    const float p = d * (0.3f * 1.5f);
    const float s = p / 4;
    // Centred on the middle, from -1 to 1. Both branches give b + c / 2 at 0, so the swing passes
    // from growing to fading without a jump.
    t -= 1;
    if (t < 0) return -0.5f * (c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5f + c + b;
}

float inBack(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * ((kBack + 1) * t - kBack) + b;
}
float outBack(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * ((kBack + 1) * t + kBack) + 1) + b;
}
float inOutBack(float t, float b, float c, float d) {
    // The halves are scaled by c / 2, which would also halve the overshoot. The larger factor,
    // about 2.59, keeps it near 0.1 of c.
    const float s = kBack * 1.525f;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

// Four parabolas with the floor at b + c. As 7.5625 is 2.75 squared, the first reaches 1 exactly
// at t = 1 / 2.75; the later ones dip to 0.75, 0.9375 and 0.984375 and return to 1 at their edges.
float outBounce(float t, float b, float c, float d) {
    t /= d;
    if (t < 1 / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
// The out curve played backwards and upside down. It is called with a begin of 0 so that b is
// added just once.
float inBounce(float t, float b, float c, float d) { return c - outBounce(d - t, 0, c, d) + b; }
float inOutBounce(float t, float b, float c, float d) {
    // Begin is 0 here too, because the halving would otherwise halve b as well.
    if (t < d / 2) return inBounce(t * 2, 0, c, d) * 0.5f + b;
    return outBounce(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}

// Out for the first half, then in: two half changes.
template <Equations::Curve Out, Equations::Curve In>
float outIn(float t, float b, float c, float d) {
    // With outQuad and inQuad, b 0, c 10 and d 2, a t of 0.5 gives 3.75 and a t of 1 gives 5,
    // where the second half takes over from b + c / 2.
    if (t < d / 2) return Out(t * 2, b, c / 2, d);
    return In(t * 2 - d, b + c / 2, c / 2, d);
}

}  // namespace

const std::array<Equations::Curve, EaseCount>& Equations::curves() {
    // The order must follow Ease, as the enum value is the index: linear, then in, out, in-out and
    // out-in for each family. An entry left out would shift the later ones and leave a null
    // pointer at the end.
    static const std::array<Curve, EaseCount> table = {
        linear,
        inQuad, outQuad, inOutQuad, outIn<outQuad, inQuad>,
        inCubic, outCubic, inOutCubic, outIn<outCubic, inCubic>,
        inQuart, outQuart, inOutQuart, outIn<outQuart, inQuart>,
        inQuint, outQuint, inOutQuint, outIn<outQuint, inQuint>,
        inSine, outSine, inOutSine, outIn<outSine, inSine>,
        inExpo, outExpo, inOutExpo, outIn<outExpo, inExpo>,
        inCirc, outCirc, inOutCirc, outIn<outCirc, inCirc>,
        inElastic, outElastic, inOutElastic, outIn<outElastic, inElastic>,
        inBack, outBack, inOutBack, outIn<outBack, inBack>,
        inBounce, outBounce, inOutBounce, outIn<outBounce, inBounce>,
    };
    return table;
}

float Equations::ChangeFloat(float t, float b, float c, float d, Ease ease) {
    // Written as a negation so that a NaN duration ends here too, before a curve divides by d.
    if (!(d > 0)) return b + c;
    const auto index = static_cast<std::int32_t>(ease);
    const Curve curve = index >= 0 && index < EaseCount ? curves()[static_cast<std::size_t>(index)]
                                                        : linear;
    return curve(t, b, c, d);
}

glm::vec3 Equations::ChangeVector(float t, glm::vec3 b, glm::vec3 c, float d, Ease ease) {
    // c is the change, not the target: going from 2 to 5 on an axis takes a c of 3.
    return {ChangeFloat(t, b.x, c.x, d, ease), ChangeFloat(t, b.y, c.y, d, ease),
            ChangeFloat(t, b.z, c.z, d, ease)};
}
