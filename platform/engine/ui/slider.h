#pragma once
#include "platform/engine/component.h"
#include "platform/engine/signal.h"

namespace eng::ui {

// A value between min and max, whole numbers only when asked. Listeners hear every change of
// the value, not settings that leave it as it was.
class Slider : public Component {
public:
    Slider() = default;
    Slider(float min, float max, float value) : min_(min), max_(max) {
        setValueWithoutNotify(value);
    }

    Signal<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float value) { set(value, true); }
    void setValueWithoutNotify(float value) { set(value, false); }
    // 0..1 across the range; 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing the range keeps the value inside it, and says so when that moves it.
    void setMinValue(float min);
    void setMaxValue(float max);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool whole);

private:
    void set(float value, bool notify);
    float constrain(float value) const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;
};

}  // namespace eng::ui
