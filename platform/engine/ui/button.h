#pragma once
#include <any>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/signal.h"

namespace eng::ui {

class Button : public Component {
public:
    Signal<> onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    // Runs the listeners when the button can be pressed: its object active in the hierarchy,
    // the button enabled and interactable. Returns whether it ran them.
    bool click();
    bool clickable() const { return interactable_ && isActiveAndEnabled(); }

    // Wires the button to a game operation by name, with an optional argument. A target that is
    // gone by the time of the click is skipped; an operation it does not have is a wiring
    // error and throws std::logic_error.
    ConnectionId bindOperation(Component& target, std::string operation, std::any argument = {});

private:
    bool interactable_ = true;
};

}  // namespace eng::ui
