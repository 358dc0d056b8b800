/*
 * Picks a render size, frame rate and quality level from the device's screen and memory. Each
 * enable logs the memory and raises a shared count; start then applies the settings only while
 * that count is exactly one.
 */
#include "menu/ZorvResolutionManager.h"

#include <string>

#include "menu/deviceInfo.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

// A width of 1920 gives 1280x720 whatever the height, while 1300x720 is divided by 1.55 and
// truncated to 838x464.
ZorvResolutionManager::Size ZorvResolutionManager::resolutionFor(int width, int height) {
    if (width >= kWideScreen) return {1280, 720};
    return {static_cast<int>(static_cast<float>(width) / kShrink),
            static_cast<int>(static_cast<float>(height) / kShrink)};
}

int ZorvResolutionManager::qualityFor(int memoryMB) { return memoryMB <= kLowMemoryMB ? 0 : 2; }

void ZorvResolutionManager::onEnable() {
    ++count;
    engine().log().line(deviceInfo::getSystemMemory(engine()));
}

void ZorvResolutionManager::start() {
    // Once in the application's life: a second scene would shrink the screen again.
    if (count != 1) return;
    eng::Engine& e = engine();
    auto& device = e.service<eng::Device>();
    device.setTargetFrameRate(kTargetFrameRate);
    e.log().line("Dected screen width is :" + std::to_string(device.screenWidth()));
    const Size size = resolutionFor(device.screenWidth(), device.screenHeight());
    SetResolution(size.width, size.height);
    device.setQualityLevel(qualityFor(device.systemMemoryMB()));
}

void ZorvResolutionManager::SetResolution(int width, int height) {
    auto& device = engine().service<eng::Device>();
    engine().log().line("supported res lenght :" + std::to_string(device.resolutions().size()));
    device.setResolution(width, height, true);
}

// With the count back at zero, the next component to be enabled and started applies the settings
// again.
void ZorvResolutionManager::reset() { count = 0; }
