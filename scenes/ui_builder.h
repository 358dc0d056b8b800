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
eng::ui::Button& button(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                        eng::Component& target, const std::string& operation,
                        std::any argument = {});
eng::ui::Text& label(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                     const std::string& text = "");

}  // namespace scenes
