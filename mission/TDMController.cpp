/*
 * Keeps the mission's kill counts in shared statics, shows them as text and marks the objective
 * completed. SpawnController sets the goal for each wave and reports kills, while update checks
 * the goal again every frame.
 */
#include "mission/TDMController.h"

#include <string>

#include "mission/SpawnController.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/text.h"
#include "state/PrefKeys.h"

void TDMController::awake() {
    if (!instance) instance = *this;
    // Read for the map, though nothing uses it here.
    (void)engine().prefs().getInt(keys::Map);
}

void TDMController::start() {
    killFeed = killFeedObject ? killFeedObject->getComponent<eng::ui::Text>() : nullptr;
    setRequiredKills();
    showRequiredKills();
}

void TDMController::update() {
    checkObjective();
    updateText();
}

void TDMController::fixedUpdate() { showRequiredKills(); }

void TDMController::setRequiredKills() {
    currentKills = 0;
    headShots = 0;
    // SpawnController::numberOfEnemies must already hold the new wave's size when this runs.
    requiredKills = SpawnController::numberOfEnemies;
}

void TDMController::incrementCurrentKills() {
    // Runs on across waves, while currentKills starts again at zero with each one.
    totalKills += 1;
    currentKills += 1;
    checkObjective();
}

void TDMController::checkObjective() {
    // An equality on purpose: kills past the requirement do not set it.
    if (SpawnController::WaveCount >= SpawnController::TotalWaves && currentKills == requiredKills)
        objectiveCompleted = true;
}

void TDMController::updateText() {
    if (currentKillsText) currentKillsText->setText(std::to_string(currentKills));
}

void TDMController::showRequiredKills() {
    if (requiredKillsText) requiredKillsText->setText(std::to_string(requiredKills));
}

void TDMController::reset() {
    instance.reset();
    requiredKills = 0;
    currentKills = 0;
    headShots = 0;
    totalKills = 0;
    killFeed.reset();
    objectiveCompleted = false;
}
