/*
 * Adds a taken kit to the manager's count, the store and the label.
 */
#include "mission/HealthCollector.h"

#include "menu/SoundMananger.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/engine.h"
#include "state/PrefKeys.h"

void HealthCollector::onTaken() {
    if (auto* sound = SoundMananger::instance.get()) sound->playHealthPickSound();
    if (auto* controller = InGameUIManager::instance.get()) {
        controller->healthKits += 1;
        engine().prefs().setInt(keys::HealthKits, controller->healthKits);
        controller->updateKitText();
    }
    // Outside the check above, so the pickup goes even without a manager.
    engine().destroy(gameObject());
}
