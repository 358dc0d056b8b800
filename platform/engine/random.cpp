/*
 * Turns one seeded stream of 64-bit words into integers, floats and yes/no draws. The constructor
 * fills four state words, next() steps them, and below() and value() shape its output for the
 * other draws. Call order matters: an empty integer range or a certain chance() consumes nothing,
 * while below() may consume several words.
 */
#include "platform/engine/random.h"

#include <algorithm>

namespace eng {
namespace {

std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must stay within 1 to 63, since a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t kFloatSteps = (1ULL << 24) - 1;  // every step exact in a float

}  // namespace

Random::Random(std::uint64_t seed) {
    for (auto& word : s_) word = splitmix(seed);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::uint64_t Random::below(std::uint64_t span) {
    // 2^64 mod span: draws under it would favour the low residues.
    const std::uint64_t threshold = (0 - span) % span;
    // For span 3 the threshold is 1, so only a draw of 0 is retried and the other 2^64 - 1 values
    // split evenly.
    for (;;) {
        const std::uint64_t r = next();
        if (r >= threshold) return r % span;
    }
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(below(span)));
}

int Random::rangeInclusive(int min, int max) {
    if (max < min) return min;
    // Widened first: the full int range has a span of 2^32, too large for 32 bits.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) -
                                                 static_cast<std::int64_t>(min)) + 1;
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(below(span)));
}

float Random::value() {
    // The top 24 bits, so the largest step, 2^24 - 1, divides to exactly 1.
    const std::uint64_t step = next() >> 40;
    return static_cast<float>(static_cast<double>(step) / static_cast<double>(kFloatSteps));
}

float Random::range(float minInclusive, float maxInclusive) {
    const double t = value();
    // Weighted form: no overflow for far-apart ends, and exact ends at t = 0 and t = 1.
    const double v = minInclusive * (1.0 - t) + maxInclusive * t;
    const auto lo = std::min(minInclusive, maxInclusive);
    const auto hi = std::max(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(v), lo, hi);
}

bool Random::chance(float p) {
    // Negated so that NaN also ends here.
    if (!(p > 0.0f)) return false;
    if (p >= 1.0f) return true;
    return value() < p;
}

Random Random::fork(std::uint64_t salt) const {
    std::uint64_t mix = salt;
    std::uint64_t seed = splitmix(mix);
    // Every state word feeds the seed, and the rotation makes their order count.
    for (const auto word : s_) seed = rotl(seed, 23) ^ word ^ splitmix(mix);
    return Random(seed);
}

}  // namespace eng
