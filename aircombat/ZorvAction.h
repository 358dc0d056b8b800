#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/signal.h"

enum class ActionState : std::int32_t {
    Enabled = 0,
    Disabled = 1,
    TriggerEntered = 2,
    TriggerExited = 3,
    CollisionEntered = 4,
    CollisionExited = 5,
    ScriptCall = 6,
};
enum class ActionType : std::int32_t { GameEvents = 0, SceneActions = 1 };
enum class OtherObject : std::int32_t { AnyOne = 0, SpecifiedName = 1, SpecifiedTag = 2 };

// Runs its scene-configured actions when its moment comes: being enabled or disabled, a trigger
// or collision with a matching object, or a ZorvActionCall of its tag.
class ZorvAction : public eng::Component {
public:
    ActionState SelectionState = ActionState::Enabled;
    ActionType SelectionActionType = ActionType::GameEvents;
    OtherObject SelectedObject = OtherObject::AnyOne;
    std::string ScriptName = "Empty";
    float DelayInAction = 0.0f;
    std::string otherObjectName;
    std::vector<std::function<void()>> Actions;

    // Now, or DelayInAction seconds of game time later.
    void ProcessAction();

protected:
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void onCollisionEnter(const eng::Contact& contact) override;
    void onCollisionExit(const eng::Contact& contact) override;

private:
    void run();
    bool passes(const std::string& name, const std::string& tag) const;
    void contact(const std::string& name, const std::string& tag, ActionState state);

    eng::ConnectionId call_ = 0;
};
