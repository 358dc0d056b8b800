/*
 * Steps the two bot counts within their limits and shows them. The buttons reach the click
 * handlers through named operations registered in awake, and each handler refreshes both labels
 * whether or not the step was accepted.
 */
#include "deathmatch/BotsManager.h"

#include <any>
#include <string>

#include "platform/engine/ui/text.h"

namespace {
// A step that leaves the range is refused: the count stays as it was.
void step(std::int32_t& count, std::int32_t number, std::int32_t min, std::int32_t max) {
    // Added in 64 bits so that the sum cannot overflow before the range check. With a count of 1,
    // a minimum of 1 and a step of -1, next is 0 and the count stays 1.
    const std::int64_t next = std::int64_t{count} + number;
    if (next >= min && next <= max) count = static_cast<std::int32_t>(next);
}

// A button's argument; one of another kind steps nothing.
std::int32_t stepOf(const std::any& argument) {
    if (const int* n = std::any_cast<int>(&argument)) return *n;
    return 0;
}
}  // namespace

void BotsManager::awake() {
    operation("onClickEnemyChange", [this](const std::any& n) {
        onClickEnemyChange(stepOf(n));
    });
    operation("onClickAllyChange", [this](const std::any& n) {
        onClickAllyChange(stepOf(n));
    });
}

void BotsManager::start() {
    // The count is static and outlives the component, so a new instance puts it back to the
    // minimum.
    numberOfEnemies = minNumberOfEnemies;
    updateText();
}

void BotsManager::onClickEnemyChange(std::int32_t number) {
    step(numberOfEnemies, number, minNumberOfEnemies, maxNumberOfEnemies);
    updateText();
}

void BotsManager::onClickAllyChange(std::int32_t number) {
    step(numberOfAllies, number, minNumberOfAllies, maxNumberOfAllies);
    updateText();
}

void BotsManager::updateText() {
    if (enemyText) enemyText->setText(std::to_string(numberOfEnemies));
    if (allyText) allyText->setText(std::to_string(numberOfAllies));
}

void BotsManager::reset() {
    numberOfEnemies = 1;
    numberOfAllies = 1;
}
