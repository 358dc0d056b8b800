#pragma once
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

// Penner's easing curves, in the order the scenes store them.
enum class Ease : std::int32_t {
    Linear,
    EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseOutInQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic, EaseOutInCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart, EaseOutInQuart,
    EaseInQuint, EaseOutQuint, EaseInOutQuint, EaseOutInQuint,
    EaseInSine, EaseOutSine, EaseInOutSine, EaseOutInSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo, EaseOutInExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc, EaseOutInCirc,
    EaseInElastic, EaseOutElastic, EaseInOutElastic, EaseOutInElastic,
    EaseInBack, EaseOutBack, EaseInOutBack, EaseOutInBack,
    EaseInBounce, EaseOutBounce, EaseInOutBounce, EaseOutInBounce,
};
inline constexpr int EaseCount = 41;

// Each curve takes (t elapsed, b begin, c change, d duration) and gives the eased value.
class Equations {
public:
    using Curve = float (*)(float t, float b, float c, float d);

    // A stored value outside the list eases linearly. A duration of 0 or less is over: b + c.
    static float ChangeFloat(float t, float b, float c, float d, Ease ease);
    // The same curve on x, y and z separately.
    static glm::vec3 ChangeVector(float t, glm::vec3 b, glm::vec3 c, float d, Ease ease);

    static const std::array<Curve, EaseCount>& curves();
};
