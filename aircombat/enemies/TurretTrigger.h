#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class TurretController;

// The attack trigger's volume: tells its turret who came and went.
class TurretTrigger : public eng::Component {
public:
    eng::Ref<TurretController> turret;

protected:
    void awake() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};
