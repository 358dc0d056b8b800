#pragma once
#include <array>
#include <cstdint>

namespace eng {

// The run's seeded generator (xoshiro256** seeded by splitmix64). Written out by hand so a seed
// gives the same draws on every compiler and standard library; pass it down, never make it global.
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint64_t next();
    // [min, max); min when max <= min.
    int range(int minInclusive, int maxExclusive);
    // [min, max]; min when max < min.
    int rangeInclusive(int min, int max);
    // [min, max], both ends reachable.
    float range(float minInclusive, float maxInclusive);
    // [0, 1], both ends reachable.
    float value();
    // True with probability p; never for p <= 0, always for p >= 1.
    bool chance(float p);
    // A child stream derived from this state and the salt; the parent does not move, so a
    // subsystem can take its own stream without shifting anyone else's draws.
    Random fork(std::uint64_t salt) const;

private:
    // Uniform in [0, span) by rejection; span > 0.
    std::uint64_t below(std::uint64_t span);

    std::array<std::uint64_t, 4> s_{};
};

}  // namespace eng
