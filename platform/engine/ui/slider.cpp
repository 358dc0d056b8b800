/*
 * Passes each new value through constrain() and stores it in set(), which emits only on a real
 * change; range and rounding changes send the current value through again.
 */
#include "platform/engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/text.h"

namespace eng::ui {

float Slider::constrain(float value) const {
    if (std::isnan(value)) value = min_;
    // Ordered here because min_ may exceed max_, and std::clamp needs lo <= hi.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    if (whole_) value = static_cast<float>(roundHalfEven(value));
    return std::clamp(value, lo, hi);
}

void Slider::set(float value, bool notify) {
    const float v = constrain(value);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.emit(value_);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.0f;
    // A reversed range works too: min 10, max 0, value 4 gives -6 / -10 = 0.6.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * t); }

void Slider::setMinValue(float min) {
    min_ = min;
    set(value_, true);
}

void Slider::setMaxValue(float max) {
    max_ = max;
    set(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    set(value_, true);
}

}  // namespace eng::ui
