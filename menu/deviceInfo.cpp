/*
 * Turns the device's memory in megabytes into a class and a quality level on awake, then passes
 * the quality to the device and stores it as a preference. The memory checks query the device on
 * each call, so they need no live instance.
 */
#include "menu/deviceInfo.h"

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "state/PrefKeys.h"

namespace {
int memoryOf(eng::Engine& engine) { return engine.service<eng::Device>().systemMemoryMB(); }
bool within(int mb, int low, int high) { return mb >= low && mb <= high; }
}  // namespace

// Upper bounds are inclusive: 1200 gives class 1, 1201 gives 2 and 5701 gives 6.
std::int32_t deviceInfo::levelFor(int mb) {
    if (mb <= 900) return 0;
    if (mb <= 1200) return 1;
    if (mb <= 2500) return 2;
    if (mb <= 3600) return 3;
    if (mb <= 5700) return 4;
    return 6;  // there is no class 5
}

std::int32_t deviceInfo::qualityFor(int mb) { return mb <= 3600 ? 0 : 1; }

// These four ranges mirror classes 1 to 4 in levelFor, so a bound must change in both places.
bool deviceInfo::isRam1024(eng::Engine& e) { return within(memoryOf(e), 901, 1200); }
bool deviceInfo::isRam2048(eng::Engine& e) { return within(memoryOf(e), 1201, 2500); }
bool deviceInfo::isRam3Gb(eng::Engine& e) { return within(memoryOf(e), 2501, 3600); }
bool deviceInfo::isRam4gb(eng::Engine& e) { return within(memoryOf(e), 3601, 5700); }

std::string deviceInfo::getSystemMemory(eng::Engine& e) {
    return "System Memory: " + std::to_string(memoryOf(e));
}

void deviceInfo::awake() {
    instance = *this;
    CustomQualitySetings();
}

void deviceInfo::CustomQualitySetings() {
    const int mb = memoryOf(engine());
    // The forced quality leaves the shared deviceLevel as it was.
    if (simulateAndTest) {
        qualityLevel = 2;
    } else {
        deviceLevel = levelFor(mb);
        qualityLevel = qualityFor(mb);
    }
    engine().service<eng::Device>().setQualityLevel(qualityLevel);
    engine().prefs().setInt(keys::Quality, qualityLevel);
}

void deviceInfo::reset() {
    instance.reset();
    deviceLevel = 0;
}
