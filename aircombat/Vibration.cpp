/*
 * Passes the time to the device service first, then the same milliseconds to the hub's listeners.
 */
#include "aircombat/Vibration.h"

#include "aircombat/ZorvEvents.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

void Vibration::Vibrate(eng::Engine& engine, std::int64_t milliseconds) {
    engine.service<eng::Device>().vibrate(milliseconds);
    if (!ZorvEvents::Vibrate.empty()) ZorvEvents::Vibrate.emit(milliseconds);
}
