/*
 * Reads the device's quality level once at start, enables the effects at levels other than 0, and
 * at level 0 also deactivates the objects found as TreesParent and Clouds.
 */
#include "menu/QualityManager.h"

#include <string>

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

void QualityManager::start() {
    eng::Engine& e = engine();
    const int level = e.service<eng::Device>().qualityLevel();
    e.log().line("Quality Level" + std::to_string(level));
    for (const auto& effect : Effects)
        if (effect) effect->setEnabled(level != 0);
    if (level != 0) return;
    for (const char* name : {"TreesParent", "Clouds"})
        if (eng::GameObject* object = e.find(name)) object->setActive(false);
}
