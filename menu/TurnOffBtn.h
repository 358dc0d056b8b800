#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

// The last level has no next one: its button goes whenever the result panel comes up there.
class TurnOffBtn : public eng::Component {
public:
    eng::Ref<eng::GameObject> BtnToTurnOff;

protected:
    void onEnable() override;
};
