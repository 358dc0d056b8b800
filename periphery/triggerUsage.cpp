/*
 * Registers an operation that acts on a message only when it carries a string.
 */
#include "periphery/triggerUsage.h"

#include <any>

#include "platform/engine/engine.h"

void triggerUsage::awake() {
    operation("listener", [this](const std::any& a) {
        // The pointer form of any_cast gives null for another type instead of throwing.
        if (const auto* tag = std::any_cast<std::string>(&a)) listener(*tag);
    });
}

void triggerUsage::listener(const std::string& tag) {
    engine().log().line("we got an event from object tag :" + tag);
}
