#pragma once
#include <any>
#include <string>

namespace eng {
class Component;
class Engine;
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace scenes {

// Small helpers that keep scene builders readable.
eng::GameObject& panel(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                       bool active);
// A button bound to an operation, captioned with its name spelled out.
eng::ui::Button& button(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                        eng::Component& target, const std::string& operation,
                        std::any argument = {});
eng::ui::Text& label(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                     const std::string& text = "");
// The button's caption (its "Label" child, which button() gives it) set to text.
eng::ui::Text& caption(eng::ui::Button& b, const std::string& text);

}  // namespace scenes
