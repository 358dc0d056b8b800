#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace eng::ui {

// Value and handle size, both 0..1.
class Scrollbar : public Component {
public:
    float value() const { return value_; }
    void setValue(float value);
    float size() const { return size_; }
    void setSize(float size);

private:
    float value_ = 0.0f;
    float size_ = 0.2f;
};

// A scroll view's position, 0..1 on each axis: x 0 is the left end, y 0 the bottom.
class ScrollRect : public Component {
public:
    glm::vec2 normalizedPosition() const { return position_; }
    void setNormalizedPosition(glm::vec2 p);
    float horizontalNormalizedPosition() const { return position_.x; }
    void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, position_.y}); }
    float verticalNormalizedPosition() const { return position_.y; }
    void setVerticalNormalizedPosition(float y) { setNormalizedPosition({position_.x, y}); }

private:
    glm::vec2 position_{0.0f, 1.0f};
};

}  // namespace eng::ui
