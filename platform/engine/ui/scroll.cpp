/*
 * Keeps scroll positions and the scrollbar's value and size within 0..1 by passing each through
 * one clamp.
 */
#include "platform/engine/ui/scroll.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {
// NaN would pass through std::clamp, so it becomes 0.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Scrollbar::setValue(float value) { value_ = unit(value); }
void Scrollbar::setSize(float size) { size_ = unit(size); }

void ScrollRect::setNormalizedPosition(glm::vec2 p) { position_ = {unit(p.x), unit(p.y)}; }

}  // namespace eng::ui
