// The controller's pickup half: the air drop offer at the end of the intro.
#include "menu/deviceInfo.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"

void InGameUIManager::airDropEnable() {
    constexpr int kAirDropDeviceLevel = 3;
    if (deviceInfo::deviceLevel < kAirDropDeviceLevel || !AirDropObject) return;
    if (engine().random().rangeInclusive(0, 2) == 1) return;
    AirDropObject->setActive(true);
    engine().log().line("Air drop enabled...");
}
