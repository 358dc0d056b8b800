/*
 * Holds a label's string and colour as plain state: the setters replace the values and notify
 * nobody, so a reader must ask again to see a change.
 */
#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace eng::ui {

// A text label.
class Text : public Component {
public:
    Text() = default;
    explicit Text(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color) { color_ = color; }

private:
    std::string text_;
    glm::vec4 color_{1.0f};
};

}  // namespace eng::ui
