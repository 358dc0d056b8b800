/*
 * Creates the objects and components that scene builders assemble screens from. A button gets its
 * operation and a \"Label\" child with readable text; caption later finds that child by name and
 * changes its text, so the name ties the two together.
 */
#include "scenes/ui_builder.h"

#include <cctype>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace scenes {

eng::GameObject& panel(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                       bool active) {
    auto& o = e.create(name, parent);
    o.setActive(active);
    return o;
}

namespace {

// "BuyWithCrystals" reads "Buy With Crystals", "Map1" reads "Map 1".
std::string spelled(const std::string& name) {
    // A space goes in only where a lower-case letter meets a capital or a letter meets a digit.
    // Runs stay whole: \"AMRifle\" is unchanged and \"Map12\" reads \"Map 12\".
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const char before = i > 0 ? name[i - 1] : ' ';
        // The cast is needed because the character tests are undefined for negative char values.
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (i > 0 && ((upper && std::islower(static_cast<unsigned char>(before))) ||
                      (digit && std::isalpha(static_cast<unsigned char>(before)))))
            out += ' ';
        out += c == '_' ? ' ' : c;
    }
    return out;
}

}  // namespace

eng::ui::Button& button(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                        eng::Component& target, const std::string& operation,
                        std::any argument) {
    auto& o = e.create(name, parent);
    auto& b = o.addComponent<eng::ui::Button>();
    // The argument is moved, so it must not be used after this line.
    b.bindOperation(target, operation, std::move(argument));
    // Every button says what it does; its name spelled out until the screen gives another.
    label(e, o, "Label", spelled(name));
    return b;
}

eng::ui::Text& caption(eng::ui::Button& b, const std::string& text) {
    eng::Transform* o = b.gameObject().transform().find("Label");
    auto* t = o ? o->gameObject().getComponent<eng::ui::Text>() : nullptr;
    // A button without a \"Label\" child, or with one that has no text component, gets a new
    // label. Looking first keeps repeated calls from stacking captions.
    if (!t) t = &label(b.engine(), b.gameObject(), "Label", text);
    t->setText(text);
    return *t;
}

// Creates a new object on each call without looking for one of the same name.
eng::ui::Text& label(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                     const std::string& text) {
    return e.create(name, parent).addComponent<eng::ui::Text>(text);
}

}  // namespace scenes
