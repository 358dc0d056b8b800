/*
 * Offers quitting as a named operation and passes it to the device service.
 */
#include "menu/ApplicationManager.h"

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

void ApplicationManager::awake() { operation("Quit", [this] { Quit(); }); }

void ApplicationManager::Quit() { engine().service<eng::Device>().quit(); }
