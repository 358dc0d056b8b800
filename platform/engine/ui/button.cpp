/*
 * Decides whether a press counts and carries it to the listeners of onClick. A bound operation is
 * itself such a listener, so it runs in the same emit as the others.
 */
#include "platform/engine/ui/button.h"

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/event_system.h"

namespace eng::ui {

bool Button::click() {
    if (!clickable()) return false;
    // A press selects what was pressed, as a finger on a screen does.
    engine().service<EventSystem>().setSelected(&gameObject());
    onClick.emit();
    return true;
}

ConnectionId Button::bindOperation(Component& target, std::string operation, std::any argument) {
    return onClick.connect(target, [ref = Ref<Component>(target), op = std::move(operation),
                                    arg = std::move(argument)] {
        // Looked up at each click, since the target may have been destroyed after the binding.
        Component* c = ref.get();
        if (!c) return;
        if (!c->call(op, arg))
            throw std::logic_error("button bound to unknown operation \"" + op + "\" on " +
                                   c->gameObject().path());
    });
}

}  // namespace eng::ui
