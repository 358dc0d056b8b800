/*
 * Compares each event with the one state chosen for this component and, on a match, goes through
 * ProcessAction to run, at once or after the delay. Contacts must also get past the object filter
 * in passes.
 */
#include "aircombat/ZorvAction.h"

#include "aircombat/ZorvEvents.h"
#include "aircombat/ZorvHelper.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/contact.h"

void ZorvAction::onEnable() {
    if (SelectionState == ActionState::Enabled) ProcessAction();
    call_ = ZorvEvents::ZorvActionCall.connect(*this, [this](const std::string& tag) {
        // The tag must equal ScriptName in full, whereas the contact filter accepts a part of the
        // name or tag.
        if (tag == ScriptName && SelectionState == ActionState::ScriptCall) ProcessAction();
    });
}

void ZorvAction::onDisable() {
    // A component being destroyed is left out, so tearing it down does not fire its disable
    // actions.
    if (!destroyed() && SelectionState == ActionState::Disabled) ProcessAction();
    ZorvEvents::ZorvActionCall.disconnect(call_);
    call_ = 0;
}

void ZorvAction::ProcessAction() {
    if (DelayInAction == 0.0f)
        run();
    else
        startRoutine(ZorvHelper::waitThenCallback(DelayInAction, [this] { run(); }));
}

void ZorvAction::run() {
    // With GameEvents, the default type, nothing runs even when the moment matches.
    if (SelectionActionType != ActionType::SceneActions) return;
    // Runs over a copy, so an action that changes Actions cannot upset the loop.
    const auto actions = Actions;
    for (const auto& action : actions)
        if (action) action();
}

bool ZorvAction::passes(const std::string& name, const std::string& tag) const {
    switch (SelectedObject) {
        case OtherObject::AnyOne: return true;
        case OtherObject::SpecifiedName: return name.find(otherObjectName) != std::string::npos;
        case OtherObject::SpecifiedTag: return tag.find(otherObjectName) != std::string::npos;
    }
    // Reached when the stored number is none of the listed kinds; such a filter matches nothing.
    return false;
}

void ZorvAction::contact(const std::string& name, const std::string& tag, ActionState state) {
    if (SelectionState == state && passes(name, tag)) ProcessAction();
}

void ZorvAction::onTriggerEnter(eng::Collider& other) {
    contact(other.gameObject().name(), other.gameObject().tag(), ActionState::TriggerEntered);
}
void ZorvAction::onTriggerExit(eng::Collider& other) {
    contact(other.gameObject().name(), other.gameObject().tag(), ActionState::TriggerExited);
}
void ZorvAction::onCollisionEnter(const eng::Contact& c) {
    contact(c.name, c.tag, ActionState::CollisionEntered);
}
void ZorvAction::onCollisionExit(const eng::Contact& c) {
    contact(c.name, c.tag, ActionState::CollisionExited);
}
