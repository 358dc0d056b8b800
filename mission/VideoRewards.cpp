/*
 * Hands at most one pending video reward to the live mission controller and reports which one it
 * was.
 */
#include "mission/VideoRewards.h"

#include "mission/InGameUIManager.h"
#include "platform/engine/game_object.h"

VideoRewards::Granted VideoRewards::checkVideoBasedRewards() {
    Granted granted = Granted::None;
    if (auto* controller = InGameUIManager::instance.get()) {
        if (InGameUIManager::Revive) {
            controller->getRevive();
            // Cleared once the revive is handed over, so the next call does not grant it again.
            InGameUIManager::Revive = false;
            granted = Granted::Revive;
        } else if (InGameUIManager::skip) {
            if (auto* overlay = controller->LoadingScreen.get()) overlay->setActive(true);
            granted = Granted::Skip;
        } else if (InGameUIManager::healthKitRewardAd) {
            InGameUIManager::healthKitRewardAd = false;
            controller->addOneHealthKit();
            granted = Granted::HealthKit;
        }
    }
    // Stands outside the controller test, so the press is forgotten even when nothing was granted.
    InGameUIManager::reviveBtnPressed = false;
    return granted;
}
