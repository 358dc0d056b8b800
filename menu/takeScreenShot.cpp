/*
 * Captures the screen when the key goes down, naming the file from the product, the screen size
 * and a stored counter, as in "_ScreenShot-1920X1080-3.png".
 */
#include "menu/takeScreenShot.h"

#include <climits>

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "state/PrefKeys.h"

void takeScreenShot::update() {
    if (!engine().input().keyDown(key)) return;
    auto& device = engine().service<eng::Device>();
    auto& prefs = engine().prefs();
    const int n = prefs.getInt(keys::ScreenshotNumber);
    resolution = std::to_string(device.screenWidth()) + "X" + std::to_string(device.screenHeight());
    device.captureScreenshot(device.productName() + "_ScreenShot-" + resolution + "-" +
                             std::to_string(n) + ".png");
    // At INT_MAX the counter stays put, since adding one would overflow.
    prefs.setInt(keys::ScreenshotNumber, n == INT_MAX ? n : n + 1);
}
