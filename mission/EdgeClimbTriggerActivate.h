#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class BoxCollider;
class Collider;
}  // namespace eng

// A ledge's approach: the climb volume stays off until something walks up to the edge.
class EdgeClimbTriggerActivate : public eng::Component {
public:
    eng::Ref<eng::BoxCollider> triggerToActivate;

protected:
    void onTriggerEnter(eng::Collider& other) override;
};
