/*
 * When taken, adds kBundle to the controller's pickUpCash, plays the cash sound and removes the
 * object; a missing controller or sound manager skips only its own step.
 */
#include "mission/CashCollector.h"

#include "menu/SoundMananger.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/engine.h"

void CashCollector::onTaken() {
    if (auto* controller = InGameUIManager::instance.get()) controller->pickUpCash += kBundle;
    if (auto* sound = SoundMananger::instance.get()) sound->playCashPickSound();
    engine().log().line("Cash Collected");
    engine().destroy(gameObject());
}
