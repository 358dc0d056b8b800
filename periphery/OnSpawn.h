#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace kit {
class AiTarget;
}

// Spawn protection: soldiers look past a unit for its first two seconds in play.
class OnSpawn : public eng::Component {
public:
    eng::Ref<kit::AiTarget> targetScript;

protected:
    void awake() override;
    void onEnable() override;

private:
    eng::Routine enableLater();
};
