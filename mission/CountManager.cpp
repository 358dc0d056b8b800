/*
 * Turns the enemy count into the level's completed flag. checkCount only reads the count, so
 * currentEnemies must be lowered before the call.
 */
#include "mission/CountManager.h"

#include "platform/engine/log.h"

// Zero or less counts as cleared, and each further call in that state logs the line again.
void CountManager::checkCount(eng::Log& log) {
    if (currentEnemies > 0) return;
    log.line("Level completed");
    currentLevelCompleted = true;
}

void CountManager::reset() {
    currentEnemies = 0;
    currentAllies = 0;
    currentLevelCompleted = false;
}
