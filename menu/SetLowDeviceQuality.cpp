/*
 * Deactivates the listed objects on awake when the device level is below 4, skipping empty
 * references.
 */
#include "menu/SetLowDeviceQuality.h"

#include "menu/deviceInfo.h"
#include "platform/engine/game_object.h"

namespace {
constexpr int kFullDetailLevel = 4;
}

void SetLowDeviceQuality::awake() {
    if (deviceInfo::deviceLevel >= kFullDetailLevel) return;
    for (const auto& detail : detailsToTurnOff)
        if (detail) detail->setActive(false);
}
