#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace eng::ui {

// Layout rectangle of an interface element. Scale is the object's own local scale, so the
// rectangle and the transform never disagree.
class Rect : public Component {
public:
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 p) { anchoredPosition_ = p; }
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 s) { size_ = s; }
    glm::vec3 scale() const { return transform().localScale(); }
    void setScale(glm::vec3 s) { transform().setLocalScale(s); }

private:
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 size_{100.0f, 100.0f};
};

}  // namespace eng::ui
