/*
 * On waking makes sure the object's collider is a trigger, then sends each entering object's tag
 * to the listeners as a named message. Without a collider relaying_ stays false and entries are
 * ignored.
 */
#include "periphery/TriggerNotifer.h"

#include <any>

#include "platform/engine/engine.h"
#include "platform/engine/physics/collider.h"

void TriggerNotifer::awake() {
    auto* collider = gameObject().getComponent<eng::Collider>();
    if (!collider) {
        engine().log().error("TriggerNotifer on " + gameObject().name() +
                             " has no collider to set as a trigger; it relays nothing");
        return;
    }
    if (!collider->isTrigger()) {
        engine().log().error("Set the collider of " + gameObject().name() +
                             " as a trigger for its TriggerNotifer");
        collider->setTrigger(true);
    }
    relaying_ = true;
}

void TriggerNotifer::onTriggerEnter(eng::Collider& other) {
    if (!relaying_) return;
    // A receiver must any_cast to the exact type stored here, or it gets no value.
    const std::any tag = other.gameObject().tag();
    const auto listeners = TargetListners;  // a receiver may change the list
    for (const auto& listener : listeners)
        if (listener) listener->sendMessage(functionName, tag);
}
