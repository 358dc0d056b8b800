#include "scenes/ui_builder.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace scenes {

eng::GameObject& panel(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                       bool active) {
    auto& o = e.create(name, parent);
    o.setActive(active);
    return o;
}

eng::ui::Button& button(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                        eng::Component& target, const std::string& operation,
                        std::any argument) {
    auto& b = e.create(name, parent).addComponent<eng::ui::Button>();
    b.bindOperation(target, operation, std::move(argument));
    return b;
}

eng::ui::Text& label(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                     const std::string& text) {
    return e.create(name, parent).addComponent<eng::ui::Text>(text);
}

}  // namespace scenes
