#pragma once
#include <algorithm>
#include <string>

#include "platform/engine/text.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

// The loaders' shared display: the engine stops at 0.9 while activation is held, so the bar
// reads that as full.
inline float loadFraction(float engineProgress) {
    return std::clamp(engineProgress / 0.9f, 0.0f, 1.0f);
}

inline void showLoadProgress(eng::ui::Text* label, eng::ui::Slider* slider, float engineProgress) {
    const float p = loadFraction(engineProgress);
    if (label) label->setText(std::to_string(eng::roundToInt(p * 100.0f)) + "%");
    if (slider) slider->setValue(p);
}
